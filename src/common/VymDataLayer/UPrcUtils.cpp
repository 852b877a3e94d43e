#include "UPrcUtils.h"

#include "datalayer/IDataLayer.h"
#include "utils/UVymError.h"

int GetCurrencyRate(IDataLayer* layer, const QString& code) {
  VYM_ASSERT(layer);
  // The lookup goes over all records of the layer, whatever its filter left.
  const std::optional<int> record = layer->RecIdByKey(layer->FieldIdByName(QStringLiteral("cbr_code")), code);
  VYM_ASSERT(record.has_value());
  const std::optional<QVariant> rate =
      layer->GetFieldValue(*record, layer->FieldIdByName(QStringLiteral("rate")), vkInteger);
  VYM_ASSERT(rate.has_value());
  return rate->toInt();
}

QString PaidAdvertsNoun(int n) {
  // By the last two digits: 111 reads as 11.
  if (n % 100 >= 11 && n % 100 <= 14) return QStringLiteral("платных объявлений");
  switch (n % 10) {
    case 1:
      return QStringLiteral("платное объявление");
    case 2:
    case 3:
    case 4:
      return QStringLiteral("платных объявления");
    default:
      return QStringLiteral("платных объявлений");
  }
}
