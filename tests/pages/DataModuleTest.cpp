// Data modules of a page definition: registry names, opening at once or on first request, the
// per-page layer of the base filter and the newest update time.
#include "TestSupport.h"

#include "common/UBaseDataModule.h"

#include "datalayer/UDataLayerFactory.h"
#include "utils/UVymError.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

// Builds a data-module definition around a temporary folder, hands it to OpenDataModules with a
// bare QObject as the page, and checks which layers DataLayerFactory() then finds by name. The
// factory keeps its registrations between calls, so modules have to be opened before they are
// looked up, and RegisterPathLimLayer has to follow the module it builds on. Layers are compared
// by pointer, which tells a reused layer from one opened again.
class TMskTestFrame : public QObject {
  Q_OBJECT
};

// The first two items differ only in the case of their name, so both stand for the page's own
// module and define DLW twice. The folder is passed as an absolute path because the text is parsed
// from memory and has no file location of its own.
QString Modules(const QString& folder) {
  return QStringLiteral(
             "<data-module>"
             "<item name='self' main-dm='true'><DLW><mount src='%1/adverts.xml'/></DLW></item>"
             "<item name='SELF'><DLW><mount src='%1/adverts.xml'/></DLW></item>"
             "<item name='Dicts'><Rates><data-layer class='DL.DataLayer'><table class='DL.XMLTable'>"
             "<fields><field name='max_updt'/></fields><records><record max_updt='1700000000'/></records>"
             "</table></data-layer></Rates></item>"
             "</data-module>")
      .arg(folder);
}

TEST(DataModules, SelfNamesThePagesModuleAndLayersOpenOnce) {
  TTempFolder folder;
  folder.Write(
      QStringLiteral("adverts.xml"),
      "<data-layer class='DL.DataLayer'><table class='DL.ZEBFile' create='1'><file>adverts.db</file>"
      "<fields><field name='prc' type='int'/><field name='updt' type='int'/></fields></table></data-layer>");
  TMskTestFrame frame;
  // The name comes from the class: TMskTestFrame loses its leading T and gains DataModule. The
  // match on "self" ignores case, and other names pass through unchanged.
  EXPECT_EQ(DataModuleName(&frame, QStringLiteral("Self")), QStringLiteral("MskTestFrameDataModule"));
  EXPECT_EQ(DataModuleName(&frame, QStringLiteral("Dicts")), QStringLiteral("Dicts"));
  // Without an object there is no class to take the name from, so "self" raises instead of giving
  // an empty name.
  EXPECT_THROW(DataModuleName(nullptr, QStringLiteral("self")), EAssertionFailed);

  const TXmlDocument doc = TXmlDocument::Parse(Modules(QDir(folder.Path()).absolutePath()));
  OpenDataModules(&frame, doc.DocumentElement(), false);
  const QString name = QStringLiteral("MskTestFrameDataModule.DLW");
  EXPECT_TRUE(DataLayerFactory().IsRegistered(name));
  // Registered by definition: opened when first asked for, and the same layer after that.
  const std::optional<TComPtr<IDataLayer>> first = DataLayerFactory().Find(name);
  ASSERT_TRUE(first.has_value());
  // Even with opening at once requested, a registered name must keep its layer, or holders of the
  // earlier pointer would work on a different object.
  OpenDataModules(&frame, doc.DocumentElement(), true);  // known already: left alone
  EXPECT_EQ(DataLayerFactory().Find(name)->Get(), first->Get());

  RegisterPathLimLayer(QStringLiteral("msk_test"), QStringLiteral("MskTestFrameDataModule"),
                       QStringLiteral("DLW"));
  const std::optional<TComPtr<IDataLayer>> pathLim =
      DataLayerFactory().Find(QStringLiteral("msk_test.DLWWithPathLim"));
  ASSERT_TRUE(pathLim.has_value());
  // The limited layer is an object of its own, so a limit set for one page does not have to touch
  // the base layer.
  EXPECT_NE(pathLim->Get(), first->Get());
  EXPECT_THROW(
      RegisterPathLimLayer(QStringLiteral("other"), QStringLiteral("Nothing"), QStringLiteral("DLW")),
      std::exception);

  const std::optional<TComPtr<IDataLayer>> rates = DataLayerFactory().Find(QStringLiteral("Dicts.Rates"));
  ASSERT_TRUE(rates.has_value());
  EXPECT_EQ(GetMaxUpdt(rates->Get()), std::optional<int>(1700000000));
  // adverts.db was just created and holds no records, so the answer is no value rather than zero.
  EXPECT_EQ(GetMaxUpdt(first->Get()), std::nullopt);  // no statistics, no first record
}

TEST(DataModules, AnItemWithoutNameIsAnError) {
  const TXmlDocument doc =
      TXmlDocument::Parse(QStringLiteral("<data-module><item><X/></item></data-module>"));
  // A faulty definition raises EVymError, unlike the missing page object above, which raises
  // EAssertionFailed.
  EXPECT_THROW(OpenDataModules(nullptr, doc.DocumentElement(), false), EVymError);
}
}  // namespace

#include "DataModuleTest.moc"
