/*
 * Checks the binder that ties the controls of a form to the adapter nodes of an XML document by
 * name. Each test gives the depot a document and switches it on; from then on values go from
 * document to controls on loading, and back when a person or code changes a control. The form's
 * frame records the messages it gets, so the tests can tell an announced change from a silent
 * load. The last two tests cover switching off and a control that cannot be bound.
 */
#include "UiTestSupport.h"

#include "VymFrameLib/VymMessages.h"
#include "ui/UCheckListBox.h"
#include "ui/ULinkLabel.h"
#include "ui/UXMLDepot.h"
#include "utils/UVymError.h"
#include "xml/UXmlDom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// The depot has its own constant for the message while the form counts by the shared one; if they
// differ, the build stops here.
static_assert(TXMLDepot::ChangedMessage == WM_DEPOTCHANGED);

namespace {

// Holds the special cases beside the plain ones: cbStreet has a text that is none of its items and
// an empty id, cbOwn brings no items, absent names no control of the form, and placement is no
// adapter. The line break in memo is a character reference because an XML parser turns a literal
// one in an attribute into a space.
const char* const kDocument = R"(<adapters>
  <adapter control="eName" text="Иванов &lt;b&gt; &amp; сын"/>
  <adapter control="cbKind" id="2"><item id="1" caption="Квартира"/><item id="2" caption="Комната"/></adapter>
  <adapter control="cbStreet" id="" text="Лиговский"><item id="10" caption="Садовая"/><item id="11" caption="Невский"/></adapter>
  <adapter control="cbOwn" id="1"/>
  <adapter control="chkSold" checked="true"/>
  <adapter control="mm"><item id="a" caption="Газета" checked="true"/><item id="b" caption="Сайт" checked="false"/></adapter>
  <adapter control="deep" date="2024-02-29"/>
  <adapter control="memo" text="первая&#10;вторая"/>
  <adapter control="lblInfo" text="&lt;b&gt;не жирный&lt;/b&gt;"/>
  <adapter control="lnk" text="Фото: &lt;link&gt;1.jpg&lt;/link&gt; &lt;i&gt;"/>
  <adapter control="absent" text="не трогать"/>
  <placement><metro value="5"/><area>1-2,3</area></placement>
</adapters>)";

// A form with one control of each kind the binder knows, named as the document names them.
struct TForm {
  TForm() : Frame(new TRecordingFrame(nullptr)) {
    // Adding a widget to this layout makes it a child of the frame, so the frame deletes the
    // controls and the plain pointers below stay good as long as it lives.
    auto* layout = new QVBoxLayout(Frame.get());
    // The object name is what ties a control to its adapter, so it must match the control
    // attribute exactly.
    auto add = [&](auto* w, const char* name) {
      w->setObjectName(QLatin1String(name));
      layout->addWidget(w);
      return w;
    };
    Name = add(new QLineEdit, "eName");
    Kind = add(new QComboBox, "cbKind");
    Street = add(new QComboBox, "cbStreet");
    // Only an editable box can show a text that is not among its items, as the document asks here.
    Street->setEditable(true);
    Own = add(new QComboBox, "cbOwn");
    Own->addItems({QStringLiteral("нет"), QStringLiteral("да")});
    Sold = add(new QCheckBox(QStringLiteral("Продана")), "chkSold");
    Sources = add(new TCheckListBox, "mm");
    Deep = add(new QDateEdit, "deep");
    Memo = add(new QPlainTextEdit, "memo");
    Info = add(new QLabel, "lblInfo");
    Link = add(new TLinkLabel, "lnk");
    Depot = new TXMLDepot(Frame.get());
  }
  // Counts the announcements since the form was made; the tests compare running totals and never
  // reset them.
  int Changes() const { return Frame->Count(WM_DEPOTCHANGED); }
  void Show() {
    Frame->show();
    Frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
  }

  std::unique_ptr<TRecordingFrame> Frame;
  QLineEdit* Name;
  QComboBox* Kind;
  QComboBox* Street;
  QComboBox* Own;
  QCheckBox* Sold;
  TCheckListBox* Sources;
  QDateEdit* Deep;
  QPlainTextEdit* Memo;
  QLabel* Info;
  TLinkLabel* Link;
  TXMLDepot* Depot;
};

