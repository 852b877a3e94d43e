#pragma once
// St Petersburg for the sample adverts: its districts with their metro stations and streets, and
// flat adverts over them in tables of their own.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct TSpbDistrict {
  QString Name;
  int PricePerMetre;  // roubles, a typical flat of the district
  QStringList Metro;
  QStringList Streets;
};

const std::vector<TSpbDistrict>& SpbDistricts();

// The dictionaries of the city (districts, metro, streets), numbered in list order, into Data.
void GenerateSpbDictionaries(const QString& data);
bool SpbDictionariesPresent(const QString& data);
// Only the adverts, into File (replaced), with ids of the dictionaries above.
int GenerateSpbFlats(const QString& file, int count, quint32 seed,
                     const std::function<void(int done, int total)>& progress = {});
// Dictionaries and adverts both, into Data.
void GenerateSpbSampleData(const QString& data, int count, quint32 seed,
                           const std::function<void(int done, int total)>& progress = {});
bool SpbSampleDataPresent(const QString& data);
