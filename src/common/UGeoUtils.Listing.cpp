// Listings through the levels' layers, and what does not depend on the mode.

#include "UGeoDic.h"

#include <QStringList>

namespace {

QString IntLimit(const QString& field, int value) {
  return QStringLiteral("<limit class=\"DL.IntLimit\" field=\"%1\" eq=\"%2\" not-null-meets=\"1\"/>")
      .arg(field)
      .arg(value);
}

// One condition as it is; more than one each after two blanks.
QString JoinConditions(const QStringList& conditions) {
  if (conditions.size() == 1) return conditions.front();
  QString text;
  for (const QString& condition : conditions) text += QStringLiteral("  ") + condition;
  return text;
}

int ReadInt(IDataLayer& dl, int recId, int field) {
  const std::optional<QVariant> value = dl.GetFieldValue(recId, field, vkInteger);
  VYM_ASSERT(value);
  return value->toInt();
}

}  // namespace

void TGeoDic::FillGeoItemListByDesc(TDLDesc& desc, TGeoItemList* list, const QString& limitXml,
                                    bool onlyWithData, TGeoDataType kind, int aorder) {
  VYM_ASSERT(desc.DL);
  QString lim = limitXml;
  if (onlyWithData)
    lim += QStringLiteral("<limit class=\"DL.IntLimit\" field=\"%1\" min=\"1\" not-null-meets=\"1\"/>")
               .arg(GeoCountFieldName(kind));
  if (aorder != kGeoNotSet)
    lim += QStringLiteral("<limit class=\"DL.IntLimit\" field=\"aorder\" eq=\"%1\" not-null-meets=\"1\"/>")
               .arg(aorder);
  lim = QStringLiteral("<lim>") + lim + QStringLiteral("</lim>");
  IDataLayer& dl = *desc.DL.Get();
  // Compared with the layer's own lim, not only the cached one: copies of a descriptor list
  // through the same layer.
  if (lim != dl.GetLimXML()) dl.SetLimXmlEx(lim, lfNotify);
  desc.LimXml = lim;
  if (!list) return;
  const int count = dl.RecordCount();
  for (int index = 0; index < count; ++index) {
    const std::optional<int> recId = dl.RecIdByIdx(index);
    VYM_ASSERT(recId);
    TGeoItem item;
    item.Id = ReadInt(dl, *recId, desc.IdField);
    const std::optional<QVariant> name = dl.GetFieldValue(*recId, desc.NameField, vkString);
    VYM_ASSERT(name);
    item.Name = name->toString();
    item.ParentId = desc.ParentField >= 0 ? ReadInt(dl, *recId, desc.ParentField) : kGeoNotSet;
    item.HasAOrder = desc.AOrderField >= 0;
    item.AOrder = item.HasAOrder ? ReadInt(dl, *recId, desc.AOrderField) : 0;
    item.ChildExists = desc.ChildExistsField >= 0 && ReadInt(dl, *recId, desc.ChildExistsField) != 0;
    for (int k = 0; k < kGeoDataTypeCount; ++k) {
      const std::optional<QVariant> value =
          dl.GetFieldValue(*recId, desc.CountFields[std::size_t(k)], vkInteger);
      item.Counts[std::size_t(k)] = value ? value->toInt() : 0;
    }
    list->Add(item);
  }
}

bool TGeoDic::FillGeoItemList(TGeoItemList& list, bool raiseIfMissing, int okrug, int region, int area,
                              int place, bool onlyWithData, TGeoDataType kind, int aorder,
                              const QString& rootLimitXml) {
  // The children of the deepest given level, and the ancestor conditions that select them.
  int childDepth = 1;
  QStringList conditions;
  const auto condition = [&](const char* field, int id) {
    conditions << IntLimit(QString::fromLatin1(field), id);
  };
  if (okrug == kGeoNotSet) {
    childDepth = 1;
  } else if (region == kGeoNotSet) {
    childDepth = 2;
    condition("okrug_id", okrug);
  } else if (area == kGeoNotSet && place == kGeoNotSet) {
    childDepth = 3;
    condition("okrug_id", okrug);
    condition("region_id", region);
  } else if (place == kGeoNotSet) {
    childDepth = 4;
    condition("okrug_id", okrug);
    condition("region_id", region);
    condition("area_id", area);
  } else if (area == kGeoNotSet) {
    // The places of a region, whatever their area: the case of places abroad.
    GEO_ASSERT_TEXT(
        IsOnDemand,
        QStringLiteral("TGeoDic.FillGeoItemList: места области без района не загружаются заранее"));
    childDepth = 4;
    condition("region_id", region);
  } else {
    childDepth = 5;
    condition("okrug_id", okrug);
    condition("region_id", region);
    if (area >= 0) condition("area_id", area);
    condition("place_id", place);
  }

  if (!IsOnDemand)
    return PreloadedList(list, raiseIfMissing, childDepth - 1, {okrug, region, area, place, kGeoNotSet});
  TDLDesc& desc = Opened(LevelOfDepth(childDepth));
  const QString lim = childDepth == 1 ? rootLimitXml : JoinConditions(conditions);
  FillGeoItemListByDesc(desc, &list, lim, onlyWithData, kind, aorder);
  return true;
}

void TGeoDic::FillStringList(QAbstractItemModel* strings, bool raiseIfMissing, int okrug, int region,
                             int area, int place, const QString& limitXml) {
  WithErrorContext(QStringLiteral("TGeoDic.FillStringList"), [&] {
    TGeoItemList list;
    const TGeoRequest request(Receiver);
    FillGeoItemList(list, raiseIfMissing, okrug, region, area, place, false, gdtHabitApart, kGeoNotSet,
                    limitXml);
    GeoItemListToStrings(list, strings);
  });
}

std::optional<QString> TGeoDic::NameOnDemand(int depth, int id) {
  TDLDesc& desc = Opened(LevelOfDepth(depth));
  IDataLayer& dl = *desc.DL.Get();
  const std::optional<int> recId = dl.RecIdByKey(desc.IdField, id);
  if (!recId) return std::nullopt;
  const std::optional<QVariant> name = dl.GetFieldValue(*recId, desc.NameField, vkString);
  if (!name) return std::nullopt;
  return name->toString();
}

std::optional<QString> TGeoDic::GetName(int okrug, int region, int area, int place, int street) {
  const int depth = GivenGeoDepth(okrug, region, area, place, street);
  const std::array<int, 5> ids = {okrug, region, area, place, street};
  if (IsOnDemand) return NameOnDemand(depth, ids[std::size_t(depth - 1)]);
  const TFound found = Lookup(depth, ids);
  return found.Node ? found.Node->GetName() : std::nullopt;
}

bool TGeoDic::ItemHasChildren(const TGeoItem& item) {
  if (IsOnDemand) return item.ChildExists;
  return item.GeoNode && item.GeoNode->HasChildren();
}

int TGeoDic::GetItemCount(const TGeoItem& item, TGeoDataType kind) {
  if (kind >= kGeoDataTypeCount) return 0;
  if (IsOnDemand) return item.Counts[kind];
  return item.GeoNode ? item.GeoNode->GetCount(kind) : 0;
}

int TGeoDic::GetPlacementCount(TGeoDataType kind, const TGeoPlacement& placement) {
  return GetCount(kind, placement.Okrug, placement.Region, placement.Area, placement.Place, placement.Street);
}