// Reads one attribute of the adapter with that control name. Both strings go into the XPath as
// they are, so they must hold no quotes.
QString AttrOf(const TXmlDocument& doc, const QString& control, const QString& attr) {
  return doc.AsNode()
      .SelectSingleNode(QStringLiteral("//adapter[@control='%1']/@%2").arg(control, attr))
      .Text();
}

TEST(XmlDepot, ShowsEveryKindOfControlWithoutAnnouncingIt) {
  TForm form;
  form.Depot->SetNode(TXmlDocument::Parse(QString::fromUtf8(kDocument)));
  // The node is set first; the controls are checked only once the depot is on.
  form.Depot->SetActive(true);

  // The entities are decoded once by the parser, and the result is shown as text, not markup.
  EXPECT_EQ(form.Name->text(), QStringLiteral("Иванов <b> & сын"));
  EXPECT_EQ(form.Kind->count(), 2);
  EXPECT_EQ(form.Kind->currentText(), QStringLiteral("Комната"));
  EXPECT_EQ(form.Street->currentText(), QStringLiteral("Лиговский"));
  EXPECT_EQ(form.Own->currentText(), QStringLiteral("да"));  // its own items, chosen by index
  EXPECT_TRUE(form.Sold->isChecked());
  ASSERT_EQ(form.Sources->Count(), 2);
  EXPECT_EQ(form.Sources->Caption(0), QStringLiteral("Газета"));
  EXPECT_EQ(form.Sources->CheckedIds(), QStringList{QStringLiteral("a")});
  EXPECT_EQ(form.Deep->date(), QDate(2024, 2, 29));
  EXPECT_EQ(form.Memo->toPlainText(), QStringLiteral("первая\nвторая"));
  // Without the plain format a label would guess from the tags that its text is rich and show it
  // in bold.
  EXPECT_EQ(form.Info->textFormat(), Qt::PlainText);
  EXPECT_EQ(form.Info->text(), QStringLiteral("<b>не жирный</b>"));
  EXPECT_EQ(form.Link->Links(), QStringList{QStringLiteral("1.jpg")});
  EXPECT_EQ(form.Link->PlainText(), QStringLiteral("Фото: 1.jpg <i>"));
  // Eleven adapters less the one named absent, which is passed over without an error.
  EXPECT_EQ(form.Depot->BoundControls().size(), 10);
  // Filling the controls makes them fire their own change signals; none of these may reach the
  // frame.
  EXPECT_EQ(form.Changes(), 0);

  // Loading again, as a frame does when it refreshes, is no change either.
  form.Depot->SetNode(TXmlDocument::Parse(QString::fromUtf8(kDocument)));
  // A new node leaves the depot on, with no second SetActive.
  EXPECT_TRUE(form.Depot->Active());
  EXPECT_EQ(form.Changes(), 0);
}

