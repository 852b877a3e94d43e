// A search-condition frame inside the frame that hosts it, driven through real widgets: the order
// goes in through the stylesheet pair of its definition and comes back with the person's changes.
#include "TestSupport.h"

#include "common/UBaseSearchFrame.h"
#include "common/UParamDepotFrame.h"
#include "common/USaleOrRentSearchFrame.h"
#include "common/UUpDown.h"

#include "SearchTestSupport.h"

#include "VymFrameLib/VymMessages.h"

#include "com/UDomObject.h"
#include "datalayer/UDataTypes.h"
#include "ui/UApplication.h"
#include "ui/UMessages.h"
#include "utils/UVymError.h"
#include "xml/UXmlDom.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A market of its own: the base form and one pair of whole-number boxes.
class TTestSearchFrame : public TBaseSearchFrame {
  Q_OBJECT
 public:
  // The fixture passes this class on only as its staticMetaObject, and Qt can construct an object
  // from a meta-object only through a constructor marked Q_INVOKABLE.
  Q_INVOKABLE explicit TTestSearchFrame(QWidget* owner) : TBaseSearchFrame(owner) {
    auto* row = new QHBoxLayout;
    // The object names are the link to the rest of the test: the stylesheets address a box by its
    // name in the control attribute, and Control() finds it by the same name. A renamed box has to
    // be renamed in both stylesheets too.
    for (const char* name : {"rooms_min", "rooms_max"}) {
      auto* combo = new QComboBox(this);
      combo->setObjectName(QLatin1String(name));
      combo->setEditable(true);
      row->addWidget(combo);
      BindIntEditor(combo);
    }
    FormLayout->insertLayout(0, row);
  }
  QMenu* DepthMenu() const { return SearchDeepPopupMenu; }
  QMenu* UnitMenu() const { return pmPrcUnit; }
};

// The search tab: the grandparent that hears the frame's announcements.
class TTab : public QWidget, public TMessageTarget {
 public:
  // Only WM_DEPOTCHANGED is kept, in order of arrival. Its WParam tells the two kinds of
  // announcement apart: 0 for a plain change of the conditions, 1 for a change that asks for a
  // search at once.
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_DEPOTCHANGED) Announced.push_back(message.WParam);
  }
  // The dispatcher sees each event first; QWidget handles it only when the dispatcher returns
  // false.
  bool event(QEvent* e) override { return DispatchMessageEvent(this, e) || QWidget::event(e); }
  std::vector<std::intptr_t> Announced;
};

// Turns an order into one adapter element per control. Text boxes take text, the date box takes
// date and the check box takes checked, where boolean(news-only) gives "true" as soon as the
// element exists, whatever it holds. An empty or absent attribute, such as the max of rooms,
// becomes empty text. The marked records and the price unit have no adapter here, so their display
// does not depend on this sheet.
const char* const Par2Dep =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
    "<xsl:template match='/params'><adapters>"
    "<adapter control='prc_min' text='{prc/@min}'/><adapter control='prc_max' text='{prc/@max}'/>"
    "<adapter control='rooms_min' text='{rooms/@min}'/><adapter control='rooms_max' text='{rooms/@max}'/>"
    "<adapter control='deep' date='{deep}'/>"
    "<adapter control='NewsOnlyCheckBox' checked='{boolean(news-only)}'/>"
    "</adapters></xsl:template></xsl:stylesheet>";

// The way back from adapters to an order. The news-only element may be written only for "true":
// Par2Dep tests its mere presence, so an element written for an unchecked box would come back
// checked. No price unit attributes are written here.
const char* const Dep2Par =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
    "<xsl:template match='/adapters'><params>"
    "<prc min='{adapter[@control=\"prc_min\"]/@text}' max='{adapter[@control=\"prc_max\"]/@text}'/>"
    "<rooms min='{adapter[@control=\"rooms_min\"]/@text}' max='{adapter[@control=\"rooms_max\"]/@text}'/>"
    "<deep><xsl:value-of select='adapter[@control=\"deep\"]/@date'/></deep>"
    "<xsl:if test='adapter[@control=\"NewsOnlyCheckBox\"]/@checked=\"true\"'><news-only/></xsl:if>"
    "</params></xsl:template></xsl:stylesheet>";

