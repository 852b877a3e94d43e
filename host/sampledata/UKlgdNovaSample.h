#pragma once
// Kaliningrad flats (one table with prices, one whose adverts name none) over the Kaliningrad
// districts and streets of the sample geography, and regional new buildings over its area tree: as
// many at each place of the tree as the tree's count says.

#include <QString>
#include <QStringList>

#include <functional>

// Heating kinds of the Kaliningrad adverts ("heat_id"), numbered from 1.
const QStringList& KlgdHeatKinds();
// The choices of a new building's finishing, each numbered from 1: "bldtp", "decor", "wall",
// "floor", "window", "door", "stove", "wc".
const QStringList& RegnNovaChoices(const char* field);

// Writes klgd_habit.zeb (Count adverts), klgd_habit_noprc.zeb (NoPrcCount) and regn_nova.zeb into Data.
void GenerateKlgdNovaSampleData(const QString& data, int count, int noPrcCount, quint32 seed,
                                const std::function<void(int done, int total)>& progress = {});
bool KlgdNovaSampleDataPresent(const QString& data);