TEST(XmlDepot, EveryKindRoundTripsAndUnboundNodesStayAsTheyWere) {
  TForm first;
  const TXmlDocument doc = TXmlDocument::Parse(QString::fromUtf8(kDocument));
  // Taken as text before the depot sees the document, to be compared with the stored one later.
  const QString placement = doc.AsNode().SelectSingleNode(QStringLiteral("//placement")).Xml();
  first.Depot->SetNode(doc);
  first.Depot->SetActive(true);

  // All changes here are made from code on a form that is never shown, and the document must carry
  // them all the same.
  first.Name->setText(QStringLiteral("Петров \"и\" <Ко>"));
  first.Kind->setCurrentIndex(0);
  first.Street->setEditText(QStringLiteral("Невский"));
  first.Own->setCurrentIndex(0);
  first.Sold->setChecked(false);
  first.Sources->SetChecked(0, false);
  first.Sources->SetChecked(1, true);
  first.Deep->setDate(QDate(2023, 12, 31));
  first.Memo->setPlainText(QStringLiteral("раз\nдва\nтри"));

  const TXmlDocument stored = first.Depot->Document();
  EXPECT_EQ(AttrOf(stored, QStringLiteral("eName"), QStringLiteral("text")),
            QStringLiteral("Петров \"и\" <Ко>"));
  EXPECT_EQ(AttrOf(stored, QStringLiteral("cbKind"), QStringLiteral("id")), QStringLiteral("1"));
  EXPECT_EQ(AttrOf(stored, QStringLiteral("cbStreet"), QStringLiteral("text")), QStringLiteral("Невский"));
  // Only the text was set, but it equals the caption of item 11, so that id is stored in place of
  // the empty one.
  EXPECT_EQ(AttrOf(stored, QStringLiteral("cbStreet"), QStringLiteral("id")), QStringLiteral("11"));
  // A box with items of its own stores the index: нет is the first, hence 0.
  EXPECT_EQ(AttrOf(stored, QStringLiteral("cbOwn"), QStringLiteral("id")), QStringLiteral("0"));
  EXPECT_EQ(AttrOf(stored, QStringLiteral("chkSold"), QStringLiteral("checked")), QStringLiteral("false"));
  // A check list keeps its state on the items, not on the adapter.
  EXPECT_EQ(stored.AsNode()
                .SelectSingleNode(QStringLiteral("//adapter[@control='mm']/item[@id='b']/@checked"))
                .Text(),
            QStringLiteral("true"));
  EXPECT_EQ(AttrOf(stored, QStringLiteral("deep"), QStringLiteral("date")), QStringLiteral("2023-12-31"));
  EXPECT_EQ(AttrOf(stored, QStringLiteral("memo"), QStringLiteral("text")), QStringLiteral("раз\nдва\nтри"));
  // Display-only controls and nodes that bind nothing are not written.
  EXPECT_EQ(AttrOf(stored, QStringLiteral("lblInfo"), QStringLiteral("text")),
            QStringLiteral("<b>не жирный</b>"));
  EXPECT_EQ(AttrOf(stored, QStringLiteral("absent"), QStringLiteral("text")), QStringLiteral("не трогать"));
  EXPECT_EQ(stored.AsNode().SelectSingleNode(QStringLiteral("//placement")).Xml(), placement);

  // Through text, as the document travels through the transforms, into a second form.
  TForm second;
  second.Depot->SetNode(TXmlDocument::Parse(stored.Xml()));
  second.Depot->SetActive(true);
  EXPECT_EQ(second.Name->text(), first.Name->text());
  EXPECT_EQ(second.Kind->currentText(), QStringLiteral("Квартира"));
  EXPECT_EQ(second.Street->currentText(), QStringLiteral("Невский"));
  // The stored id 11 selects the second item again, so the box holds a chosen item and not just a
  // text that looks the same.
  EXPECT_EQ(second.Street->currentIndex(), 1);
  EXPECT_EQ(second.Own->currentIndex(), 0);
  EXPECT_FALSE(second.Sold->isChecked());
  EXPECT_EQ(second.Sources->CheckedIds(), QStringList{QStringLiteral("b")});
  EXPECT_EQ(second.Deep->date(), QDate(2023, 12, 31));
  EXPECT_EQ(second.Memo->toPlainText(), QStringLiteral("раз\nдва\nтри"));
  EXPECT_EQ(second.Changes(), 0);
}

