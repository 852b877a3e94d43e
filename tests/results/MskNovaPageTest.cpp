// The Moscow new-building page as the host builds it, over the shipped definition and the sample
// complexes and apartments of the remote tables: marking complexes shows their apartments, an
// apartment leads the complexes grid, and both counts stand in the captions.
#include "TestSupport.h"

#include "PageTestSupport.h"
#include "ResultPageSupport.h"
#include "THostComponents.h"
#include "TestDialogs.h"
#include "USampleData.h"

#include "MskNova/UMskNovaApartFrame.h"
#include "MskNova/UMskNovaFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "com/UComRuntime.h"
#include "com/UDomObject.h"
#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "datalayer/UNumberFormat.h"
#include "grid/UDataLayerGrid.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelXml.h"
#include "vantrel/UVantrelXsl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <QLineEdit>

#include <cstdlib>
#include <set>

namespace {

[[maybe_unused]] void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

const QString kAwkwardComment = QStringLiteral("Сдача ]]> в срок, <b>скоро</b> & \"надёжно\"");

class MskNovaPage : public testing::Test {
 protected:
  void WriteProgramFolder() {
    RegisterPageClasses();
    UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 10;
    GenerateSampleData(options);
    // Every complex's comment holds what would break a note made as text.
    {
      TDataLayerWrap table(nullptr, QStringLiteral("NovaSampleEdit"));
      table.SetInitXml(
          QStringLiteral("<data-layer class=\"DL.DataLayer\"><table class=\"DL.ZEBFile\"><local-path>%1"
                         "</local-path><file>msk_nova.zeb</file></table></data-layer>")
              .arg(XmlEscape(ExePath() + QStringLiteral("data"))));
      table.SetActive(true);
      for (int i = 0; i < table.RecordCount(); ++i) {
        table.EditRec(*table.RecIdByIdx(i));
        table.SetFieldValue(QStringLiteral("bld_cm_fmt"), kAwkwardComment);
        table.PostChanges();
      }
    }
    WriteSampleWindow();
  }

  void SetUp() override {
    WriteProgramFolder();
    Root = LoadDefinitionRoot();
    Def = TXmlDocument::Load(ExePath() + QStringLiteral("MskNova/MskNova.xml"));
    Owner.setObjectName(QStringLiteral("MskNovaTab"));
    Owner.resize(1280, 900);
    Desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/nova/");
    Desc.Section = QStringLiteral("Москва и область");
    Desc.Kind = 1;
    Page = OpenTestPage<TMskNovaFrame>(Owner, Def.DocumentElement(), Desc);

    Page->setObjectName(QStringLiteral("MskNovaFrame"));
    Tabs = Page->findChild<QTabWidget*>(QStringLiteral("PageControl"));
    ASSERT_TRUE(Tabs);
    Apart = Page->Apartments();
    ASSERT_TRUE(Apart);
    ASSERT_NO_FATAL_FAILURE(FindTheFirstOrder(Page));
    ASSERT_EQ(Tabs->currentIndex(), 1);
    Complexes = Page->MainLayer();
    Apartments = Apart->MainLayer();
    ASSERT_GT(Complexes->RecordCount(), 3);
    ASSERT_GT(Apartments->RecordCount(), 0);
    ComplexGrid = Page->findChild<TDataLayerGrid*>(QString(), Qt::FindDirectChildrenOnly);
    for (TDataLayerGrid* grid : Page->findChildren<TDataLayerGrid*>())
      if (grid != Apart->ApartGrid()) ComplexGrid = grid;
    ASSERT_TRUE(ComplexGrid);
  }

  void TearDown() override { delete Page; }

