/*
 * Builds one fixed geography in memory from the nested sample lists and writes it into eight table
 * files. A builder flattens the lists into a vector per level, where the item with id n sits at
 * index n - 1, and children point to their ancestors by id. Advert counts come from a hash of
 * level and id, and totals are then summed from the streets upwards. The result is built once and
 * shared by all callers; the writer turns each vector into a fresh table and checks that every
 * record gets the id its children already refer to.
 */
#include "UGeoSample.h"

#include "USampleTables.h"

#include "UGeoSampleLists.h"
#include "datalayer/UTableFile.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QFile>

#include <cstdint>

namespace {

// The file names are shared by the writer and the presence check, so a renamed table is looked for
// under its new name.
const QString kOkrugs = QStringLiteral("geo_okrug.zeb");
const QString kRegions = QStringLiteral("geo_region.zeb");
const QString kAreas = QStringLiteral("geo_area.zeb");
const QString kPlaces = QStringLiteral("geo_place.zeb");
const QString kStreets = QStringLiteral("geo_street.zeb");
const QString kRegnAreas = QStringLiteral("regn_area.zeb");
const QString kKlgdRgns = QStringLiteral("klgd_rgn.zeb");
const QString kKlgdStreets = QStringLiteral("klgd_street.zeb");

// The position in this list is the index into TGeoSampleCounts: the first four belong to items at
// home, the last two to items abroad. Reordering it would put the numbers under the wrong columns.
const char* const kCountFields[6] = {"count_habit_apart", "count_habit_room",       "count_cottage",
                                     "count_commre",      "count_forn_habit_apart", "count_forn_habit_room"};

// A fixed mix of the item's level and id: the same counts on every machine.
int Roll(std::uint32_t level, std::uint32_t id, std::uint32_t kind, int max) {
  // Unsigned arithmetic wraps by definition, so the mix gives the same bits everywhere. The level
  // takes part so that place 7 and street 7 are hashed from different input.
  std::uint32_t x = level * 0x9E3779B1u ^ id * 0x85EBCA77u ^ kind * 0xC2B2AE3Du;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  // The remainder is taken of max + 1, so max itself can come out: with max 9 the result lies in 0
  // to 9.
  return int(x % std::uint32_t(max + 1));
}

// Adverts per count step: the sample geography is small, the regional markets should still hold
// thousands of adverts.
constexpr int kAdvertsPerStep = 8;

// Some items have no adverts of a kind at all, so that the pickers show them grey.
TGeoSampleCounts OwnCounts(int level, int id, bool abroad, int max) {
  TGeoSampleCounts counts{};
  for (int kind = 0; kind < 6; ++kind) {
    // An item gets either the home kinds 0 to 3 or the abroad kinds 4 and 5; the other counts stay
    // zero.
    if ((kind >= 4) != abroad) continue;
    // Taking off a third of max and cutting at zero is what makes the empty kinds. With max 9,
    // rolls 0 to 3 give 0 and a roll of 7 gives (7 - 3) * 8 = 32 adverts; the highest possible
    // count is 48.
    counts[std::size_t(kind)] =
        kAdvertsPerStep *
        std::max(0, Roll(std::uint32_t(level), std::uint32_t(id), std::uint32_t(kind), max) - max / 3);
  }
  return counts;
}

void Add(TGeoSampleCounts& to, const TGeoSampleCounts& counts) {
  for (std::size_t k = 0; k < to.size(); ++k) to[k] += counts[k];
}

class TBuilder {
 public:
  TGeoSample Sample;

