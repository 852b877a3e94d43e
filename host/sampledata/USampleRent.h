#pragma once
// Sample Moscow rentals: monthly rents of flats and rooms over the Moscow dictionaries, in the
// currency the landlord asked in.

#include "datalayer/UTable.h"

#include <QString>

#include <vector>

inline const QString kMoscowRentalsFile = QStringLiteral("msk_habit_rent.zeb");

// The flat fields, and the rent in the one currency the advert gives ("prc_rur", "prc_usd", "prc_eur").
std::vector<TFieldDef> MoscowRentalFields();
// Writes Count adverts into File (replaced); rates are the currency table's (roubles times 10000).
int GenerateMoscowRentals(const QString& file, int count, quint32 seed, int usdRate, int eurRate);
