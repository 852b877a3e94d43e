#pragma once
// Advert files of the "МАКЛЕР" format: each advert a line "##" and 42 lines of fields, in the DOS or
// the Windows Cyrillic code page. TMakTable reads the complete records of a file; TMakImportRec turns
// one into the XML of an advert record with the station and street dictionaries; RunMakImport
// appends a whole file to a page's table.

#include "UMakImportUtils.h"

#include "datalayer/IDataLayer.h"
#include "xml/UXmlDom.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

// 1 the DOS code page, 2 the Windows one, 0 when no byte above 127 tells (a file of 0 bytes too).
// A file that is Russian text in neither code page raises.
int GetFileEncoding(const QString& fileName);

class TMakTable {
 public:
  static constexpr int kFieldLines = 42;

  // Reads every complete record; broken ones and what stands before the first "##" are logged.
  explicit TMakTable(const QString& fileName);
  virtual ~TMakTable() = default;
  TMakTable(const TMakTable&) = delete;
  TMakTable& operator=(const TMakTable&) = delete;

  int Count() const { return int(Records.size()); }
  const QStringList& Record(int index) const;  // its 42 lines, fields 2 to 43
  const QString& FileName() const { return File; }

 private:
  // The line at At of the file's text, without its end (LF or CR LF); nothing at the end of the text.
  static std::optional<QStringView> ReadMakLine(const QString& text, qsizetype& at);

  QString File;
  std::vector<QStringList> Records;
};

class TMakImportRec : public TMakTable {
 public:
  // Stations and streets (fields "id" and "name") must be given; the towns of the region may be.
  // Notes lose AgencyName where it stands.
  TMakImportRec(const QString& fileName, IDataLayer* areaLayer, IDataLayer* streetLayer,
                const QString& agencyName = QString(), IDataLayer* placeLayer = nullptr);

  // Record Index (from 0; it must exist) as an advert record element "record".
  TXmlNode BuildMakRecordXml(int index);
  // What the last record built could not place where the file meant it, for the import's log.
  const QStringList& Remarks() const { return LastRemarks; }
  // Field N (2 to 43) of the record being converted, trimmed; nothing when empty or out of range.
  std::optional<QString> GetMakField(int n) const;

 private:
  struct TDistrict {
    int Area = 2;
    std::optional<int> Id;
    QString Unplaced;  // a station or town that no dictionary knows
  };
  TDistrict FindDistrict() const;
  void AddNotePart(TXmlNode& record, const QString& unplaced);
  void AddAddressPart(TXmlNode& record, const TDistrict& district);
  void AddRestParts(TXmlNode& record);

  TNameDictionary Areas;
  TNameDictionary Streets;
  std::optional<TNameDictionary> Places;
  QString AgencyName;
  const QStringList* Current = nullptr;
  QStringList LastRemarks;
};

// What the import needs of the page that runs it.
struct TMakImportTarget {
  IDataLayer* MainLayer = nullptr;
  // The page's definition, with "mak-import/area-data-layer" and "mak-import/street-data-layer"
  // (and "mak-import/place-data-layer", the towns of the region, and "mak-import/agency-name", the
  // agency that notes lose; none when empty).
  TXmlNode Definition;
  std::function<void()> MarkBaseModified;
  std::function<void()> NotifyBaseChanged;
  // Refreshes the main layer so that its views follow; the layer's own Refresh when not given.
  std::function<void()> RefreshMainLayer;
  QWidget* Parent = nullptr;
};

struct TMakImportResult {
  int Count = 0;   // complete records in the file
  int Errors = 0;  // records the table refused
};

// Appends every record of the file to the main layer, logs and counts the refused ones and tells the
// person when there were any. A failure to read the file raises "При импорте из файла ...".
TMakImportResult RunMakImport(const TMakImportTarget& target, const QString& fileName);

// The open dialog's filter.
QString MakFileFilter();
