#pragma once
// The sample adverts of a new user's base: Moscow flats and rooms of his own, in the fields the
// editors and the own-adverts page keep (areas in tenths of a square metre).

#include "datalayer/UTableFile.h"

#include <QString>

#include <vector>

std::vector<TFieldDef> OwnAdvertFields();
// A new table file of Count live adverts, none marked; a few are incomplete, as a user's are.
void GenerateOwnAdverts(const QString& file, int count, quint32 seed);

// The user's own country houses for sale in Moscow or St Petersburg (which has no highway and keeps
// its area kind), prices in units.
std::vector<TFieldDef> OwnCottageFields(bool spb);
void GenerateOwnCottages(const QString& file, int count, quint32 seed, bool spb);
// The user's commercial adverts of one city: sale and let, city and region (area_id AreaBase + 0 or
// + 1: Moscow 1, St Petersburg 5), areas in tenths of a square metre, prices in whole units.
void GenerateOwnCommreAdverts(const QString& file, int count, int areaBase, quint32 seed);

// The user's Moscow new-building flats, Moscow lets (a month's rent), St Petersburg flats and rooms,
// and flats in the regions (the address over the sample geography): a few of each for a new user.
// City adverts name a station and a street of the editors' lists, region ones a town and a typed
// street.
void GenerateOwnNovaAdverts(const QString& file, int count, quint32 seed);
void GenerateOwnRentals(const QString& file, int count, quint32 seed);
void GenerateOwnSpbFlats(const QString& file, int count, quint32 seed);
void GenerateOwnRegnFlats(const QString& file, int count, quint32 seed);
