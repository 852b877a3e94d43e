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
  int KlgdFlats = 3000;  // Kaliningrad flats with prices; the no-price page's table has its own count
  int KlgdFlatsNoPrc = 1000;
  int IpotekaProgrammes = 300;  // mortgage programmes of banks
  int Demands = 3000;           // wanted adverts
  int MoscowCottages = 3000;    // country houses
  int SpbCottages = 3000;
  int MyBaseFlats = 40;  // the user's own adverts, written only while he has none
  int MoscowNova = 150;  // complexes
  int MoscowNovaApartments = 3000;
  quint32 Seed = 20240601;
  // The user's own country houses in each city, written only while he has none.
  int MyBaseCottages = 12;
  // Each of the user's new-building, rental, St Petersburg and regional flat tables likewise.
  int MyBaseOtherFlats = 8;
  // The photo server the adverts' photo addresses point at.
  QString PhotoServer = QStringLiteral("http://127.0.0.1/foto");
  std::function<void(int done, int total)> Progress;  // now and then, and once at the end
};

// The first advert ids of the tables whose pages keep their memos and sale marks in a local-edit
// table that another market's page uses too: the record of an advert there is keyed by its id, so
// those tables keep their ids apart. The others number from 1.
enum TSampleFirstId : std::int32_t {
  kSpbFlatsFirstId = 2000001,   // beside Moscow flats
  kSpbCommreFirstId = 3000001,  // beside Moscow commercial property
  kKlgdFlatsFirstId = 4000001,  // these three beside the flats of both capitals
  kKlgdNoPrcFirstId = 4500001,
  kRegnNovaFirstId = 5000001,
  kRegnCommreFirstId = 6000001,
  kRegnCottageFirstId = 7000001,
  kSpbCottageFirstId = 8000001,
  kRegnFlatsFirstId = 9000001,  // beside the mortgage programmes
};

// The fields of a Moscow flat advert, as the generator writes them.
std::vector<TFieldDef> MoscowFlatFields();
// The Moscow dictionaries alone (districts and towns, metro, streets, roads, currencies) into the
// folder Data; the adverts of GenerateSampleData and the user's lists name their ids through them.
void GenerateMoscowDictionaries(const QString& data);
// Those of Moscow and St Petersburg, when missing from the folder Data.
void EnsureSampleDictionaries(const QString& data);
// Writes every sample table; an existing table is replaced. Raises EVymError on failure.
void GenerateSampleData(const TSampleOptions& options);
// Only the adverts, into File (replaced), with ids of the dictionaries GenerateSampleData writes.
int GenerateMoscowFlats(const QString& file, int count, quint32 seed,
                        const std::function<void(int done, int total)>& progress = {},
                        const QString& photoServer = TSampleOptions().PhotoServer);
// True when the sample tables are there already (the host skips the generator then).
bool SampleDataPresent(const QString& folder);
// The update window of freshly generated adverts, into section "sample" of "Vym.ini" in Folder: the
// result pages' definitions read it ("//db-info"), and without it they find no adverts.
void WriteSampleUpdateWindow(const QString& folder);
