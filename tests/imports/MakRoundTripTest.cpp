// Moscow flats exported in the advert file format by the print form's writer and imported again.
#include "MakTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "TReportWriters.h"
#include "USampleData.h"

#include "datalayer/UDataLayerFactory.h"
#include "utils/UPhoneUtils.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Parses the definition for this one call and hands its root element to the factory. The test
// keeps the returned pointer in a local, because Text() takes a bare IDataLayer*.
TComPtr<IDataLayer> Layer(const QString& xml) {
  return CreateDataLayer(TXmlDocument::Parse(xml).DocumentElement());
}

// Definition of a file table in the given folder. The element name is a parameter because the
// import's page nests the same kind of table under area-data-layer and street-data-layer, while a
// layer opened directly uses the default.
QString TableXml(const QString& folder, const QString& file, const QString& fields = QString(),
                 const QString& element = QStringLiteral("data-layer")) {
  // The four-argument arg() fills the places in one pass, so a percent sign inside the field XML
  // is not taken for another place.
  return QStringLiteral(
             "<%4 class=\"DL.DataLayer\"><table class=\"DL.ZEBFile\" create=\"1\"><local-path>%1</local-path>"
             "<file>%2</file><fields>%3</fields></table></%4>")
      .arg(folder, file, fields, element);
}

// Reads a field as text by record id, not by position. An unknown field name and a missing value
// both come back as empty text, so callers test for "absent" with isEmpty().
QString Text(IDataLayer* layer, int recId, const char* field) {
  const std::optional<int> f = layer->GetFieldIdByName(QString::fromLatin1(field));
  if (!f) return QString();
  return layer->GetFieldValue(recId, *f, vkString).value_or(QVariant()).toString();
}

