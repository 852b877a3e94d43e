#pragma once
// Sample mortgage programmes of banks and sample wanted adverts, each in a table of its own.

#include <QString>
#include <QStringList>

#include <vector>

inline const QString kIpotekaFile = QStringLiteral("ipoteka.zeb");
inline const QString kDemandFile = QStringLiteral("demand.zeb");

struct TSampleBank {
  QString Name;
  QString Address;
  QString Site;  // empty: the bank gives no site, calculator or documents
  bool Calculator;
};

// The banks in id order; the search table lists them the same way.
const std::vector<TSampleBank>& SampleBanks();
// The kinds of credit in id order (from 1); ids 3 and 4 are the country property.
const QStringList& SampleCreditKinds();

// Count programmes into Data's ipoteka table (replaced); rates in hundredths of a percent, sums in
// thousands of dollars.
int GenerateIpotekaSample(const QString& data, int count, quint32 seed);
// Count wanted adverts into Data's demand table (replaced); rates are the currency table's.
int GenerateDemandSample(const QString& data, int count, quint32 seed, int usdRate, int eurRate);
bool IpotekaSamplePresent(const QString& data);
