#pragma once
// Sample country houses of Moscow and St Petersburg: houses, cottages and plots for sale and for rent
// with their land and house areas, distance to the ring road, utilities, highway and town, over the
// Moscow dictionaries and over St Petersburg's own districts, the suburbs and towns of its region and
// the directions out of the city.

#include "datalayer/UTable.h"

#include <QString>
#include <QStringList>

#include <vector>

inline const QString kMoscowCottageFile = QStringLiteral("msk_cottage.zeb");
inline const QString kSpbCottageFile = QStringLiteral("spb_cottage.zeb");
inline const QString kCottageObtpFile = QStringLiteral("dic_cottage_obtp.zeb");
inline const QString kSpbCottageRgnFile = QStringLiteral("dic_spb_cottage_rgn.zeb");
inline const QString kSpbCottageStreetFile = QStringLiteral("dic_spb_cottage_street.zeb");
inline const QString kSpbRoadFile = QStringLiteral("dic_spb_road.zeb");

struct TSampleSpbTown {
  QString Name;
  int PricePerMetre;  // roubles, a typical house
};

struct TSampleSpbDirection {
  QString Name;
  QStringList Towns;  // names of SpbSuburbs, from the city outwards
};

// The suburbs and towns around the city; in the country-house dictionary they follow its districts.
const std::vector<TSampleSpbTown>& SpbSuburbs();
const std::vector<TSampleSpbDirection>& SpbDirections();

std::vector<TFieldDef> CottageFields();
// The dictionaries of the country-house pages into Data: the kinds of object, St Petersburg's districts
// and towns, its directions.
void GenerateCottageDictionaries(const QString& data);
// Count adverts into File (replaced), with ids of the dictionaries GenerateSampleData writes.
int GenerateMoscowCottages(const QString& file, int count, quint32 seed);
int GenerateSpbCottages(const QString& file, int count, quint32 seed);
// Dictionaries and adverts of both cities, into Data.
void GenerateCottageSampleData(const QString& data, int moscowCount, int spbCount, quint32 seed);
bool CottageSampleDataPresent(const QString& data);
