#pragma once
// A small geography in XML tables, written as a place-picker definition ("geo-dics") into a folder of
// its own, so that settings written back land there. Ids are record ids, in the order below:
//
//   okrugs   1 Центральный (10)   2 Северо-Западный (4)   3 Южный (0, nothing below)   4 Болгария (abroad)
//   regions  1 Московская (okrug 1)   2 Белгородская (okrug 1, 0)   3 Калининградская (okrug 2)
//            4 Бургасская (okrug 4)
//   areas    1 Одинцовский, 2 Балашихинский (region 1)   3 г. Калининград (region 3, aorder 1)
//   places   1 Одинцово (old 501)  2 Голицыно (old 502)  3 Кубинка (0 adverts)  4 Балашиха (old 503)
//            5 Калининград (centre)  6 Бургас, 7 Несебр (abroad, area -2)  8 Жаворонки (old 501 again)
//   streets  1 Можайское ш. (old 7001)  2 Маршала Жукова ул. (old 0)  3 Советская ул. (Балашиха)
//            4 Ленинский пр-т (Калининград, no old code)  5 Александровская ул. (Бургас)

#include "TestSupport.h"

#include "VymFrameLib/TPageDesc.h"
#include "common/IGeoDic.h"
#include "xml/UXmlDom.h"

#include <QString>

#include <ostream>

#include <vector>

// The definition text; Name is the "name" attribute (a foreign picker), Extra goes inside the root.
QString GeoFixtureXml(const QString& name = QString(), const QString& extra = QString());

class TGeoFixture {
 public:
  explicit TGeoFixture(const QString& name = QString(), const QString& xml = QString());
  ~TGeoFixture();
  TGeoFixture(const TGeoFixture&) = delete;
  TGeoFixture& operator=(const TGeoFixture&) = delete;

  // A dictionary of its own, not shared.
  TComPtr<IGeoDic> NewDic(bool onDemand) const;
  // The definition as it is now in its file.
  TXmlDocument Stored() const;

  TTempFolder Folder;
  QString File;
  TXmlDocument Doc;
  TXmlNode GeoDics;
  TPageDesc Page;
};

// Receives the events of layers and dictionaries; counts nothing as references.
class TRecordingReceiver : public IDataLayerEventReceiver {
 public:
  void OnDataLayerEvent(std::uint8_t event) override { Events.push_back(event); }
  HRESULT QueryInterface(const TGUID& iid, void** out) override;
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  int Count(std::uint8_t event) const;
  std::vector<std::uint8_t> Events;
};

// The names of a list's items, in order.
QStringList NamesOf(const TGeoItemList& list);