TEST(XmlDepot, ThePersonsChangesReachTheDocumentAndTheOwner) {
  TForm form;
  form.Depot->SetNode(TXmlDocument::Parse(QString::fromUtf8(kDocument)));
  form.Depot->SetActive(true);
  form.Show();

  form.Name->setFocus();
  // With everything selected the first key replaces the old name instead of adding to it.
  form.Name->selectAll();
  TypeText(form.Name, QStringLiteral("Ёж"));
  EXPECT_EQ(AttrOf(form.Depot->Document(), QStringLiteral("eName"), QStringLiteral("text")),
            QStringLiteral("Ёж"));
  EXPECT_EQ(form.Changes(), 2);  // a key, a change

  // The layout may stretch the check box beyond its caption, where a click has no effect; 5 pixels
  // from the left edge is on the box itself.
  QTest::mouseClick(form.Sold, Qt::LeftButton, {}, QPoint(5, form.Sold->height() / 2));
  EXPECT_EQ(AttrOf(form.Depot->Document(), QStringLiteral("chkSold"), QStringLiteral("checked")),
            QStringLiteral("false"));
  EXPECT_EQ(form.Changes(), 3);

  form.Kind->setFocus();
  // From Комната, id 2, one step up is Квартира, id 1.
  QTest::keyClick(form.Kind, Qt::Key_Up);
  EXPECT_EQ(AttrOf(form.Depot->Document(), QStringLiteral("cbKind"), QStringLiteral("id")),
            QStringLiteral("1"));
  EXPECT_EQ(form.Changes(), 4);

  // Choosing an item of an editable combo box changes index and text, and is one change.
  form.Street->setFocus();
  // Лиговский is not an item, so nothing is chosen yet and the first step down lands on Садовая,
  // id 10.
  QTest::keyClick(form.Street, Qt::Key_Down);
  EXPECT_EQ(AttrOf(form.Depot->Document(), QStringLiteral("cbStreet"), QStringLiteral("id")),
            QStringLiteral("10"));
  EXPECT_EQ(AttrOf(form.Depot->Document(), QStringLiteral("cbStreet"), QStringLiteral("text")),
            QStringLiteral("Садовая"));
  EXPECT_EQ(form.Changes(), 5);

  form.Sources->setFocus();
  // Moving to the row checks nothing; only the space key does, and the total goes up by one for
  // both steps.
  form.Sources->setCurrentRow(1);
  QTest::keyClick(form.Sources, Qt::Key_Space);
  EXPECT_EQ(form.Sources->CheckedIds(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(form.Changes(), 6);

  form.Memo->setFocus();
  // The typed character goes where the cursor is, and the expected text has it at the end.
  form.Memo->moveCursor(QTextCursor::End);
  TypeText(form.Memo, QStringLiteral("!"));
  EXPECT_EQ(AttrOf(form.Depot->Document(), QStringLiteral("memo"), QStringLiteral("text")),
            QStringLiteral("первая\nвторая!"));
  EXPECT_EQ(form.Changes(), 7);

  // Holds for every message the frame recorded, not only for the change messages.
  for (const TMessage& m : form.Frame->Received) {
    EXPECT_EQ(m.WParam, 0);
    EXPECT_EQ(m.LParam, 0);
  }
}

TEST(XmlDepot, AChangeFiredInCodeIsAnnouncedAndSwitchingOffStopsTheBinding) {
  TForm form;
  form.Depot->SetNode(TXmlDocument::Parse(QString::fromUtf8(kDocument)));
  form.Depot->SetActive(true);

  // The date moves from 29 February, as loaded, to 1 March. A change made by code is announced
  // like one made by a person.
  form.Deep->setDate(QDate(2024, 3, 1));
  EXPECT_EQ(AttrOf(form.Depot->Document(), QStringLiteral("deep"), QStringLiteral("date")),
            QStringLiteral("2024-03-01"));
  EXPECT_EQ(form.Changes(), 1);
  form.Deep->setDate(QDate(2024, 3, 1));  // the same date again changes nothing
  EXPECT_EQ(form.Changes(), 1);

  // From here on the document keeps the last values it had while bound: the loaded name and 1
  // March. The count stays at 1 and no control remains bound.
  form.Depot->SetActive(false);
  form.Name->setText(QStringLiteral("после"));
  form.Deep->setDate(QDate(2020, 1, 1));
  EXPECT_EQ(AttrOf(form.Depot->Document(), QStringLiteral("eName"), QStringLiteral("text")),
            QStringLiteral("Иванов <b> & сын"));
  EXPECT_EQ(AttrOf(form.Depot->Document(), QStringLiteral("deep"), QStringLiteral("date")),
            QStringLiteral("2024-03-01"));
  EXPECT_EQ(form.Changes(), 1);
  EXPECT_TRUE(form.Depot->BoundControls().isEmpty());
}

TEST(XmlDepot, AControlItCannotBindFailsTheActivation) {
  TRecordingFrame frame(nullptr);
  auto* button = new QPushButton(&frame);
  button->setObjectName(QStringLiteral("ButtonOk"));
  // Declared after the frame and so destroyed before it, while the button still exists.
  TXMLDepot depot(&frame);
  depot.SetNode(
      TXmlDocument::Parse(QStringLiteral("<adapters><adapter control=\"ButtonOk\" text=\"x\"/></adapters>")));
  try {
    depot.SetActive(true);
    // Reached only if SetActive returns normally; FAIL then records the failure and leaves the
    // test.
    FAIL() << "a plain button was bound";
  } catch (const EVymError& e) {
    // The text must begin with the failing method and name the control, so that the faulty adapter
    // can be found; the rest of the wording is free.
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("TXMLDepot.SetActive: "))) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains(QStringLiteral("ButtonOk")));
  }
  // A failed activation must not leave the depot switched on.
  EXPECT_FALSE(depot.Active());
}

}  // namespace