// Sends a press and a release per character straight to the widget, so the text passes the key
// handling that setEditText() goes around. The tests pass the line edit inside the combo box, not
// the combo box itself.
void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::KeyAction::Click, widget, Qt::Key_unknown, c, Qt::NoModifier);
}

class SearchFrame : public testing::Test {
 protected:
  // The stylesheets are written before Make() loads the definition that names them, into the same
  // folder. The widgets exist before show(), so they appear together with the tab.
  void SetUp() override {
    Folder.Write(QStringLiteral("par2dep.xsl"), Par2Dep);
    Folder.Write(QStringLiteral("dep2par.xsl"), Dep2Par);
    Host =
        Make(QStringLiteral("<search-frame><xsl-alias><Par2Dep>par2dep.xsl</Par2Dep>"
                            "<Dep2Par>dep2par.xsl</Dep2Par></xsl-alias>"
                            "<disabled-controls>NullMeetsCheckBox, ExceptSoldCheckBox</disabled-controls>"
                            "</search-frame>"));
    Tab.resize(500, 600);
    Tab.show();
  }

  // Builds the chain the announcements travel: Frame inside its host, the host inside Tab. Init()
  // hands the frame its definition, with the aliases and the disabled controls, so it has to run
  // before any SetParams(). A widget takes only one layout, so a test that calls this again must
  // first delete the old host and the old layout.
  TParamDepotFrame* Make(const QString& definition) {
    Folder.Write(QStringLiteral("def.xml"), definition.toUtf8());
    Def = TXmlDocument::Load(Folder.File(QStringLiteral("def.xml")));
    auto* host = TParamDepotFrame::Make(&Tab, Def.DocumentElement(), &Class);
    auto* layout = new QVBoxLayout(&Tab);
    layout->addWidget(host);
    Frame = qobject_cast<TTestSearchFrame*>(host->InnerFrame());
    EXPECT_TRUE(Frame);
    const auto definable = VCLSupports<IXMLDefinable>(Frame);
    OleCheck(definable->Init(MakeDomObject(Def.DocumentElement()).Get()));
    return host;
  }

  // An order whose data span 20 days up to the 30th of November.
  QString Order(const QString& body = QString()) const {
    // With Newest on 30 November the data start on 10 November, and the shown date, the 20th, lies
    // between the two. The body goes in as further children of params, after the fixed ones.
    return QStringLiteral(
               "<params prc-unit='1'><min-updt>%1</min-updt><max-updt>%2</max-updt>"
               "<prc min='30' max='120'/><rooms min='2' "
               "max=''/><deep>2026-11-20</deep><news-only/>%3</params>")
        .arg(DateTimeToZEBTime(Newest.addDays(-20)))
        .arg(DateTimeToZEBTime(Newest))
        .arg(body);
  }

  // Searches the whole tree below Frame by name and type together, so a control of another type
  // under the same name counts as not found.
  template <class T>
  T* Control(const char* name) const {
    auto* control = Frame->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(control) << name;
    return control;
  }

  TTempFolder Folder;
  TXmlDocument Def;
  // Declared after Folder and Def, so the tab and the widgets below it are destroyed while the
  // definition and its folder still exist.
  TTab Tab;
  TFrameClass Class{TTestSearchFrame::staticMetaObject};
  // Host and Frame are plain pointers into the widget tree; Tab owns the host as its Qt parent.
  TParamDepotFrame* Host = nullptr;
  TTestSearchFrame* Frame = nullptr;
  // A fixed moment keeps the expected dates independent of the day the tests run.
  const QDateTime Newest{QDate(2026, 11, 30), QTime(12, 0)};
};

