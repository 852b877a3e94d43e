#pragma once
// Sample Moscow new buildings: residential complexes over the Moscow dictionaries, and the apartments
// on sale in them. An apartment names its complex by "msk_nova_bld_id" and carries the complex's
// place, project, term and parking, so that one order filters both tables.

#include "datalayer/UTable.h"

#include <QString>

#include <vector>

inline const QString kMoscowNovaFile = QStringLiteral("msk_nova.zeb");
inline const QString kMoscowNovaApartFile = QStringLiteral("msk_nova_apart.zeb");

std::vector<TFieldDef> MoscowNovaFields();
std::vector<TFieldDef> MoscowNovaApartFields();
// Writes both tables into the folder Data (replaced): Complexes complexes and Apartments apartments;
// UsdRate is the currency table's (roubles times 10000).
void GenerateMoscowNova(const QString& data, int complexes, int apartments, quint32 seed, int usdRate);
bool MoscowNovaPresent(const QString& data);