  // The page's window takes the keyboard again (the splash window of a search may have had it).
  void Focus(QWidget* widget) {
    Owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Owner));
    widget->setFocus();
    ASSERT_TRUE(widget->hasFocus());
  }

  // The complexes grid is the page's own; the apartments grid lies in the page's window too.
  void ClickApartTab(int index) {
    QTabBar* bar = Page->ApartTabs();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
  }
  QLabel* ApartInfo() const {
    auto* panel = Apart->ResultPanel()->findChild<QFrame*>(QStringLiteral("PanelGridInfo"));
    return panel && panel->isVisible() ? panel->findChild<QLabel*>() : nullptr;
  }
  static QString Count(int n) { return FormatNumber(n, QStringLiteral("### ### ##0")).trimmed(); }
  std::set<int> RecIds(TDataLayerWrap* layer) const {
    std::set<int> ids;
    for (int i = 0; i < layer->RecordCount(); ++i) ids.insert(*layer->RecIdByIdx(i));
    return ids;
  }

  int ComplexId(int recId) const {
    return Complexes->GetFieldValue(recId, QStringLiteral("id"), vkInteger)->toInt();
  }

  TXmlDocument Root, Def;
  TTestDialogs Person;
  TTestMainForm Main;
  QWidget Owner;
  TPageDesc Desc;
  TMskNovaFrame* Page = nullptr;
  TMskNovaApartFrame* Apart = nullptr;
  QTabWidget* Tabs = nullptr;
  TDataLayerWrap* Complexes = nullptr;
  TDataLayerWrap* Apartments = nullptr;
  TDataLayerGrid* ComplexGrid = nullptr;
};

