#pragma once
// What travels between the geography dictionary and the code that uses it: the count kinds, the
// items of a level and their lists, and one chosen place. Levels are numbered 1 okrug, 2 region,
// 3 area, 4 place, 5 street; -1 means a level is not set, and an area of -2 means that a place
// hangs directly under its region (places abroad).

#include "com/UComBase.h"
#include "utils/UVymError.h"

#include <QMetaType>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QAbstractItemModel;

constexpr int kGeoNotSet = -1;
constexpr int kGeoNoArea = -2;

// The six advert counts that every level carries, each a field of every level's layer.
enum TGeoDataType : std::uint8_t {
  gdtHabitApart = 0,
  gdtHabitRoom = 1,
  gdtCottage = 2,
  gdtCommre = 3,
  gdtFornHabitApart = 4,
  gdtFornHabitRoom = 5,
};
constexpr int kGeoDataTypeCount = 6;
using TGeoCounts = std::array<int, kGeoDataTypeCount>;

// "count_habit_apart", "count_habit_room", ... in TGeoDataType order.
extern const std::array<const char*, kGeoDataTypeCount> GeoCountFieldNames;
QString GeoCountFieldName(TGeoDataType kind);

// One node of a preloaded level. The dictionary's trees own their nodes: references count nothing.
class IGeoNode : public IUnknown {
 public:
  VYM_INTERFACE_ID("{960ACEFB-7E1B-4017-867F-8BFCE4A0B1D8}");
  virtual std::optional<QString> GetName() = 0;  // nullopt when the record's name cannot be read
  virtual int GetCount(TGeoDataType kind) = 0;   // 0 when it cannot be read
  virtual bool HasChildren() = 0;                // "child_exists" above 0

 protected:
  ~IGeoNode() = default;
};

// One item of a level as a listing returns it. On demand the counts and the children flag come from
// the layer; preloaded they are asked of GeoNode (the dictionary's GetItemCount and ItemHasChildren
// hide the difference).
struct TGeoItem {
  int Id = 0;
  QString Name;
  bool HasAOrder = false;
  int AOrder = 0;  // places with aorder 1 are regional centres
  int ParentId = kGeoNotSet;
  TGeoCounts Counts{};
  bool ChildExists = false;
  IGeoNode* GeoNode = nullptr;
};

// The larger aorder first when both items have one, else by name without case in Russian order.
int CompareGeoItems(const TGeoItem& a, const TGeoItem& b);

// Items in the order they were added; Search finds the first that compares equal.
class TGeoItemList {
 public:
  virtual ~TGeoItemList() = default;
  int Count() const { return int(Items.size()); }
  // Raises EVymError for an index outside 0 to Count - 1.
  const TGeoItem& GetItem(int index) const;
  void InsertItem(int index, const TGeoItem& item);
  void Clear() { Items.clear(); }
  virtual std::optional<int> Search(const TGeoItem& item) const;
  virtual int Add(const TGeoItem& item);  // the new item's index

  std::vector<TGeoItem>::const_iterator begin() const { return Items.begin(); }
  std::vector<TGeoItem>::const_iterator end() const { return Items.end(); }

 protected:
  std::vector<TGeoItem> Items;
};

// Items in ascending CompareGeoItems order; an item equal to others goes after them.
class TGeoItemSortedList : public TGeoItemList {
 public:
  std::optional<int> Search(const TGeoItem& item) const override;
  int Add(const TGeoItem& item) override;
};

// What list and combo boxes keep beside each name (as Qt::UserRole data, which owns it).
struct TGeoItemHolder {
  TGeoItem Item;
};
Q_DECLARE_METATYPE(TGeoItemHolder)

// Appends one row per item, in list order: the name, and a TGeoItemHolder as Qt::UserRole data.
// Rows already there stay.
void GeoItemListToStrings(const TGeoItemList& list, QAbstractItemModel* strings);
// The item held in a row, if the row holds one.
std::optional<TGeoItem> HeldGeoItem(const QAbstractItemModel* strings, int row);

class IBaseGeoDic;

