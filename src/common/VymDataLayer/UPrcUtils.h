#pragma once
// Currency rates of the currency layer: records with "cbr_code" and "rate" (roubles × 10000).

#include <QString>

class IDataLayer;

// The rate of the currency Code; asserts that the layer has it and that it carries a rate.
int GetCurrencyRate(IDataLayer* layer, const QString& code);
// The words that follow a count of paid adverts.
QString PaidAdvertsNoun(int n);