TEST_F(SearchFrame, SetParamsShowsTheOrderWithoutAnnouncingIt) {
  // Three ruid elements give the "+ 3" of the label; their values, 4, 9 and 12, play no part in
  // it.
  Host->SetParams(Order(QStringLiteral("<marked><ruid>4</ruid><ruid>9</ruid><ruid>12</ruid></marked>")));

  EXPECT_EQ(Control<QComboBox>("prc_min")->currentText(), QStringLiteral("30"));
  EXPECT_EQ(Control<QComboBox>("prc_max")->currentText(), QStringLiteral("120"));
  EXPECT_EQ(Control<QComboBox>("rooms_min")->currentText(), QStringLiteral("2"));
  EXPECT_EQ(Control<QDateEdit>("deep")->date(), QDate(2026, 11, 20));
  EXPECT_TRUE(Control<QCheckBox>("NewsOnlyCheckBox")->isChecked());
  EXPECT_EQ(Control<QLabel>("MarkCountText")->text(), QStringLiteral("+ 3 отмеченных записей"));
  EXPECT_EQ(Control<QLabel>("LabelPrc")->text(), QStringLiteral("Цена, $"));
  EXPECT_EQ(Control<TUpDown>("prc_max_UpDown")->Position(), 120);
  EXPECT_FALSE(Control<QCheckBox>("NullMeetsCheckBox")->isEnabled());
  EXPECT_FALSE(Control<QCheckBox>("ExceptSoldCheckBox")->isEnabled());
  EXPECT_TRUE(Control<QCheckBox>("NewsOnlyCheckBox")->isEnabled());
  // Filling the controls changes their values just as a person would, yet loading an order must
  // not look like an edit.
  EXPECT_TRUE(Tab.Announced.empty());

  // The second order has no marked records, so the count left by the first must disappear.
  Host->SetParams(Order());
  EXPECT_TRUE(Control<QLabel>("MarkCountText")->text().isEmpty());
  EXPECT_TRUE(Tab.Announced.empty());
}

TEST_F(SearchFrame, ChangesReachTheTab) {
  Host->SetParams(Order());
  auto* prcMax = Control<QComboBox>("prc_max");
  prcMax->setFocus();
  // With the old text selected, the first typed digit replaces "120"; otherwise the digits would
  // be added to it.
  prcMax->lineEdit()->selectAll();
  TypeText(prcMax->lineEdit(), QStringLiteral("95"));
  EXPECT_EQ(prcMax->currentText(), QStringLiteral("95"));
  ASSERT_FALSE(Tab.Announced.empty());
  // Each typed character may announce a change, so only the last value is compared.
  EXPECT_EQ(Tab.Announced.back(), 0);

  // Choosing a currency asks the tab to search at once.
  Tab.Announced.clear();
  // The popup handler runs before the click, as it would when the menu is opened by hand. The
  // action at index 2 is the euro; the order came with unit 1, the dollar.
  Frame->pmPrcUnitPopup();
  Frame->pmPrcUnitClick(Frame->UnitMenu()->actions().at(2));
  EXPECT_EQ(Tab.Announced, std::vector<std::intptr_t>{1});
  EXPECT_EQ(Control<QLabel>("LabelPrc")->text(), QStringLiteral("Цена, €"));
}

TEST_F(SearchFrame, GetParamsGivesTheOrderBackWithThePriceUnit) {
  Host->SetParams(Order());
  // One box is edited and the rest left alone, so the result must mix the new 45 with the
  // untouched values of the order.
  Control<QComboBox>("prc_min")->setEditText(QStringLiteral("45"));
  const TXmlNode params = Host->GetParams();
  ASSERT_FALSE(params.IsNull());
  EXPECT_EQ(params.Name(), QStringLiteral("params"));
  EXPECT_EQ(params.SelectSingleNode(QStringLiteral("prc/@min")).Text(), QStringLiteral("45"));
  EXPECT_EQ(params.SelectSingleNode(QStringLiteral("prc/@max")).Text(), QStringLiteral("120"));
  EXPECT_EQ(params.SelectSingleNode(QStringLiteral("deep")).Text(), QStringLiteral("2026-11-20"));
  EXPECT_TRUE(params.SelectSingleNode(QStringLiteral("news-only")));
  // Dep2Par produces none of these attributes, so they must be added after the transformation.
  // Unit 1 of the order expands to its code, its short and long captions and the thousands flag.
  EXPECT_EQ(params.Attr(QStringLiteral("prc-unit")), QStringLiteral("1"));
  EXPECT_EQ(params.Attr(QStringLiteral("prc-unit-str")), QStringLiteral("usd"));
  EXPECT_EQ(params.Attr(QStringLiteral("prc-unit-caption")), QStringLiteral("$"));
  EXPECT_EQ(params.Attr(QStringLiteral("prc-unit-long-caption")), QStringLiteral("долл."));
  EXPECT_EQ(params.Attr(QStringLiteral("prc-in-thousand")), QStringLiteral("false"));
}

