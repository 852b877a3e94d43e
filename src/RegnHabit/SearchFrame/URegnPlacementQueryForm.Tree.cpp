// The area tree, area paths and their captions.

#include "URegnPlacementQueryForm.h"

#include "common/UGeoUtils.h"
#include "common/UPickerUtils.h"
#include "vantrel/UVantrelXml.h"

#include <QTreeWidget>

#include <map>
#include <set>

namespace {

// Each item carries its id and advert count as data, because its text may have a count appended
// and cannot be parsed back.
constexpr int kIdRole = Qt::UserRole;
constexpr int kCountRole = Qt::UserRole + 1;

// Finds an area's name by its id. An id without a record, or a record without a name, gives an
// empty string; a layer without either field fails the assertion.
QString NameOf(const TDataLayerWrap& dlw, int id) {
  VYM_ASSERT(dlw.GetFieldIdByName(QStringLiteral("id")));
  VYM_ASSERT(dlw.GetFieldIdByName(QStringLiteral("name")));
  const std::optional<int> recId = dlw.GetRecIdByKey(QStringLiteral("id"), id);
  if (!recId) return QString();
  const std::optional<QVariant> name = dlw.GetFieldValue(*recId, QStringLiteral("name"), vkString);
  return name ? name->toString() : QString();
}

}  // namespace

// With prefix "1-", the path "1-23-456" drops the 1 and gives the names of 23 and 456.
QString RegnAreaPathCaption(const TDataLayerWrap& dlw, const QString& path, const QString& prefix) {
  QStringList ids = path.split(u'-', Qt::SkipEmptyParts);
  // The page's default list is the common start of its paths and says nothing of the area.
  const QStringList prefixIds = prefix.split(u'-', Qt::SkipEmptyParts);
  // Whole ids are compared, so prefix "1-" takes nothing off "12-3". A path equal to the prefix
  // ends up with an empty caption.
  if (!prefixIds.isEmpty() && ids.size() >= prefixIds.size() && ids.mid(0, prefixIds.size()) == prefixIds)
    ids = ids.mid(prefixIds.size());
  QStringList names;
  for (const QString& id : ids) {
    bool ok = false;
    const int value = id.toInt(&ok);
    // An id that is not a number still adds an empty name, so the other names keep their depth in
    // the caption.
    names << (ok ? NameOf(dlw, value) : QString());
  }
  return names.join(QStringLiteral(" => "));
}

// The prefix is passed empty here, so the ids of the page's default list are named as well.
QString GetRegnAreaListCaption(const TDataLayerWrap& dlw, const QString& areaList) {
  QStringList captions;
  for (const QString& path : areaList.split(u',', Qt::SkipEmptyParts))
    captions << RegnAreaPathCaption(dlw, path.trimmed(), QString());
  return captions.join(QStringLiteral("\r\n"));
}

// Fills the tree with everything below rootId. The count field comes from the page description,
// else from the definition, else it is "count"; a layer without that field is refused with a
// message naming it.
void TRegnPlacementQueryForm::BuildTree(const TDataLayerWrap& source, int rootId) {
  QString countField = PageDesc->CountField;
  if (countField.isEmpty())
    countField =
        NodeAsStr(Def, QStringLiteral("//search-frame/regn-area-count-field"), QStringLiteral("count"));
  const std::optional<int> idField = source.GetFieldIdByName(QStringLiteral("id"));
  const std::optional<int> nameField = source.GetFieldIdByName(QStringLiteral("name"));
  const std::optional<int> parentField = source.GetFieldIdByName(QStringLiteral("parent_id"));
  const std::optional<int> count = source.GetFieldIdByName(countField);
  VYM_ASSERT(idField);
  VYM_ASSERT(nameField);
  VYM_ASSERT(parentField);
  GEO_ASSERT_TEXT(count, QStringLiteral("Поле \"%1\" не найдено в regn-area").arg(countField));

  // One pass over the layer, children grouped under their parent in the layer's order: the
  // search frame's own filter is never touched.
  struct TArea {
    int Id;
    QString Name;
    int Count;
  };
  std::map<int, std::vector<TArea>> children;
  for (int index = 0; index < source.RecordCount(); ++index) {
    const std::optional<int> recId = source.RecIdByIdx(index);
    VYM_ASSERT(recId);
    // A missing value reads as 0, so a record without a parent is grouped under parent 0.
    const auto intOf = [&](int field) {
      const std::optional<QVariant> v = source.GetFieldValue(*recId, field, vkInteger);
      return v ? v->toInt() : 0;
    };
    const std::optional<QVariant> name = source.GetFieldValue(*recId, *nameField, vkString);
    children[intOf(*parentField)].push_back(
        {intOf(*idField), name ? name->toString() : QString(), intOf(*count)});
  }
  const QColor grey = GreyTextColour(this);
  std::set<int> built;  // an area that is its own ancestor is shown once
  const auto build = [&](auto& self, QTreeWidgetItem* node, int parentId) -> void {
    const auto found = children.find(parentId);
    // The parent is marked before its children are visited, which ends a cycle. With root 5, area
    // 7 under 5 and 5 under 7, the inner 5 gets an item but no children.
    if (found == children.end() || !built.insert(parentId).second) return;
    for (const TArea& area : found->second) {
      auto* item = new QTreeWidgetItem;
      item->setText(0, area.Count > 0 ? QStringLiteral("%1 (%2)").arg(area.Name).arg(area.Count) : area.Name);
      item->setData(0, kIdRole, area.Id);
      item->setData(0, kCountRole, area.Count);
      if (area.Count == 0) item->setForeground(0, grey);  // areas without adverts
      if (node)
        node->addChild(item);
      else
        TV->addTopLevelItem(item);
      self(self, item, area.Id);
    }
  };
  TV->clear();
  // The root gets no item of its own: its children become the top level, so the paths built from
  // the tree do not contain the root's id.
  build(build, nullptr, rootId);
}

// Climbs from the item to the top level, putting each id in front: 456 under 23 gives "23-456". A
// null item gives an empty string.
QString TRegnPlacementQueryForm::NodePath(const QTreeWidgetItem* node) const {
  QStringList ids;
  for (; node; node = node->parent()) ids.prepend(QString::number(node->data(0, kIdRole).toInt()));
  return ids.join(u'-');
}

// Makes the area of a stored path current in the tree. The default list's ids are cut off first,
// since the tree starts below them.
void TRegnPlacementQueryForm::SelectPath(const QString& path) {
  QStringList ids = path.split(u'-', Qt::SkipEmptyParts);
  const QStringList prefixIds = DefaultAreaList().split(u'-', Qt::SkipEmptyParts);
  if (!prefixIds.isEmpty() && ids.mid(0, prefixIds.size()) == prefixIds) ids = ids.mid(prefixIds.size());
  if (ids.isEmpty()) return;
  // The first id anywhere in the tree, each further one among the children of the one before.
  QTreeWidgetItem* found = nullptr;
  for (QTreeWidgetItemIterator it(TV); *it; ++it)
    if (QString::number((*it)->data(0, kIdRole).toInt()) == ids.front()) {
      found = *it;
      break;
    }
  // A step without a matching child sets found to null and ends the loop; the current item then
  // stays as it was.
  for (qsizetype i = 1; found && i < ids.size(); ++i) {
    QTreeWidgetItem* next = nullptr;
    for (int c = 0; c < found->childCount() && !next; ++c)
      if (QString::number(found->child(c)->data(0, kIdRole).toInt()) == ids[i]) next = found->child(c);
    found = next;
  }
  if (!found) return;
  TV->setCurrentItem(found);
  TV->scrollToItem(found);
}
