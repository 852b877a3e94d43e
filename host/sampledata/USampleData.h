#pragma once
// The seeded generator of sample data that the host runs on its first start: dictionaries of Moscow
// and its region (okrugs and towns, metro stations, streets, highways), currency rates, and
// plausible flat adverts.

#include "datalayer/UTable.h"

#include <QString>

#include <functional>

struct TSampleOptions {
  QString Folder;           // the program folder; tables go to its "data" folder
  int MoscowFlats = 50000;  // how many adverts
  int MoscowRentals = 3000;
  int SpbFlats = 4000;  // how many St Petersburg adverts
  int FornRe = 3000;    // how many adverts of real estate abroad
  int MoscowCommre = 3000;
  int SpbCommre = 3000;
  int MoscowNova = 150;  // complexes
  int MoscowNovaApartments = 3000;
  quint32 Seed = 20240601;
  // The photo server the adverts' photo addresses point at.
  QString PhotoServer = QStringLiteral("http://127.0.0.1/foto");
  std::function<void(int done, int total)> Progress;  // now and then, and once at the end
};

// The fields of a Moscow flat advert, as the generator writes them.
std::vector<TFieldDef> MoscowFlatFields();
// Writes every sample table; an existing table is replaced. Raises EVymError on failure.
void GenerateSampleData(const TSampleOptions& options);
// Only the adverts, into File (replaced), with ids of the dictionaries GenerateSampleData writes.
int GenerateMoscowFlats(const QString& file, int count, quint32 seed,
                        const std::function<void(int done, int total)>& progress = {},
                        const QString& photoServer = TSampleOptions().PhotoServer);
// True when the sample tables are there already (the host skips the generator then).
bool SampleDataPresent(const QString& folder);