// One chosen place: five level ids, its caption when one was given, and what the place picker
// learnt of it.
class TGeoPlacement {
 public:
  TGeoPlacement() = default;
  TGeoPlacement(int okrug, int region, int area, int place, int street);
  // The five ids of Source, without its caption, count or children flag.
  static TGeoPlacement IdsOf(const TGeoPlacement& source);

  // The number of leading set ids (an area of -2 counts as set).
  int Level() const;
  // Sets the id of the level after Level(); on a placement of level 5 an assertion.
  void SetNextLevel(int id);
  int GetId(int level) const;  // level 1 to 5, else an assertion
  void SetId(int level, int id);
  bool Equals(const TGeoPlacement& other) const;  // the five ids
  // This placement is Other or one of its ancestors; level 0 includes everything.
  bool Includes(const TGeoPlacement& other) const;

  // The given caption, else the names of every set level joined by " => " (an area of -2 has none).
  QString GetCaption(IBaseGeoDic& dic) const;
  // The given caption, else the name of one level: the place for a place or a street.
  QString GetShortCaption(IBaseGeoDic& dic) const;

  QString Caption;
  int Okrug = kGeoNotSet;
  int Region = kGeoNotSet;
  int Area = kGeoNotSet;
  int Place = kGeoNotSet;
  int Street = kGeoNotSet;
  int Count = 0;
  bool HasChildren = false;
};

// What of the dictionary needs no data layer. Lookups marked "preloaded" find nothing on demand.
class IBaseGeoDic : public IUnknown {
 public:
  VYM_INTERFACE_ID("{841EE6B2-EF88-4649-BF41-9F9365ABF6F5}");

  // The children of the deepest given level (Okrug -1: the okrugs) are added to List. False when
  // that level is not in the preloaded trees, or an exception with RaiseIfMissing.
  virtual bool FillGeoItemList(TGeoItemList& list, bool raiseIfMissing, int okrug, int region, int area,
                               int place, bool onlyWithData, TGeoDataType kind, int aorder,
                               const QString& rootLimitXml) = 0;
  virtual bool HasChildren(int okrug, int region, int area, int place) = 0;  // preloaded
  virtual bool ItemHasChildren(const TGeoItem& item) = 0;
  virtual int GetCount(TGeoDataType kind, int okrug, int region, int area, int place, int street) = 0;
  virtual int GetPlacementCount(TGeoDataType kind, const TGeoPlacement& placement) = 0;
  virtual int GetItemCount(const TGeoItem& item, TGeoDataType kind) = 0;
  virtual std::optional<QString> GetOkrugName(int okrug) = 0;  // preloaded, like the next three
  virtual std::optional<QString> GetRegionName(int okrug, int region) = 0;
  virtual std::optional<QString> GetAreaName(int okrug, int region, int area) = 0;
  virtual std::optional<QString> GetPlaceName(int okrug, int region, int area, int place) = 0;
  // The deepest given level's name, in both modes.
  virtual std::optional<QString> GetName(int okrug, int region, int area, int place, int street) = 0;

  struct TOldPlace {
    int Area = kGeoNotSet;
    int Place = kGeoNotSet;
  };
  // Preloaded: the current ids behind an old place or street code of an older advert.
  virtual std::optional<TOldPlace> FindPlaceByOldId(int okrug, int region, int oldId) = 0;
  virtual std::optional<int> FindStreetByOldId(int okrug, int region, int area, int place, int oldId) = 0;

  // The names of the children with TGeoItemHolder data, appended to Strings.
  virtual void FillStringList(QAbstractItemModel* strings, bool raiseIfMissing, int okrug, int region,
                              int area, int place, const QString& limitXml) = 0;
  virtual void LoadAll() = 0;  // preload every level

 protected:
  ~IBaseGeoDic() = default;
};

// An assertion with a text of its own, naming the unit and line of the caller.
#define GEO_ASSERT_TEXT(cond, text)                                                      \
  do {                                                                                   \
    if (!(cond)) throw EAssertionFailed(UnitFromSourcePath(__FILE__), __LINE__, (text)); \
  } while (false)
