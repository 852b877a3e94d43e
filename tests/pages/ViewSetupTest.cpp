// The view-setup form over a list page of a real table: columns chosen and ordered in the dialog show
// in the grid at once, OK stores them into the user's views file, Cancel brings the stored view back.
#include "TestSupport.h"

#include "PageTestSupport.h"

#include "THostComponents.h"
#include "TViewSetupForm.h"

#include "com/UDomObject.h"
#include "datalayer/UDataLayerFactory.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UApplication.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelPtr.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A class of its own: its data module, named after the class, holds this test's table.
class TViewSetupTestFrame : public TTestListFrame {
  Q_OBJECT
 public:
  // Q_INVOKABLE makes the constructor reachable through the meta-object as well; the tests here
  // call it directly.
  Q_INVOKABLE explicit TViewSetupTestFrame(QWidget* owner) : TTestListFrame(owner) {}
};

// Gives each column as "field=caption" in grid order, so one comparison covers which columns show,
// their order and their captions.
QStringList Columns(const TDataLayerGrid* grid) {
  QStringList names;
  for (const TGridColumn& c : grid->Columns()) names << c.FieldName + QLatin1Char('=') + c.Caption;
  return names;
}

class ViewSetup : public testing::Test {
 protected:
  void SetUp() override {
    RegisterHostComponents();
    Folder.Write(
        QStringLiteral("adverts.xml"),
        "<data-layer class='DL.DataLayer'><table class='DL.ZEBFile' create='1'><file>adverts.db</file>"
        "<fields><field name='prc' type='int'/><field name='street_name' type='text'/>"
        "<field name='user_memo' type='text'/></fields></table></data-layer>");
    // The transform yields no adapters, since these tests do not look at the detail panel, but the
    // alias TestDetail still needs a file.
    Folder.Write(QStringLiteral("detail.xsl"),
                 "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                 "<xsl:template match='/*'><adapters/></xsl:template></xsl:stylesheet>");
    Folder.Write(QStringLiteral("viewdef.xml"),
                 "<view-def><field name='id' caption='Id'/><field name='prc' caption='Цена' width-grid='80'/>"
                 "<field name='street_name' caption='Улица'/></view-def>");
    Folder.Write(QStringLiteral("common.setup.xml"), "<common-setup/>");
    Folder.Write(QStringLiteral("test_flats.setup.xml"),
                 "<setup><common-setup><mount src='common.setup.xml'/></common-setup><page-setup/></setup>");
    // The views have a file of their own, so what OK stores can be read back, and what Cancel must
    // not touch can be compared as a whole.
    Folder.Write(QStringLiteral("views.xml"),
                 "<views><view name='Полный' view-type='0'><options/></view>"
                 "<view name='Цена' view-type='0'><options/><columns><group><column name='prc'/></group>"
                 "</columns></view></views>");
    // The views are mounted rather than written inline, and storing them has to reach the mounted
    // file. The empty view-setup-form element is part of the same definition.
    const QString page = Folder.Write(
        QStringLiteral("page.xml"),
        "<page><file-aliases><alias name='TestDetail' file='detail.xsl'/></file-aliases>"
        "<data-module><item name='self'><DLW><mount src='adverts.xml'/></DLW></item></data-module>"
        "<views-def><mount src='viewdef.xml'/></views-def><views><mount src='views.xml'/></views>"
        "<view-setup-form/><setup><main><mount src='%PageName%.setup.xml'/></main></setup></page>");
    Def = TXmlDocument::Load(page);
    SetXMLDefRootNode(Def.DocumentElement());
    const TComPtr<IDataLayer> table =
        CreateDataLayer(TXmlDocument::Load(Folder.File(QStringLiteral("adverts.xml"))).DocumentElement());
    // Two records with just a price are enough, as the tests compare columns and not contents.
    for (int i = 1; i <= 2; ++i) {
      table->EditRec(-2);
      table->SetFieldValue(table->FieldIdByName(QStringLiteral("prc")), 1000 * i);
      table->PostChanges();
    }
    Desc.Url = QStringLiteral("tolvar://vym5/iwant/test/flats/");
    Owner.resize(1000, 700);
    Frame = OpenTestPage<TViewSetupTestFrame>(Owner, Def.DocumentElement(), Desc);
  }
  // Deletes the page while Owner, Main and the definition still exist.
  void TearDown() override { delete Frame; }

  // Runs the setup from the page; Act drives the open dialog and closes it.
  void RunSetup(const std::function<void(QDialog*)>& act) {
    // An assertion inside the callback leaves just the callback, so this flag is what shows the
    // caller that a dialog really opened.
    bool ran = false;
    // ViewSetup does not return until the dialog is closed, so the work is queued beforehand and
    // runs from the dialog's own event loop.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dialog);
      ran = true;
      act(dialog);
      // If act stops early on a failed assertion the dialog is still open, and without this
      // ViewSetup would wait forever.
      if (dialog->isVisible()) dialog->reject();
    });
    Frame->ViewSetup();
    EXPECT_TRUE(ran);
  }
  static void Click(QDialog* dialog, const char* name) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
  }
  // Hides "id", puts the street first and names it anew.
  void Edit(QDialog* dialog) {
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lbColumns"));
    // One row for each field of the view definition, in its order: id, prc, street_name. The rows
    // used below depend on that.
    ASSERT_EQ(list->count(), 3);
    list->item(0)->setCheckState(Qt::Unchecked);
    list->setCurrentRow(2);
    // One step up is enough: id, prc, street becomes id, street, prc, and with id hidden the
    // street is the first column shown.
    Click(dialog, "btnUp");
    // The typed text is added to the caption already in the box, so "Улица" becomes "УлицаAddr".
    // This also needs the moved row to remain the current one.
    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("eCaption")), QStringLiteral("Addr"));
  }
  // Loads the file anew on each call, so it reports what is on disk and not what the page holds in
  // memory.
  QString StoredViews() const {
    return TXmlDocument::Load(Folder.File(QStringLiteral("views.xml"))).DocumentElement().Xml();
  }

  TTempFolder Folder;
  TXmlDocument Def;
  TTestMainForm Main;
  QWidget Owner;
  TPageDesc Desc;
  TTestListFrame* Frame = nullptr;
};

