// The shipped definition of Moscow flats over the generated sample data, on the list page base.
#include "TestSupport.h"

#include "PageTestSupport.h"
#include "USampleData.h"

#include "com/UDomObject.h"
#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UApplication.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// A class of its own: its data module, named after the class, holds this test's table.
class TMskHabitTestFrame : public TTestListFrame {
  Q_OBJECT
 public:
  // Q_INVOKABLE puts the constructor into the meta-object, so the class can also be created
  // through QMetaObject; OpenTestPage uses plain new.
  Q_INVOKABLE explicit TMskHabitTestFrame(QWidget* owner) : TTestListFrame(owner) {}
};

TEST(MskHabitDefinition, TheShippedViewsAndDetailShowTheSampleFlats) {
  // Both definition documents are loaded from ExePath() below, so the shipped files and the
  // generated data have to be in place there first.
  UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
  TSampleOptions options;
  options.Folder = ExePath();
  options.MoscowFlats = 2000;
  GenerateSampleData(options);
  const TXmlDocument root = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
  // The root is the application's vym.xml, while the page is built from its own MskHabit.xml. It
  // is set before the page is opened.
  SetXMLDefRootNode(root.DocumentElement());
  const TXmlDocument def = TXmlDocument::Load(ExePath() + QStringLiteral("MskHabit/MskHabit.xml"));

  TTestMainForm main;
  // The alias is static and shared with the other test pages, so it is set before this page asks
  // for its detail transform.
  TTestListFrame::DetailAlias = QStringLiteral("MskHabitDetail");
  QWidget owner;
  owner.resize(1200, 800);
  TPageDesc desc;
  desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
  desc.Section = QStringLiteral("Москва. Квартиры");
  auto* frame = OpenTestPage<TMskHabitTestFrame>(owner, def.DocumentElement(), desc);
  frame->SetGridActive(true, true);

  TDataLayerGrid* grid = frame->TheGrid();
  ASSERT_TRUE(grid->GetContent());
  EXPECT_EQ(grid->GetContent()->RecordCount(), 2000);
  QStringList captions;
  for (const TGridColumn& column : grid->Columns()) captions << column.Caption;
  EXPECT_EQ(captions.first(), QStringLiteral("Комн."));
  EXPECT_TRUE(captions.contains(QStringLiteral("Метро")));
  EXPECT_TRUE(captions.contains(QStringLiteral("Цена")));
  // Dictionary names and dollar prices come through the definition's added fields.
  const int recId = *grid->GetCurRecId();
  // A missing field becomes an empty QVariant and then an empty string, so it fails this check
  // instead of dereferencing an empty optional.
  EXPECT_FALSE(grid->GetContent()
                   ->GetFieldValue(recId, QStringLiteral("rgn_name"))
                   .value_or(QVariant())
                   .toString()
                   .isEmpty());
  EXPECT_TRUE(grid->GetContent()
                  ->GetFieldValue(recId, QStringLiteral("prc_fmt_usd"))
                  .value_or(QVariant())
                  .toString()
                  .startsWith(u'$'));
  // The address box may hold more than the street, hence the prefix comparison. It is filled some
  // time after the record becomes current, so events are pumped for up to three seconds.
  const QString street = grid->GetContent()->GetFieldValue(recId, QStringLiteral("street_name"))->toString();
  QLineEdit* addr = frame->findChild<QLineEdit*>(QStringLiteral("eAddr"));
  QElapsedTimer t;
  t.start();
  while (!addr->text().startsWith(street) && t.elapsed() < 3000) QCoreApplication::processEvents();
  EXPECT_TRUE(addr->text().startsWith(street)) << addr->text().toStdString();
  // Deleting the page takes it out of its parent's children, so owner does not delete it a second
  // time. It goes while the documents and the main form still exist.
  delete frame;
  // Other pages in this process use definitions that declare TestDetail, so the shared alias is
  // put back.
  TTestListFrame::DetailAlias = QStringLiteral("TestDetail");
}
}  // namespace

#include "MskHabitDefinitionTest.moc"
