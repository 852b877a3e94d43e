#pragma once
// Real places of Moscow and its region for the sample adverts: administrative okrugs with their metro
// stations and streets, towns of the region with their streets, the highways out of the city with
// the towns along them, and what a square metre costs.

#include <QString>
#include <QStringList>

#include <vector>

struct TSampleOkrug {
  QString Name, Short;
  int PricePerMetre;  // roubles, a typical flat of the okrug
  QStringList Metro;
  QStringList Streets;
};

const std::vector<TSampleOkrug>& MoscowOkrugs();

struct TSampleTown {
  QString Name;
  int PricePerMetre;
  QStringList Streets;
};

const std::vector<TSampleTown>& MoscowRegionTowns();

struct TSampleRoad {
  QString Name;
  QStringList Towns;  // names of MoscowRegionTowns, from the city outwards
};

const std::vector<TSampleRoad>& MoscowRegionRoads();