  // The order matters. Okrugs come first because the regions index into them, and home regions
  // come before the countries because their ids must equal their codes. Summing starts only when
  // every vector is complete.
  void Build() {
    for (const char* name : kSampleOkrugs) NewItem(Sample.Okrugs, QString::fromUtf8(name));
    for (const TSampleRegionDef& region : SampleRegions()) HomeRegion(region);
    for (const TSampleCountryDef& country : SampleCountries()) Country(country);
    Kaliningrad();
    // Totals from the bottom up: streets, places, areas, regions, okrugs.
    for (TGeoSampleItem& s : Sample.Streets) s.Counts = s.Own;
    for (TGeoSampleItem& p : Sample.Places) p.Counts = p.Own;
    // Streets go into their places before the places are passed on, otherwise the street adverts
    // would be missing from every level above.
    for (const TGeoSampleItem& s : Sample.Streets)
      Add(Sample.Places[std::size_t(s.Place - 1)].Counts, s.Counts);
    for (TGeoSampleItem& r : Sample.Regions) r.Counts = r.Own;
    // Each place is added to one parent only, its area or, for the negative area of a place
    // abroad, its region directly. Areas have no own counts, so their totals start from zero.
    for (const TGeoSampleItem& p : Sample.Places) {
      if (p.Area > 0)
        Add(Sample.Areas[std::size_t(p.Area - 1)].Counts, p.Counts);
      else
        Add(Sample.Regions[std::size_t(p.Region - 1)].Counts, p.Counts);
    }
    // By now the regions may already hold own counts and places abroad; the areas are added on top
    // of these.
    for (const TGeoSampleItem& a : Sample.Areas)
      Add(Sample.Regions[std::size_t(a.Region - 1)].Counts, a.Counts);
    for (const TGeoSampleItem& r : Sample.Regions)
      Add(Sample.Okrugs[std::size_t(r.Okrug - 1)].Counts, r.Counts);
    RegnAreas();
  }

 private:
  // The returned reference points into the vector and is valid only until the next item is added
  // to the same level. Callers may add to lower levels while holding it, since those are other
  // vectors.
  static TGeoSampleItem& NewItem(std::vector<TGeoSampleItem>& level, const QString& name) {
    TGeoSampleItem item;
    item.Id = int(level.size()) + 1;
    item.Name = name;
    level.push_back(item);
    return level.back();
  }

  void HomeRegion(const TSampleRegionDef& def) {
    TGeoSampleItem& region = NewItem(Sample.Regions, QString::fromUtf8(def.Name));
    // The id is just the position in the list, while areas and places are linked by the code. A
    // gap or a swap in the list would attach them to another region, so it stops the build here.
    if (region.Id != def.Code) throw EVymError(QStringLiteral("Коды регионов образца идут не по порядку"));
    region.Okrug = def.Okrug;
    region.ChildExists = !def.Areas.empty();
    // A region without areas in the sample still has its adverts.
    if (def.Areas.empty()) region.Own = OwnCounts(2, region.Id, false, 9);
    Sample.Okrugs[std::size_t(def.Okrug - 1)].ChildExists = true;
    for (const TSampleAreaDef& areaDef : def.Areas) {
      TGeoSampleItem& area = NewItem(Sample.Areas, QString::fromUtf8(areaDef.Name));
      area.Okrug = def.Okrug;
      area.Region = def.Code;
      area.AOrder = areaDef.AOrder;
      area.ChildExists = !areaDef.Places.empty();
      const int areaId = area.Id;
      for (const TSamplePlaceDef& place : areaDef.Places) Place(place, def.Okrug, def.Code, areaId, 140);
    }
  }

  // A country takes a place at the okrug level, after the eight federal districts, so the first
  // one gets okrug id 9. Its regions likewise continue the numbering of the home regions.
  void Country(const TSampleCountryDef& def) {
    TGeoSampleItem& okrug = NewItem(Sample.Okrugs, QString::fromUtf8(def.Name));
    okrug.CountryId = def.CountryId;
    okrug.ChildExists = !def.Regions.empty();
    const int okrugId = okrug.Id;
    for (const TSampleForeignRegionDef& regionDef : def.Regions) {
      TGeoSampleItem& region = NewItem(Sample.Regions, QString::fromUtf8(regionDef.Name));
      region.CountryId = def.CountryId;
      region.Okrug = okrugId;
      region.ChildExists = !regionDef.Places.empty();
      const int regionId = region.Id;
      for (const TSamplePlaceDef& place : regionDef.Places)
        Place(place, okrugId, regionId, -2, def.CountryId);
    }
  }