// The complex's address goes to the edit in the command panel, not to the apartments page's own
// (hidden) edit of the same name.
TEST_F(MskNovaPage, TheComplexsAddressShowsInTheCommandPanel) {
  Page->ApplySearchParams(QString(), QString(), QString());
  Page->SearchTabFind();
  auto* edit =
      Page->findChild<QWidget*>(QStringLiteral("PanelAddr"))->findChild<QLineEdit*>(QStringLiteral("eAddr"));
  ASSERT_TRUE(edit);
  QElapsedTimer t;
  t.start();
  while (edit->text().isEmpty() && t.elapsed() < 3000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(edit->text().contains(QStringLiteral(", д. "))) << edit->text().toStdString();
}

TEST_F(MskNovaPage, OpensWithBothCountsInTheCaptions) {
  // The complexes grid of the settings, the apartments below it.
  Pump(100);
  EXPECT_LE(std::abs(ComplexGrid->height() - 200), 4) << ComplexGrid->height();
  EXPECT_GT(Apart->ApartGrid()->height(), 150);
  // The address and the map are the complex's: the apartments show neither.
  for (const char* name : {"ShowMapButton", "eAddr"})
    EXPECT_FALSE(Apart->ResultPanel()->findChild<QWidget*>(QLatin1String(name))->isVisible()) << name;
  EXPECT_TRUE(Page->findChild<QFrame*>(QStringLiteral("PanelAddr"))
                  ->findChild<QWidget*>(QStringLiteral("ShowMapButton"))
                  ->isVisible());
  const QString complexes = QStringLiteral("ЖК (%1) ").arg(Complexes->RecordCount());
  EXPECT_TRUE(Tabs->tabText(1).startsWith(complexes)) << Tabs->tabText(1).toStdString();
  EXPECT_EQ(Page->ApartTabs()->tabText(0),
            QStringLiteral("Все квартиры (%1)")
                .arg(FormatNumber(Apartments->RecordCount(), QStringLiteral("### ### ##0")).trimmed()));
  EXPECT_EQ(Page->ApartTabs()->tabText(1), QStringLiteral("Квартиры по отмеченным ЖК"));
}

TEST_F(MskNovaPage, MarkedComplexesShowTheirApartmentsOneSecondAfterTheLastMark) {
  ComplexGrid->setFocus();
  // Three marks in quick succession, in an order that is not the grid's.
  std::vector<int> marked;
  for (const int row : {2, 0, 1}) {
    ComplexGrid->SetRecordIndex(row);
    marked.push_back(*ComplexGrid->GetCurRecId());
    QTest::keyClick(ComplexGrid, Qt::Key_Space);
    ASSERT_TRUE(Complexes->IsMarked(marked.back()));
    Pump(400);
    ASSERT_EQ(Page->ApartTabs()->currentIndex(), 0) << "before the marks settled";
  }
  // A second after the first mark nothing had happened; it happens a second after the last.
  Pump(400);
  EXPECT_EQ(Page->ApartTabs()->currentIndex(), 0);
  ASSERT_TRUE(WaitFor([&] { return Page->ApartTabs()->currentIndex() == 1; }, 1500));
  TDataLayerWrap* byBld = Apart->ByBldLayer();
  ASSERT_TRUE(byBld->GetActive());
  EXPECT_EQ(Apart->ApartGrid()->GetContent(), byBld);

  // The filter names the complexes' ids in the order they were marked.
  QStringList ids;
  std::set<int> idSet;
  for (const int recId : marked) {
    ids << QString::number(ComplexId(recId));
    idSet.insert(ComplexId(recId));
  }
  EXPECT_TRUE(byBld->GetLimXML().contains(QStringLiteral("values=\"%1\"").arg(ids.join(u','))))
      << byBld->GetLimXML().toStdString();
  // Exactly the apartments of the search that belong to them, as their records say.
  std::set<int> expected;
  for (const int recId : RecIds(Apartments))
    if (idSet.count(Apartments->GetFieldValue(recId, QStringLiteral("msk_nova_bld_id"), vkInteger)->toInt()))
      expected.insert(recId);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(RecIds(byBld), expected);
  EXPECT_EQ(Page->ApartTabs()->tabText(1),
            QStringLiteral("Квартиры по отмеченным ЖК (%1)").arg(Count(int(expected.size()))));
  EXPECT_EQ(Page->ApartTabs()->tabText(0),
            QStringLiteral("Все квартиры (%1)").arg(Count(Apartments->RecordCount())));
  EXPECT_FALSE(ApartInfo());

  // Settled: no second switch follows.
  const QString lim = byBld->GetLimXML();
  ClickApartTab(0);
  Pump(1300);
  EXPECT_EQ(Page->ApartTabs()->currentIndex(), 0);
  EXPECT_EQ(Apart->ApartGrid()->GetContent(), Apartments);

  // A double click on a complex marks it and shows the marked apartments at once.
  ComplexGrid->SetRecordIndex(4);
  const int fourth = *ComplexGrid->GetCurRecId();
  Page->GridDblClick();
  EXPECT_TRUE(Complexes->IsMarked(fourth));
  EXPECT_EQ(Page->ApartTabs()->currentIndex(), 1);
  EXPECT_TRUE(byBld->GetLimXML().contains(ids.join(u',') + u',' + QString::number(ComplexId(fourth))));
}

TEST_F(MskNovaPage, EachApartmentsTabKeepsItsShowOnlyMarkedState) {
  TDataLayerGrid* grid = Apart->ApartGrid();
  grid->setFocus();
  grid->SetRecordIndex(0);
  QTest::keyClick(grid, Qt::Key_Space);
  auto* onlyMarked = Apart->ResultPanel()->findChild<QCheckBox*>(QStringLiteral("FilteredCheckBox"));
  ASSERT_TRUE(onlyMarked);
  onlyMarked->click();
  ASSERT_TRUE(grid->GetShowOnlyMarked());
  EXPECT_EQ(grid->GetContent()->RecordCount(), 1);

  Complexes->SetMarked(*Complexes->RecIdByIdx(0), true);
  ClickApartTab(1);
  EXPECT_EQ(grid->GetContent(), Apart->ByBldLayer());
  EXPECT_FALSE(grid->GetShowOnlyMarked());
  EXPECT_FALSE(onlyMarked->isVisible()) << "marks belong to all apartments";

  ClickApartTab(0);
  EXPECT_EQ(grid->GetContent(), Apartments);
  EXPECT_TRUE(grid->GetShowOnlyMarked());
  EXPECT_TRUE(onlyMarked->isChecked());
  EXPECT_EQ(Apartments->RecordCount(), 1);
}

TEST_F(MskNovaPage, NoMarkedComplexIsSaidInRed) {
  ASSERT_EQ(Complexes->MarkedCount(), 0);
  ClickApartTab(1);
  EXPECT_EQ(Page->ApartTabs()->currentIndex(), 1);
  QLabel* info = ApartInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->text(), QStringLiteral("Не отмечен ни один ЖК"));
  EXPECT_TRUE(info->styleSheet().contains(QStringLiteral("maroon")));
  EXPECT_FALSE(Apart->ByBldLayer()->GetActive());
  EXPECT_EQ(Page->ApartTabs()->tabText(1), QStringLiteral("Квартиры по отмеченным ЖК"));
  // A search meanwhile finds the apartments' grid let go, and the tab says the same afterwards.
  Page->ActionFilterExecute();
  ASSERT_EQ(Tabs->currentIndex(), 0);
  auto* two = Page->SearchTabFrame()->findChild<QToolButton*>(QStringLiteral("SpeedButton2"));
  ASSERT_TRUE(two);
  two->click();
  // The automatic search starts after its pause.
  ASSERT_TRUE(WaitFor([&] { return !Apart->ApartGrid()->GetContent(); }, 3000))
      << "the worker owns the layers";
  ASSERT_TRUE(WaitFor([&] { return Page->AutoSearchWorker()->IsIdle(); }));
  Page->SearchTabFind();
  ASSERT_EQ(Tabs->currentIndex(), 1);
  EXPECT_EQ(Page->ApartTabs()->currentIndex(), 1);
  ASSERT_TRUE(ApartInfo());
  EXPECT_EQ(ApartInfo()->text(), QStringLiteral("Не отмечен ни один ЖК"));
  ClickApartTab(0);
  EXPECT_FALSE(ApartInfo());
}

