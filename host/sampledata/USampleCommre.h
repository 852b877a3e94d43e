#pragma once
// Sample commercial property of Moscow and St Petersburg: offices, shops and warehouses for sale and for rent
// over the Moscow dictionaries, each with the status the service's checkers gave it.

#include "datalayer/UTable.h"

#include <QString>

#include <vector>

inline const QString kMoscowCommreFile = QStringLiteral("msk_commre.zeb");
inline const QString kSpbCommreFile = QStringLiteral("spb_commre.zeb");

std::vector<TFieldDef> MoscowCommreFields();
// Writes Count adverts into File (replaced), with ids of the dictionaries GenerateSampleData writes.
int GenerateMoscowCommre(const QString& file, int count, quint32 seed);
// The same over the St Petersburg dictionaries.
int GenerateSpbCommre(const QString& file, int count, quint32 seed);
