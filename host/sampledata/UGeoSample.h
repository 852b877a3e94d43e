#pragma once
// Sample geography for the sample host: the federal districts with some of their regions, areas,
// towns and streets, a few countries abroad, the area tree of the regional new buildings, and the
// districts and streets of Kaliningrad. Ids are the record ids of the tables, numbered in the order
// written here; the regions keep their real codes (Moscow region is region 50 of okrug 1).
//
// Every item carries the six advert counts of the geography levels, in the order
// count_habit_apart, count_habit_room, count_cottage, count_commre, count_forn_habit_apart,
// count_forn_habit_room. Own counts are the adverts that lie at the item itself (a place's adverts
// without a street, a street's adverts); Counts add up everything below. The sample adverts are made
// from the own counts, so that the two always agree.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

using TGeoSampleCounts = std::array<int, 6>;

struct TGeoSampleItem {
  int Id = 0;
  QString Name;
  int CountryId = 140;
  // Ancestors; -1 above the okrug, -2 as the area of a place abroad.
  int Okrug = -1, Region = -1, Area = -1, Place = -1;
  int AOrder = 0;  // 1 for a regional centre and the area that holds it
  int OldId = 0;   // the code of older adverts; 0 none
  TGeoSampleCounts Own{};
  TGeoSampleCounts Counts{};
  bool ChildExists = false;
};

struct TGeoSampleArea {  // the area tree of the regional new buildings
  int Id = 0;
  QString Name;
  int ParentId = 0;  // the top areas hang under the root, id 1
  int Count = 0;
};

struct TGeoSampleKlgd {  // a district of Kaliningrad (RgnId 0) or one of its streets
  int Id = 0;
  QString Name;
  int RgnId = 0;
};

struct TGeoSample {
  std::vector<TGeoSampleItem> Okrugs, Regions, Areas, Places, Streets;
  std::vector<TGeoSampleArea> RegnAreas;
  std::vector<TGeoSampleKlgd> KlgdRgns, KlgdStreets;
};

// The same every time.
const TGeoSample& SampleGeography();

// The table files, as the definitions in "geo" name them inside the data folder.
QStringList SampleGeographyFiles();
// Writes every geography table into DataFolder; existing ones are replaced. Raises EVymError.
void WriteSampleGeography(const QString& dataFolder);
bool SampleGeographyPresent(const QString& dataFolder);
