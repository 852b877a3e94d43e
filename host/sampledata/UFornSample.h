#pragma once
// Real estate abroad for the sample adverts: countries with their regions and towns, the kinds of
// object, and adverts over them in tables of their own.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct TFornRegion {
  QString Name;
  int PricePerMetre;  // euro, a typical object of the region
  QStringList Towns;
};

struct TFornCountry {
  QString Name;
  QString PhoneCode;
  std::vector<TFornRegion> Regions;
};

// Countries in id order; regions are numbered across all countries in list order.
const std::vector<TFornCountry>& FornCountries();
// Flats, houses, villas, land, numbered from 1.
const QStringList& FornObjectTypes();

// The dictionaries (countries, regions, object types) and the adverts, into Data.
void GenerateFornSampleData(const QString& data, int count, quint32 seed,
                            const std::function<void(int done, int total)>& progress = {});
bool FornSampleDataPresent(const QString& data);