TEST_F(MskNovaPage, TheComplexesGridFollowsTheApartment) {
  TDataLayerGrid* grid = Apart->ApartGrid();
  const std::set<int> shown = RecIds(Complexes);
  // An apartment whose complex is listed, far from the complexes grid's current record.
  int row = -1, complex = -1;
  for (int i = Apartments->RecordCount() - 1; i >= 0 && row < 0; --i) {
    const int bld =
        Apartments->GetFieldValue(*Apartments->RecIdByIdx(i), QStringLiteral("msk_nova_bld_id"), vkInteger)
            ->toInt();
    const std::optional<int> recId = Complexes->GetRecIdByKey(QStringLiteral("id"), bld);
    if (recId && shown.count(*recId) && *recId != ComplexGrid->GetCurRecId()) {
      row = i;
      complex = *recId;
    }
  }
  ASSERT_GE(row, 0);
  // Without the focus the complexes stay.
  const std::optional<int> before = ComplexGrid->GetCurRecId();
  Focus(ComplexGrid);
  grid->SetRecordIndex(row);
  Pump(400);
  EXPECT_EQ(ComplexGrid->GetCurRecId(), before);
  grid->SetRecordIndex(0);
  Pump(300);
  Focus(grid);
  grid->SetRecordIndex(row);
  ASSERT_TRUE(WaitFor([&] { return ComplexGrid->GetCurRecId() == complex; }, 2000));
}

TEST_F(MskNovaPage, TheWholeBaseNamesBothCounts) {
  // Both layers filtered by the page's whole-base order, each through its own stylesheet.
  const TXmlNode whole = GetAllBaseSearchParams(Page->GetPageKey(false));
  auto lim = [&](const char* file) {
    const QString path = ExePath() + QLatin1String(file);
    const TXmlDocument xsl = TXmlDocument::Load(path);
    return TransformWithHelperImpl(
               CreateXSLProcessorFromXMLStr(ExpandMountableNodes(xsl.DocumentElement()).Xml(), path), whole)
        .Xml();
  };
  Complexes->SetLimXML(lim("MskNova/MskNovaParams2Lim.xsl"));
  Apartments->SetLimXML(lim("MskNovaApart/MskNovaApartParams2Lim.xsl"));
  Page->ShowGetDataError(false, nullptr);
  EXPECT_EQ(Tabs->tabText(1), QStringLiteral(" Вся база: ЖК (%1) , квартиры (%2) ")
                                  .arg(Count(Complexes->RecordCount()), Count(Apartments->RecordCount())));
  EXPECT_EQ(Complexes->RecordCount(), 150);
  EXPECT_GT(Apartments->RecordCount(), 2900);
  // Only the complexes the whole base: a search result.
  Apartments->SetLimXML(
      lim("MskNovaApart/MskNovaApartParams2Lim.xsl")
          .replace(QStringLiteral("<lim>"),
                   QStringLiteral("<lim><limit class=\"DL.IntLimit\" field=\"rooms\" eq=\"1\"/>")));
  Page->ShowGetDataError(false, nullptr);
  EXPECT_EQ(Tabs->tabText(1), QStringLiteral("ЖК (%1) , квартиры (%2) ")
                                  .arg(Count(Complexes->RecordCount()), Count(Apartments->RecordCount())));
}

