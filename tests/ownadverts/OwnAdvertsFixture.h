#pragma once
// A program folder with the shipped definition and an empty user's base: the table
// "msk_habit" with the fields the editors keep, the base made as the my-base page makes it, and the
// pages of the user's own adverts opened as the host opens them.

#include "PageTestSupport.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "datalayer/IDataLayer.h"
#include "xml/UXmlDom.h"

#include <QVariantMap>

#include <memory>

inline const QString kFlatsUrl = QStringLiteral("tolvar://vym5/iwant/msk/habit-ed/");
inline const QString kRecycleUrl = QStringLiteral("tolvar://vym5/iwant/my-base/recycle/");
inline const QString kGeoFlatsUrl = QStringLiteral("tolvar://vym5/iwant/msk/habit-ed-geo/");
inline const QString kGeoNovaUrl = QStringLiteral("tolvar://vym5/iwant/msk/nova-ed-geo/");

class TOwnAdvertsFixture {
 public:
  // The flats table as the sample makes it, or none, so that the shipped definition makes it.
  enum class TFlatsTable { Sample, FromDefinition };
  explicit TOwnAdvertsFixture(TFlatsTable flats = TFlatsTable::Sample);
  ~TOwnAdvertsFixture();
  TOwnAdvertsFixture(const TOwnAdvertsFixture&) = delete;
  TOwnAdvertsFixture& operator=(const TOwnAdvertsFixture&) = delete;

  // A complete live flat in the city, with the given fields changed (an invalid value: none).
  static QVariantMap Flat(const QVariantMap& changes = {});
  int Add(const QVariantMap& values);
  QVariant Value(int recId, const QString& field) const;
  // The page of the URL, built in an owner of its own as the host builds it.
  template <class TPage>
  TPage* Open(const QString& url, bool restoreMarks = false);
  // Closes the page opened last (its marks go to the object factory when asked).
  void Close();
  // The my-base counts of a category path, from a fresh count.
  int Count(const QString& path, bool forPublication = false) const;

  // One program folder for the process: the advert settings, made once, keep its definition.
  const TTempFolder& Home;
  TXmlDocument Root;
  TComPtr<IDataLayer> Table;
  TTestMainForm MainForm;
  TTestDialogs Dialogs;
  std::unique_ptr<QWidget> Owner;
  TPageDesc Desc;

 private:
  TXmlNode PageDefinition(const QString& url);
};

template <class TPage>
TPage* TOwnAdvertsFixture::Open(const QString& url, bool restoreMarks) {
  Owner = std::make_unique<QWidget>();
  Owner->resize(1000, 700);
  Desc = TPageDesc();
  Desc.Url = url;
  Desc.Title = QStringLiteral("Мои квартиры");
  Desc.Section = QStringLiteral("Мои объявления");
  Desc.RestoreMarks = restoreMarks;
  return OpenTestPage<TPage>(*Owner, PageDefinition(url), Desc);
}
