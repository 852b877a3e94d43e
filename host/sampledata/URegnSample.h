#pragma once
// Sample flats and rooms in the regions and abroad, made from the sample geography's own counts:
// every item gets exactly as many adverts of each kind as its count says, so that the place picker's
// counts and the adverts found agree.

#include "datalayer/UTable.h"

#include <QString>

#include <vector>

inline const QString kRegnFlatsFile = QStringLiteral("regn_habit.zeb");
inline const QString kFornFlatsFile = QStringLiteral("forn_habit.zeb");

// The fields of both tables. The price is kept in the one currency the advert asked in ("prc_rur",
// "prc_usd", "prc_eur"), beside "prc" and "prcunit_id".
std::vector<TFieldDef> RegnFlatFields();
// Writes the home (Abroad false) or foreign flats into File (replaced), numbered from FirstId (0: from
// 1); the number written.
int GenerateRegnFlats(const QString& file, bool abroad, quint32 seed, int usdRate, int eurRate,
                      std::int32_t firstId);
// Both tables into Data.
void GenerateRegnSampleData(const QString& data, quint32 seed, int usdRate, int eurRate);
bool RegnSampleDataPresent(const QString& data);