TEST_F(SearchFrame, RefreshReloadsWithoutAnnouncing) {
  Host->SetParams(Order());
  Control<QComboBox>("rooms_max")->setEditText(QStringLiteral("4"));
  // The edit above has announced itself; clearing the list leaves only what Refresh() might add.
  Tab.Announced.clear();

  const auto refresh = VCLSupports<IPageRefresh>(Frame);
  ASSERT_TRUE(refresh);
  EXPECT_TRUE(refresh->Refresh());
  // The order given to SetParams() had an empty max for rooms. The 4 survives only if the reload
  // starts from the current state of the controls and not from that order.
  EXPECT_EQ(Control<QComboBox>("rooms_max")->currentText(), QStringLiteral("4"));
  EXPECT_EQ(Control<QComboBox>("prc_min")->currentText(), QStringLiteral("30"));
  EXPECT_TRUE(Tab.Announced.empty());
  // After the reload the frame announces again.
  Control<QComboBox>("rooms_max")->setEditText(QStringLiteral("5"));
  EXPECT_FALSE(Tab.Announced.empty());
}

TEST_F(SearchFrame, DepthMenuFollowsTheSpanOfTheData) {
  Host->SetParams(Order());
  QStringList visible;
  for (QAction* item : Frame->DepthMenu()->actions())
    if (item->isVisible()) visible << item->text();
  // The data span 20 days, so the fixed periods up to two weeks are offered, and the last entry
  // covers the whole span with the number of days in its text.
  EXPECT_EQ(visible, (QStringList{QStringLiteral("Один день"), QStringLiteral("Два дня"),
                                  QStringLiteral("Три дня"), QStringLiteral("Неделя"),
                                  QStringLiteral("Две недели"), QStringLiteral("За последние 20 дней")}));
  // The shown date, ten days back, matches no period; choosing one checks it.
  for (QAction* item : Frame->DepthMenu()->actions())
    EXPECT_FALSE(item->isChecked()) << item->text().toStdString();

  Frame->SearchDeepClick(Frame->DepthMenu()->actions().at(0));
  // A period counts the newest day itself: one day starts on 30 November, two days on the 29th.
  EXPECT_EQ(Control<QDateEdit>("deep")->date(), Newest.date());
  EXPECT_TRUE(Frame->DepthMenu()->actions().at(0)->isChecked());
  Frame->SearchDeepClick(Frame->DepthMenu()->actions().at(1));
  EXPECT_EQ(Control<QDateEdit>("deep")->date(), Newest.date().addDays(-1));
}

TEST_F(SearchFrame, MinMaxBoxesFilterAndStep) {
  Host->SetParams(Order());
  auto* prcMin = Control<QComboBox>("prc_min");
  prcMin->setEditText(QStringLiteral("12"));
  // Moves the cursor behind "12" without selecting it. Of the typed ",7.x" the comma becomes a
  // point and the 7 is taken, while the second point and the letter are refused, which leaves
  // "12.7".
  prcMin->lineEdit()->end(false);
  TypeText(prcMin->lineEdit(), QStringLiteral(",7.x"));
  EXPECT_EQ(prcMin->currentText(), QStringLiteral("12.7"));
  Control<TUpDown>("prc_min_UpDown")->ClickArrow(true);
  // A step up from a fraction lands on the next whole number, not on 13.7.
  EXPECT_EQ(prcMin->currentText(), QStringLiteral("13"));

  // Into an empty box: a point or comma starts a fraction, and a second point is refused.
  const struct {
    const char16_t* typed;
    const char16_t* shown;
  } fractions[] = {{u",", u"."}, {u".5", u".5"}, {u",5", u".5"}, {u"..5,", u".5"}};
  for (const auto& c : fractions) {
    prcMin->setEditText(QString());
    TypeText(prcMin->lineEdit(), QString::fromUtf16(c.typed));
    EXPECT_EQ(prcMin->currentText(), QString::fromUtf16(c.shown))
        << QString::fromUtf16(c.typed).toStdString();
  }

  auto* upDown = Control<TUpDown>("prc_max_UpDown");
  Control<QComboBox>("prc_max")->setEditText(QStringLiteral("10000"));
  upDown->ClickArrow(true);
  // 10000 is the top of the range for stepping, so the arrow leaves it alone.
  EXPECT_EQ(Control<QComboBox>("prc_max")->currentText(), QStringLiteral("10000"));

  // Whole-number boxes take digits only: no point, no sign, no letter.
  auto* roomsMin = Control<QComboBox>("rooms_min");
  roomsMin->setEditText(QString());
  TypeText(roomsMin->lineEdit(), QStringLiteral("3,.-a5"));
  EXPECT_EQ(roomsMin->currentText(), QStringLiteral("35"));
  // Gives the partner box a known value for the double click below.
  roomsMin->setEditText(QStringLiteral("2"));

  // Whole-number boxes drop what is no whole number; a double click copies the partner.
  auto* roomsMax = Control<QComboBox>("rooms_max");
  // Text set from code does not pass the key filter, so it is checked as a whole: "2.5" is
  // emptied, neither rounded nor cut to 2.
  roomsMax->setEditText(QStringLiteral("2.5"));
  EXPECT_TRUE(roomsMax->currentText().isEmpty());
  Frame->cbMinMaxDblClick(roomsMax);
  EXPECT_EQ(roomsMax->currentText(), QStringLiteral("2"));
  // On a filled box the double click clears instead of copying, so two in a row return to empty.
  Frame->cbMinMaxDblClick(roomsMax);
  EXPECT_TRUE(roomsMax->currentText().isEmpty());
}