// What the first view shows before any change. It lists no columns, so each field of the view
// definition appears with its own caption.
const QStringList kAllColumns = {QStringLiteral("id=Id"), QStringLiteral("prc=Цена"),
                                 QStringLiteral("street_name=Улица")};

TEST_F(ViewSetup, ChangesShowAtOnceAndOkStoresThemInTheViewsFile) {
  ASSERT_EQ(Columns(Frame->TheGrid()), kAllColumns);
  RunSetup([&](QDialog* dialog) {
    Edit(dialog);
    // Checked while the dialog is still open: the grid follows each edit before OK is pressed.
    EXPECT_EQ(Columns(Frame->TheGrid()),
              QStringList({QStringLiteral("street_name=Улица") + QStringLiteral("Addr"),
                           QStringLiteral("prc=Цена")}));
    Click(dialog, "btnOk");
  });
  const QStringList edited = {QStringLiteral("street_name=УлицаAddr"), QStringLiteral("prc=Цена")};
  EXPECT_EQ(Columns(Frame->TheGrid()), edited);
  // Read back from the file: another view and back again.
  Frame->SetViewIndex(1);
  // The second view keeps its single column, so the edit went into the view that was being set up
  // and not into its neighbour.
  EXPECT_EQ(Columns(Frame->TheGrid()), QStringList({QStringLiteral("prc=Цена")}));
  Frame->SetViewIndex(0);
  EXPECT_EQ(Columns(Frame->TheGrid()), edited);
  const QString stored = StoredViews();
  EXPECT_TRUE(stored.contains(QStringLiteral("name=\"street_name\""))) << stored.toStdString();
  // parent-form ties a form to a running page, and such working attributes must not end up in the
  // user's views file.
  EXPECT_FALSE(stored.contains(QStringLiteral("parent-form"))) << stored.toStdString();
  EXPECT_FALSE(stored.contains(QStringLiteral("base-path"))) << stored.toStdString();
}

TEST_F(ViewSetup, CancelShowsTheStoredViewAgainAndStoresNothing) {
  const QString before = StoredViews();
  RunSetup([&](QDialog* dialog) {
    Edit(dialog);
    // The edit has to be visible first, or the return to three columns below would prove nothing.
    EXPECT_EQ(Frame->TheGrid()->Columns().size(), 2u);
    Click(dialog, "btnCancel");
  });
  EXPECT_EQ(Columns(Frame->TheGrid()), kAllColumns);
  EXPECT_EQ(StoredViews(), before);
}

TEST_F(ViewSetup, OnlyTheFormOfThisPageIsListenedTo) {
  const QString before = StoredViews();
  // Owns the other page and deletes it at the end of the test, so that page stays alive through
  // all the cases.
  QWidget otherOwner;
  auto* other = new TViewSetupTestFrame(&otherOwner);
  const QString otherHandle = PtrHandle<TBasePageFrame>(other);
  // The handle is taken before w is destroyed and w takes its page along, so what comes back names
  // a page that no longer exists.
  const QString goneHandle = [] {
    QWidget w;
    return PtrHandle<TBasePageFrame>(new TViewSetupTestFrame(&w));
  }();
  const std::vector<TViewSetupForm::TColumn> onlyPrice = {
      {QStringLiteral("prc"), QStringLiteral("Цена"), true}};
  // A living but different page, a page already gone and the right page's bare address must all be
  // ignored; only the real handle is followed. That case comes last because it leaves the grid
  // with one column, while the others expect all three.
  const struct {
    QString ParentForm;
    bool Follows;
  } cases[] = {{otherHandle, false},
               {goneHandle, false},
               {QString::number(reinterpret_cast<quintptr>(static_cast<TBasePageFrame*>(Frame))), false},
               {PtrHandle<TBasePageFrame>(Frame), true}};
  for (const auto& c : cases) {
    TXmlDocument settings = TXmlDocument::Parse(QStringLiteral("<view-setup-form immediate-apply='True'/>"));
    // The form finds the views and fields from its node, as in a page's definition.
    TXmlNode node = Def.DocumentElement().AppendChild(settings.DocumentElement());
    // Set before Init, so the form has its page's handle when it starts. The node differs between
    // the cases in this attribute alone.
    node.SetAttr(QStringLiteral("parent-form"), c.ParentForm);
    TComPtr<TViewSetupForm> form(new TViewSetupForm);
    ASSERT_EQ(form->Init(MakeDomObject(node).Get()), S_OK);
    // The owner is Frame in every case, so ownership can't be what decides whether the page
    // listens.
    form->SetOwner(Frame);
    ASSERT_EQ(form->SetViewXml(QStringLiteral("<view name='Полный' view-type='0'><options/></view>")), S_OK);
    form->Apply(onlyPrice);
    // One column means the page took the applied list; three means that it ignored the form.
    EXPECT_EQ(Frame->TheGrid()->Columns().size(), c.Follows ? 1u : 3u) << c.ParentForm.toStdString();
    // Takes the node out of Def again, so each case starts with the definition's own nodes and not
    // those of the case before.
    node.Remove();
  }
  EXPECT_EQ(StoredViews(), before);  // applying is not storing
}
}  // namespace

#include "ViewSetupTest.moc"
