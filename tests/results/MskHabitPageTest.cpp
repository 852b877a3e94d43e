// The Moscow flats page as the host builds it, over the shipped definition and the sample data: the
// first order, the automatic search from a condition set in the real frame, "Найти", and the figures.
#include "TestSupport.h"

#include "PageTestSupport.h"
#include "ResultPageSupport.h"
#include "THostComponents.h"
#include "TestDialogs.h"
#include "USampleData.h"

#include "MskHabit/UMskHabitFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "com/UComRuntime.h"
#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "datalayer/UNumberFormat.h"
#include "grid/UDataLayerGrid.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelXml.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace {

TEST(MskHabitPage, SearchesFromTheFrameAndShowsTheFigures) {
  RegisterPageClasses();
  UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
  // Tables that an earlier page of this process opened stay as they are: replacing them under open
  // layers would only test the file system.
  if (!QFile::exists(ExePath() + QStringLiteral("data/msk_habit.zeb"))) {
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 3000;
    GenerateSampleData(options);
  }
  const TXmlDocument root = LoadDefinitionRoot();
  const TXmlDocument def = TXmlDocument::Load(ExePath() + QStringLiteral("MskHabit/MskHabit.xml"));

  TTestDialogs person;
  TTestMainForm main;
  QWidget owner;
  owner.setObjectName(QStringLiteral("MskHabitTab"));
  owner.resize(1280, 900);
  TPageDesc desc;
  desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
  desc.Section = QStringLiteral("Москва. Квартиры");
  desc.Kind = 1;
  auto* page = OpenTestPage<TMskHabitFrame>(owner, def.DocumentElement(), desc);
  auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("PageControl"));
  ASSERT_TRUE(tabs);

  page->ApplySearchParams(QString(), QString(), QString());
  ASSERT_EQ(tabs->currentIndex(), 0);
  ASSERT_TRUE(page->SearchTabFrame());
  auto* roomsFrom = page->SearchTabFrame()->findChild<QComboBox*>(QStringLiteral("tlrmqt_min"));
  auto* roomsTo = page->SearchTabFrame()->findChild<QComboBox*>(QStringLiteral("tlrmqt_max"));
  ASSERT_TRUE(roomsFrom && roomsTo);
  roomsFrom->setEditText(QStringLiteral("2"));
  roomsTo->setEditText(QStringLiteral("2"));
  // The tab's timer starts the search; the worker counts; the caption shows it.
  ASSERT_TRUE(WaitFor([&] { return tabs->tabText(1).startsWith(QStringLiteral("Результат поиска (")); }))
      << tabs->tabText(1).toStdString();
  ASSERT_TRUE(WaitFor([&] { return page->AutoSearchWorker()->IsIdle(); }));

  page->SearchTabFind();
  ASSERT_EQ(tabs->currentIndex(), 1);
  TDataLayerWrap* layer = page->MainLayer();
  ASSERT_GT(layer->RecordCount(), 0);
  const QString since = NodeAsStr(page->CurrentParams(), QStringLiteral("deep"));
  double total = 0;
  int priced = 0;
  for (int i = 0; i < layer->RecordCount(); ++i) {
    const int id = *layer->RecIdByIdx(i);
    EXPECT_EQ(layer->GetFieldValue(id, QStringLiteral("tlrmqt"), vkInteger)->toInt(), 2);
    if (const auto p = layer->GetFieldValue(id, QStringLiteral("prc_usd_calc"), vkDouble);
        p && p->toDouble() > 0) {
      total += p->toDouble();
      ++priced;
    }
  }
  EXPECT_EQ(tabs->tabText(1),
            QStringLiteral("Результат поиска (%1)")
                .arg(FormatNumber(layer->RecordCount(), QStringLiteral("### ### ##0")).trimmed()));
  auto* prc = page->findChild<QLabel*>(QStringLiteral("PrcLabel"));
  const QString expected =
      QStringLiteral("$") +
      FormatNumber(std::floor(total / priced / 100) * 100, QStringLiteral("### ### ##0")).trimmed();
  EXPECT_TRUE(WaitFor([&] { return prc->text() == expected; }))
      << prc->text().toStdString() << " " << since.toStdString();
  EXPECT_TRUE(page->findChild<QLineEdit*>(QStringLiteral("CurrencyRateEdit"))->text().startsWith(u"USD="));

  // "Ипотека" follows the current flat: a flat that says it has no programme (1) disables it, one
  // with a programme or that says nothing enables it.
  auto* ipoteka = page->findChild<QAbstractButton*>(QStringLiteral("ButtonIpotekaCalculator"));
  ASSERT_TRUE(ipoteka);
  auto* grid = page->findChild<TDataLayerGrid*>(QStringLiteral("Grid"));
  std::set<int> seen;
  for (int i = 0; i < layer->RecordCount() && seen.size() < 3; ++i) {
    const auto value = layer->GetFieldValue(*layer->RecIdByIdx(i), QStringLiteral("ipoteka_id"), vkInteger);
    const int kind = value ? value->toInt() : 0;
    if (!seen.insert(kind).second) continue;
    grid->SetRecordIndex(i);
    EXPECT_EQ(ipoteka->isEnabled(), kind != 1) << "ipoteka_id " << kind;
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  delete page;
}

}  // namespace
