// Currency rates from the currency layer, and the words after a count of paid adverts.
#include "TestSupport.h"

#include "common/VymDataLayer/UPrcUtils.h"

#include "datalayer/UDataLayerFactory.h"
#include "utils/UVymError.h"

#include <gtest/gtest.h>

namespace {
// Looks up currency rates in a layer built from in-memory XML and checks the Russian noun form
// chosen for a count. Both parts call plain functions, and the layer under the first test is the
// only state involved.
TEST(PrcUtils, RatesAreFoundWhateverTheLayersFilter) {
  const TXmlDocument def = TXmlDocument::Parse(QStringLiteral(
      "<data-layer class='DL.DataLayer'><table class='DL.XMLTable'><fields><field name='cbr_code'/>"
      "<field name='rate' type='int'/></fields><records><record cbr_code='USD' rate='925000'/>"
      "<record cbr_code='EUR' rate='1001234'/><record cbr_code='GBP'/></records></table></data-layer>"));
  const TComPtr<IDataLayer> rates = CreateDataLayer(def.DocumentElement());
  // The limit leaves just GBP visible, so finding USD and EUR below shows that the lookup does not
  // depend on the layer's filter.
  rates->SetLimXmlEx(QStringLiteral("<lim><limit class='DL.StrLimit' field='cbr_code' eq='GBP'/></lim>"),
                     lfQuiet);
  EXPECT_EQ(GetCurrencyRate(rates.Get(), QStringLiteral("USD")), 925000);
  EXPECT_EQ(GetCurrencyRate(rates.Get(), QStringLiteral("EUR")), 1001234);
  EXPECT_THROW(GetCurrencyRate(rates.Get(), QStringLiteral("JPY")), EAssertionFailed);
  // The record exists but has no rate. That raises just as an unknown code does, so a caller
  // doesn't go on with zero.
  EXPECT_THROW(GetCurrencyRate(rates.Get(), QStringLiteral("GBP")), EAssertionFailed);
}

TEST(PrcUtils, PaidAdvertsNoun) {
  // The last two digits decide first: 11 to 14 take the genitive plural. Otherwise the last digit
  // chooses, so 112 gives "объявлений" while 122 gives "объявления", and 0 falls in with 5.
  const std::pair<int, const char*> cases[] = {
      {1, "платное объявление"},   {2, "платных объявления"},   {4, "платных объявления"},
      {5, "платных объявлений"},   {11, "платных объявлений"},  {14, "платных объявлений"},
      {21, "платное объявление"},  {111, "платных объявлений"}, {112, "платных объявлений"},
      {122, "платных объявления"}, {0, "платных объявлений"}};
  for (const auto& [n, noun] : cases) EXPECT_EQ(PaidAdvertsNoun(n), QString::fromUtf8(noun)) << n;
}
}  // namespace