TEST_F(SearchFrame, MissingStylesheetAliasFailsSetParams) {
  Tab.Announced.clear();
  // Deleting the host takes it out of the tab, but its layout stays and would stand in the way of
  // the one Make() creates.
  delete Host;
  delete Tab.layout();
  Host = Make(QStringLiteral("<search-frame/>"));
  const auto depot = VCLSupports<IParamDepot>(Frame);
  ASSERT_TRUE(depot);
  // The same failure shows in two forms: the interface of the frame returns a failing result code,
  // while the host throws.
  EXPECT_TRUE(Failed(depot->SetParams(Order())));
  EXPECT_THROW(Host->SetParams(Order()), EVymError);
}

TEST(SearchFrameRules, DaysWordAndPriceCaption) {
  // The last digit chooses the word: 1, then 2 to 4, then the rest. Numbers ending in 11 to 14 are
  // the exception, so 111 takes the form of 11, while 121 follows its final 1.
  const std::pair<int, const char16_t*> cases[] = {
      {1, u"день"},  {2, u"дня"},   {4, u"дня"},  {5, u"дней"},   {11, u"дней"}, {14, u"дней"},
      {20, u"дней"}, {21, u"день"}, {22, u"дня"}, {111, u"дней"}, {121, u"день"}};
  for (const auto& [days, word] : cases) EXPECT_EQ(DaysWord(days), QString::fromUtf16(word)) << days;

  // The owner is declared first, so the frame on the stack is destroyed before its parent and the
  // parent never tries to delete it.
  QWidget owner;
  TSaleOrRentSearchFrame frame(&owner);
  auto* optp = frame.findChild<QComboBox*>(QStringLiteral("optp"));
  ASSERT_TRUE(optp);
  optp->addItems({QStringLiteral("Продажа"), QStringLiteral("Аренда"), QStringLiteral("Аренда, тыс.")});
  optp->setCurrentIndex(0);
  EXPECT_EQ(frame.GetPriceCaption(1), QStringLiteral("Цена, $"));
  // The same unit gets another caption once the kind of deal is priced in thousands.
  optp->setCurrentIndex(2);
  EXPECT_EQ(frame.GetPriceCaption(1), QStringLiteral("Цена, тыс.$"));
  // Announcements go to the grandparent, which this frame lacks.
  EXPECT_THROW(frame.NotifyParamsChanged(true), EAssertionFailed);
}

TEST_F(SearchFrame, NotesTabShowsTheStartOfTheNote) {
  auto* notes = Control<QPlainTextEdit>("cm");
  auto* tabs = Control<QTabWidget>("PageControl");
  notes->setPlainText(QStringLiteral("Звонить ★ вечером после семи"));
  // The star is left out together with its spare space, the cut falls between words, and the dots
  // show that text is missing. A note that fits, as below, gets no dots.
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Примечание (Звонить вечером...)"));
  notes->setPlainText(QStringLiteral("Срочно"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Примечание (Срочно)"));
  // An "&" of the note is shown, not taken for a shortcut letter.
  notes->setPlainText(QStringLiteral("Tom & Jerry"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Примечание (Tom && Jerry)"));
  notes->clear();
  // An empty note leaves the bare title, without empty brackets.
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Примечание"));
}

}  // namespace

#include "SearchFrameTest.moc"