  // Serves both home and abroad: country 140 means home and selects which kinds of count the place
  // and its streets receive. Streets copy all ancestors, so a street row can be found by any level
  // without a join.
  void Place(const TSamplePlaceDef& def, int okrug, int region, int area, int country) {
    TGeoSampleItem& place = NewItem(Sample.Places, QString::fromUtf8(def.Name));
    place.CountryId = country;
    place.Okrug = okrug;
    place.Region = region;
    place.Area = area;
    place.AOrder = def.AOrder;
    place.OldId = def.OldId;
    place.ChildExists = !def.Streets.empty();
    const bool abroad = country != 140;
    place.Own = OwnCounts(4, place.Id, abroad, 7);
    const int placeId = place.Id;
    for (const TSampleStreetDef& streetDef : def.Streets) {
      TGeoSampleItem& street = NewItem(Sample.Streets, QString::fromUtf8(streetDef.Name));
      street.CountryId = country;
      street.Okrug = okrug;
      street.Region = region;
      street.Area = area;
      street.Place = placeId;
      street.OldId = streetDef.OldId;
      street.Own = OwnCounts(5, street.Id, abroad, 6);
    }
  }

  // Street ids run on across the districts rather than restarting in each; the district is known
  // only by the last field, which is 0 for a district itself.
  void Kaliningrad() {
    for (const TSampleKlgdDistrictDef& district : SampleKlgdDistricts()) {
      const int rgnId = int(Sample.KlgdRgns.size()) + 1;
      Sample.KlgdRgns.push_back({rgnId, QString::fromUtf8(district.Name), 0});
      for (const char* street : district.Streets)
        Sample.KlgdStreets.push_back({int(Sample.KlgdStreets.size()) + 1, QString::fromUtf8(street), rgnId});
    }
  }

