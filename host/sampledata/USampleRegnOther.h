#pragma once
// Sample commercial property and country houses of the regions. Every place of the sample geography
// gets as many adverts as its own count of the kind says (count_commre, count_cottage), so that the
// place picker's counts and the search results agree.

#include "datalayer/UTable.h"

#include <QString>

#include <vector>

inline const QString kRegnCommreFile = QStringLiteral("regn_commre.zeb");
inline const QString kRegnCottageFile = QStringLiteral("regn_cottage.zeb");

std::vector<TFieldDef> RegnCommreFields();
std::vector<TFieldDef> RegnCottageFields();
// Write the adverts into File (replaced); the number written.
int GenerateRegnCommre(const QString& file, quint32 seed);
int GenerateRegnCottage(const QString& file, quint32 seed);