TEST(MakRoundTrip, AnExportOfMoscowFlatsImportedAgainKeepsTheAdvert) {
  TTempFolder folder;
  TSampleOptions options;
  options.Folder = folder.Path();
  options.MoscowFlats = 300;
  // The other sample kinds listed here are set to zero, which leaves the 300 Moscow flats as the
  // records asked for.
  options.MoscowRentals = options.SpbFlats = options.FornRe = options.MoscowCommre = options.SpbCommre = 0;
  options.KlgdFlats = options.KlgdFlatsNoPrc = options.IpotekaProgrammes = options.Demands = 0;
  options.MoscowCottages = options.SpbCottages = options.MyBaseFlats = options.MoscowNova = 0;
  options.MoscowNovaApartments = 0;
  GenerateSampleData(options);
  const QString data = folder.Path() + QStringLiteral("data");
  const TComPtr<IDataLayer> flats = Layer(TableXml(data, QStringLiteral("msk_habit.zeb")));
  const TComPtr<IDataLayer> metro = Layer(TableXml(data, QStringLiteral("dic_metro.zeb")));
  const TComPtr<IDataLayer> streets = Layer(TableXml(data, QStringLiteral("dic_street.zeb")));

  // The print document's records: the stored fields with the names the result page looks up.
  TReport report;
  report.Kind = QStringLiteral("mak");
  TXmlDocument doc = TXmlDocument::WithRoot(QStringLiteral("records"));
  std::vector<int> exported;
  for (int i = 0; i < flats->RecordCount(); ++i) {
    const int id = *flats->RecIdByIdx(i);
    // Keeps flats of area 1 that have both a station and a street. The checks below expect area_id
    // 1 and compare station and street names, so a flat without them would have nothing to
    // compare.
    if (Text(flats.Get(), id, "area_id") != u"1" || Text(flats.Get(), id, "metro_id").isEmpty() ||
        Text(flats.Get(), id, "street_id").isEmpty())
      continue;
    TXmlNode r = doc.DocumentElement().AppendElement(QStringLiteral("record"));
    for (const char* f :
         {"id", "aptp_id", "bldaddr", "metro_dist", "metro_dist_type", "tlrmqt", "rooms", "sqtl", "sqlf",
          "sqkt", "bldflr", "bldht", "bldtp_id", "phones", "balcony", "san_id"})
      r.AppendElement(QString::fromLatin1(f), Text(flats.Get(), id, f));
    // The stored street_id and metro_id serve directly as record ids in the dictionary tables. The
    // advert carries the names, and the import has to find the ids again from them.
    r.AppendElement(QStringLiteral("street_name"),
                    Text(streets.Get(), Text(flats.Get(), id, "street_id").toInt(), "name"));
    r.AppendElement(QStringLiteral("metro_name"),
                    Text(metro.Get(), Text(flats.Get(), id, "metro_id").toInt(), "name"));
    // The price in dollars, as the export writes it; the advert keeps thousands.
    r.AppendElement(QStringLiteral("prc_usd_calc"), Text(flats.Get(), id, "prc"));
    // Both lists grow together, so exported[i] is the source id of the i-th record handed to the
    // writer. The comparison loop relies on that order.
    report.Records.push_back(r);
    exported.push_back(id);
  }
  // Stops the test if the filter left too few flats for the comparison to mean anything.
  ASSERT_GT(exported.size(), 100u);
  QFile out(folder.File(QStringLiteral("flats.mak")));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  ASSERT_TRUE(WriteMakReport(report, out, {}));
  // Closed before the import opens the file by name, so buffered output has reached it.
  out.close();

  // The page definition the import reads: under mak-import, one dictionary for stations and one
  // for streets. They are the same files the export took its names from, so ids on both sides can
  // be looked up in the same tables.
  const TXmlDocument page = TXmlDocument::Parse(
      QStringLiteral("<page><mak-import>%1%2</mak-import></page>")
          .arg(TableXml(data, QStringLiteral("dic_metro.zeb"), QString(), QStringLiteral("area-data-layer")),
               TableXml(data, QStringLiteral("dic_street.zeb"), QString(),
                        QStringLiteral("street-data-layer"))));
  // The receiving table starts out empty in the folder itself, outside the data subfolder, with
  // the fields of the built base definition.
  const TComPtr<IDataLayer> mine =
      Layer(TableXml(folder.Path(), QStringLiteral("mine.zeb"), AdvertFieldsXml()));
  TMakImportTarget target;
  target.MainLayer = mine.Get();
  target.Definition = page.DocumentElement();
  TTestDialogs dialogs;
  const TMakImportResult result = RunMakImport(target, out.fileName());
  EXPECT_EQ(result.Errors, 0);
  // Has to hold before the loop, which pairs source and imported adverts by position.
  ASSERT_EQ(mine->RecordCount(), int(exported.size()));

  for (size_t i = 0; i < exported.size(); ++i) {
    const int from = exported[i];
    const int to = *mine->RecIdByIdx(int(i));
    SCOPED_TRACE(testing::Message() << "advert " << from);
    EXPECT_EQ(Text(mine.Get(), to, "area_id"), QStringLiteral("1"));
    // Compared by name through the dictionary, ignoring case, so the import may settle on another
    // street id with the same name. The station goes the same way, from metro_id in the source to
    // rgn_id in the imported advert.
    EXPECT_EQ(Text(streets.Get(), Text(mine.Get(), to, "street_id").toInt(), "name").toLower(),
              Text(streets.Get(), Text(flats.Get(), from, "street_id").toInt(), "name").toLower());
    EXPECT_EQ(Text(metro.Get(), Text(mine.Get(), to, "rgn_id").toInt(), "name"),
              Text(metro.Get(), Text(flats.Get(), from, "metro_id").toInt(), "name"));
    EXPECT_EQ(Text(mine.Get(), to, "bldaddr"), Text(flats.Get(), from, "bldaddr"));
    // The room count expected back is tlrmqt when it is above zero, otherwise rooms: with tlrmqt 0
    // and rooms 2 the import must store 2.
    const QString rooms = Text(flats.Get(), from, "tlrmqt").toInt() > 0 ? Text(flats.Get(), from, "tlrmqt")
                                                                        : Text(flats.Get(), from, "rooms");
    EXPECT_EQ(Text(mine.Get(), to, "tlrmqt"), rooms);
    for (const char* f : {"bldflr", "bldht"})
      EXPECT_EQ(Text(mine.Get(), to, f), Text(flats.Get(), from, f)) << f;
    for (const char* f : {"sqtl", "sqlf", "sqkt"}) {
      // Imported areas are whole tenths of a square metre: 54.3 becomes 543. Rounding keeps a
      // product that falls just under a whole number from losing a tenth. A zero or missing area
      // is expected as an empty field, not as 0.
      const double m2 = Text(flats.Get(), from, f).toDouble();
      const QString tenths = m2 > 0 ? QString::number(std::lround(m2 * 10)) : QString();
      EXPECT_EQ(Text(mine.Get(), to, f), tenths) << f;
    }
    // Integer division drops the remainder, so a stored price of 85500 is expected back as 85.
    EXPECT_EQ(Text(mine.Get(), to, "prc"), QString::number(Text(flats.Get(), from, "prc").toInt() / 1000));
    EXPECT_EQ(Text(mine.Get(), to, "prcunit_id"), QStringLiteral("2"));
    // Compared as split lists, so the two phone strings may be written differently as long as they
    // split into the same numbers. The raw texts and the comment field are printed on a mismatch.
    const TPhoneLists before = SplitPhoneList(Text(flats.Get(), from, "phones"));
    const TPhoneLists after = SplitPhoneList(Text(mine.Get(), to, "phones"));
    EXPECT_EQ(after.Local, before.Local) << Text(mine.Get(), to, "phones").toStdString() << " / "
                                         << Text(flats.Get(), from, "phones").toStdString() << " / "
                                         << Text(mine.Get(), to, "cm").toStdString();
    EXPECT_EQ(after.WithCode, before.WithCode);
  }
}

}  // namespace