  // The new-building area tree: a root, then the regions with areas, their areas and their places.
  void RegnAreas() {
    auto& tree = Sample.RegnAreas;
    tree.push_back({1, QStringLiteral("Регионы России"), 0, 0});
    const auto add = [&](const QString& name, int parent, int count) {
      const int id = int(tree.size()) + 1;
      tree.push_back({id, name, parent, count});
      // Each new count is added to every ancestor up to the root, whose parent 0 ends the climb. A
      // place with 16 adverts raises its area, its region and the root by 16 each.
      for (int up = parent; up > 0; up = tree[std::size_t(up - 1)].ParentId)
        tree[std::size_t(up - 1)].Count += count;
      return id;
    };
    for (const TGeoSampleItem& region : Sample.Regions) {
      // Regions abroad and home regions without areas would be bare nodes, so they are left out of
      // the tree.
      if (region.CountryId != 140 || !region.ChildExists) continue;
      const int regionNode = add(region.Name, 1, 0);
      for (const TGeoSampleItem& area : Sample.Areas) {
        if (area.Region != region.Id) continue;
        const int areaNode = add(area.Name, regionNode, 0);
        // Level 6 is used by no geography level, so these counts are rolled apart from the place's
        // own adverts. Rolls 0 to 3 of 8 give zero, and the most is 5 * 8 = 40.
        for (const TGeoSampleItem& place : Sample.Places)
          if (place.Area == area.Id)
            add(place.Name, areaNode,
                kAdvertsPerStep * std::max(0, Roll(6, std::uint32_t(place.Id), 0, 8) - 3));
      }
    }
  }
};

TFieldDef Int(const char* name) {
  return {QString::fromLatin1(name), TFieldType::Int, {}, false};
}

TFieldDef Text(const char* name) {
  return {QString::fromLatin1(name), TFieldType::Text, {}, false};
}

// Rows in id order: a fresh table numbers its records from 1, and the ids are those numbers.
template <class TRow, class F>
void Fill(TTableFile& table, const std::vector<TRow>& rows, F&& values) {
  table.BeginBatch();
  try {
    for (const TRow& row : rows) {
      TFieldChanges changes;
      // Every name in the values must be a column of the table, as the found index is dereferenced
      // directly.
      for (const auto& [name, value] : values(row))
        changes.emplace_back(*table.FieldIndex(QString::fromLatin1(name)), value);
      const int id = table.Post(-2, changes);
      // Parent columns hold ids fixed before writing, so a record under another number would break
      // the links of its children.
      if (id != row.Id)
        throw EVymError(QStringLiteral("Таблица \"%1\": запись %2 получила номер %3")
                            .arg(table.FileName())
                            .arg(row.Id)
                            .arg(id));
    }
    table.EndBatch(true);
  } catch (...) {
    table.EndBatch(false);
    throw;
  }
}

using TValues = std::vector<std::pair<const char*, std::optional<QVariant>>>;

// Depth runs from 1 for okrugs to 5 for streets, and a level has depth - 1 ancestor columns.
// Areas, at depth 3, get okrug_id, region_id and aorder, but no old_id. WriteLevel repeats the
// same conditions and has to change together with this.
std::vector<TFieldDef> LevelFields(int depth) {
  std::vector<TFieldDef> fields{Text("name"), Int("country_id"), Int("child_exists")};
  const char* const ancestors[] = {"okrug_id", "region_id", "area_id", "place_id"};
  for (int d = 1; d < depth; ++d) fields.push_back(Int(ancestors[d - 1]));
  if (depth >= 3) fields.push_back(Int("aorder"));
  if (depth >= 4) fields.push_back(Int("old_id"));
  for (const char* count : kCountFields) fields.push_back(Int(count));
  return fields;
}

void WriteLevel(const QString& file, int depth, const std::vector<TGeoSampleItem>& items) {
  Fill(*FreshTable(file, LevelFields(depth)), items, [depth](const TGeoSampleItem& item) {
    TValues values{
        {"name", item.Name}, {"country_id", item.CountryId}, {"child_exists", item.ChildExists ? 1 : 0}};
    const int ancestors[] = {item.Okrug, item.Region, item.Area, item.Place};
    const char* const names[] = {"okrug_id", "region_id", "area_id", "place_id"};
    for (int d = 1; d < depth; ++d) values.emplace_back(names[d - 1], ancestors[d - 1]);
    if (depth >= 3) values.emplace_back("aorder", item.AOrder);
    // A street without an old code has none; a place's 0 says the same.
    if (depth >= 4)
      values.emplace_back("old_id", item.OldId < 0 ? std::optional<QVariant>() : QVariant(item.OldId));
    // The totals are written, not the own counts.
    for (std::size_t k = 0; k < 6; ++k) values.emplace_back(kCountFields[k], item.Counts[k]);
    return values;
  });
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. If the
// build throws, nothing is kept and the next call tries again.
const TGeoSample& SampleGeography() {
  static const TGeoSample sample = [] {
    TBuilder builder;
    builder.Build();
    return builder.Sample;
  }();
  return sample;
}

QStringList SampleGeographyFiles() {
  return {kOkrugs, kRegions, kAreas, kPlaces, kStreets, kRegnAreas, kKlgdRgns, kKlgdStreets};
}

// The tables are written one after another, and an exception from one of them leaves the rest
// unwritten.
void WriteSampleGeography(const QString& dataFolder) {
  const QString data = NormalDir(dataFolder);
  ForceDirectories(data);
  const TGeoSample& sample = SampleGeography();
  WriteLevel(data + kOkrugs, 1, sample.Okrugs);
  WriteLevel(data + kRegions, 2, sample.Regions);
  WriteLevel(data + kAreas, 3, sample.Areas);
  WriteLevel(data + kPlaces, 4, sample.Places);
  WriteLevel(data + kStreets, 5, sample.Streets);
  Fill(*FreshTable(data + kRegnAreas, {Text("name"), Int("parent_id"), Int("count")}), sample.RegnAreas,
       [](const TGeoSampleArea& a) {
         return TValues{{"name", a.Name}, {"parent_id", a.ParentId}, {"count", a.Count}};
       });
  Fill(*FreshTable(data + kKlgdRgns, {Text("name")}), sample.KlgdRgns, [](const TGeoSampleKlgd& d) {
    return TValues{{"name", d.Name}};
  });
  Fill(*FreshTable(data + kKlgdStreets, {Text("name"), Int("rgn_id")}), sample.KlgdStreets,
       [](const TGeoSampleKlgd& s) {
         return TValues{{"name", s.Name}, {"rgn_id", s.RgnId}};
       });
}

// Looks only at whether the files exist, not at what they hold; one missing file is enough for
// false.
bool SampleGeographyPresent(const QString& dataFolder) {
  for (const QString& file : SampleGeographyFiles())
    if (!QFile::exists(NormalDir(dataFolder) + file)) return false;
  return true;
}