TEST_F(MskNovaPage, TheAutomaticSearchLeavesTheApartmentsTheirOwnOrder) {
  Page->ActionFilterExecute();
  auto* two = Page->SearchTabFrame()->findChild<QToolButton*>(QStringLiteral("SpeedButton2"));
  ASSERT_TRUE(two);
  two->click();
  // The worker runs the search: the grids let go of their layers, and the apartments grid's late
  // report of its record finds nothing to follow.
  ASSERT_TRUE(WaitFor([&] { return !Apart->ApartGrid()->GetContent(); }, 3000));
  ASSERT_TRUE(WaitFor([&] { return Page->AutoSearchWorker()->IsIdle(); }));
  Pump(400);
  ASSERT_TRUE(WaitFor([&] { return Page->AutoSearchWorker()->IsIdle(); }));
  Page->SearchTabFind();
  ASSERT_EQ(Tabs->currentIndex(), 1);
  auto allTwoRooms = [&] {
    for (const int recId : RecIds(Apartments))
      if (Apartments->GetFieldValue(recId, QStringLiteral("rooms"), vkInteger)->toInt() != 2) return false;
    return Apartments->RecordCount() > 0;
  };
  ASSERT_TRUE(allTwoRooms());
  const int apartments = Apartments->RecordCount();
  const QString complexesLim = Complexes->GetLimXML();
  const int complexes = Complexes->RecordCount();
  // A refresh of the host reads the apartments again, with the order the search gave them.
  EXPECT_TRUE(Page->Refresh());
  Apartments = Apart->MainLayer();
  EXPECT_TRUE(allTwoRooms());
  EXPECT_EQ(Apartments->RecordCount(), apartments);
  EXPECT_EQ(Complexes->GetLimXML(), complexesLim);
  EXPECT_EQ(Complexes->RecordCount(), complexes);
}

TEST_F(MskNovaPage, UnmergingLeavesTheHostsMenuAsItWas) {
  QMenuBar bar;
  for (const char* title : {"&Файл", "&Правка", "&Вид", "&Сервис", "&Окно", "&Справка"})
    bar.addMenu(QString::fromUtf8(title));
  bar.actions()[5]->setVisible(false);
  auto snapshot = [&] {
    QStringList items;
    for (QAction* a : bar.actions())
      items << QStringLiteral("%1:%2:%3").arg(a->text()).arg(a->isVisible()).arg(quintptr(a));
    return items;
  };
  const QStringList before = snapshot();
  auto* apartMenu = Apart->findChild<QMenu*>(QStringLiteral("FrameMenu"));
  ASSERT_TRUE(apartMenu);
  const QList<QAction*> apartItems = apartMenu->actions();
  for (int round = 0; round < 2; ++round) {
    Page->UpdateMenu(&bar, true);
    ASSERT_GT(bar.actions().size(), 4);
    EXPECT_EQ(bar.actions()[4]->text(), QStringLiteral("Вид (квартиры)"));
    QStringList titles;
    for (QAction* a : bar.actions())
      if (a->isVisible()) titles << a->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("Вид (ЖК)"))) << titles.join(u',').toStdString();
    Page->UpdateMenu(&bar, false);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(apartMenu->actions(), apartItems);
  }
}

TEST_F(MskNovaPage, TheNoteOfAComplexNamesItsComplex) {
  Focus(ComplexGrid);
  ComplexGrid->SetRecordIndex(1);
  const int recId = *ComplexGrid->GetCurRecId();
  TComPtr<IUnknown> node;
  ASSERT_TRUE(Page->GetRecordNote(reinterpret_cast<IUnknown**>(node.PutVoid())));
  const TXmlNode note = DomNodeOf(node.Get());
  ASSERT_FALSE(note.IsNull());
  EXPECT_EQ(note.SelectSingleNode(QStringLiteral("//note/@show-in-photo-preview-form")).Text(),
            QStringLiteral("1"));
  EXPECT_EQ(
      note.SelectSingleNode(QStringLiteral("//note-title")).Text(),
      QStringLiteral("ЖК ") + Complexes->GetFieldValue(recId, QStringLiteral("estate_name"))->toString());
  EXPECT_EQ(note.SelectSingleNode(QStringLiteral("//note-text")).Text(), kAwkwardComment);
  // Written out and read back, the note is the same.
  const TXmlDocument again = TXmlDocument::Parse(note.Xml());
  EXPECT_EQ(again.DocumentElement().SelectSingleNode(QStringLiteral("note-text")).Text(), kAwkwardComment);
  EXPECT_FALSE(note.SelectSingleNode(QStringLiteral("//all-fields-str")).Text().isEmpty());
}

}  // namespace
