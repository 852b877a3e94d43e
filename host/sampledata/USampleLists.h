#pragma once
// Real places of Moscow for the sample adverts: administrative okrugs with their metro stations and
// streets, and what a square metre costs there.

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
