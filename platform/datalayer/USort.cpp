/*
 * Sorts row numbers by several keys without comparing rows. CompileSort turns the XML into checked
 * keys; SortRows then takes them from last to first, has MakeKeys turn the column into 32-bit
 * numbers, packs each with a missing flag and the row's position into 64 bits, and lets RadixSort
 * order them. Each pass starts from the order the previous one left, so the first key in the XML
 * decides and later ones settle its ties.
 */
#include "USort.h"

#include "utils/UVymError.h"
#include "xml/UXmlDom.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <bit>
#include <numeric>

namespace {

// Only "1" and "true" count as set, in any letter case and with blanks around them ignored.
bool Flag(const TXmlNode& node, const QString& name) {
  const QString v = node.Attr(name).trimmed().toLower();
  return v == u"1" || v == u"true";
}

// Order of each pool entry of a text column, in Russian order.
std::vector<std::uint32_t> TextRanks(const TColumn& col, bool caseSensitive) {
  // Entry 0 of the pool stands for a missing value, so it must exist and takes no part in the
  // sorting.
  const auto& pool = col.Pool();
  QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
  collator.setCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
  // Digits compare as characters, so "10" comes before "9".
  collator.setNumericMode(false);
  std::vector<QCollatorSortKey> keys;
  keys.reserve(pool.size());
  // Sort keys are built once per pool entry, which makes the many comparisons below cheap.
  for (const QString& s : pool) keys.push_back(collator.sortKey(s));
  std::vector<std::uint32_t> order(pool.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin() + 1, order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return keys[a].compare(keys[b]) < 0; });
  std::vector<std::uint32_t> rank(pool.size(), 0);
  std::uint32_t r = 0;
  for (std::size_t i = 1; i < order.size(); ++i) {
    // Texts that collate alike share a rank, so a later key or the old order can decide between
    // them. Ignoring case, entries "b", "A", "a" get ranks 1, 0, 0.
    if (i > 1 && keys[order[i]].compare(keys[order[i - 1]]) != 0) ++r;
    rank[order[i]] = r;
  }
  return rank;
}

// Each row's key as an unsigned number whose order is the wanted one; missing values get Null.
struct TKeys {
  std::vector<std::uint32_t> Key;
  std::vector<std::uint8_t> Null;
};

// Chooses the method by the column's type, not by the comparison class in the XML. A missing value
// gets the Null flag and key 0; with NilToNull a missing number is sorted as 0 instead.
TKeys MakeKeys(const TSortKey& k, const TColumn& col, const std::vector<std::int32_t>& rows) {
  TKeys out;
  const std::size_t n = rows.size();
  out.Key.resize(n);
  out.Null.resize(n);
  switch (col.Type()) {
    case TFieldType::Int: {
      const std::int32_t* v = col.IntData();
      for (std::size_t i = 0; i < n; ++i) {
        std::int32_t x = v[rows[i]];
        if (x == kNullInt) {
          if (!k.NilToNull) {
            out.Null[i] = 1;
            continue;
          }
          x = 0;
        }
        // Flipping the sign bit makes unsigned order match signed order: -1 becomes 0x7FFFFFFF, 0
        // becomes 0x80000000 and 1 becomes 0x80000001.
        out.Key[i] = std::uint32_t(x) ^ 0x80000000u;
      }
      break;
    }
    case TFieldType::Float: {
      const double* v = col.FloatData();
      // A double does not fit into 32 bits, so its key is its place among the distinct values:
      // 2.5, -1, 2.5 give 1, 0, 1.
      std::vector<double> distinct;
      distinct.reserve(n);
      for (std::size_t i = 0; i < n; ++i) {
        const double x = v[rows[i]];
        if (!IsNullFloat(x)) distinct.push_back(x);
      }
      if (k.NilToNull) distinct.push_back(0.0);
      std::sort(distinct.begin(), distinct.end());
      distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
      for (std::size_t i = 0; i < n; ++i) {
        double x = v[rows[i]];
        if (IsNullFloat(x)) {
          if (!k.NilToNull) {
            out.Null[i] = 1;
            continue;
          }
          x = 0.0;
        }
        out.Key[i] = std::uint32_t(std::lower_bound(distinct.begin(), distinct.end(), x) - distinct.begin());
      }
      break;
    }
    // Text columns hold pool codes, so each row needs only a lookup in the rank table. CompileSort
    // admits no other type here besides the two above.
    default: {
      const std::vector<std::uint32_t> rank = TextRanks(col, k.CaseSensitive);
      const std::uint32_t emptyRank = [&] {
        const std::int32_t code = col.CodeOf(QString());
        return code > 0 ? rank[std::size_t(code)] : 0u;  // "" sorts before every text
      }();
      const std::int32_t* codes = col.IntData();
      for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t c = codes[rows[i]];
        if (c == 0) {
          if (!k.NilToNull) {
            out.Null[i] = 1;
            continue;
          }
          out.Key[i] = emptyRank;
          continue;
        }
        out.Key[i] = rank[std::size_t(c)];
      }
    }
  }
  // Inverting the bits reverses the order and keeps equal keys equal. Null is left alone, so
  // missing values come last in both directions.
  if (k.Desc)
    for (auto& key : out.Key) key = ~key;
  return out;
}

// Stable: the position is the lowest part of each composite, so equal keys keep their order.
void RadixSort(std::vector<std::uint64_t>& v, int bits) {
  std::vector<std::uint64_t> tmp(v.size());
  constexpr int kDigit = 16;
  std::vector<std::size_t> count(std::size_t(1) << kDigit);
  for (int shift = 0; shift < bits; shift += kDigit) {
    std::fill(count.begin(), count.end(), 0);
    for (std::uint64_t x : v) ++count[(x >> shift) & 0xFFFF];
    // When all values share this digit the pass would move nothing, so it is skipped. An empty
    // vector also ends up here.
    if (count[(v.empty() ? 0 : (v[0] >> shift) & 0xFFFF)] == v.size()) continue;
    std::size_t sum = 0;
    // Turns counts into start offsets: 2, 0, 3 become 0, 2, 2.
    for (auto& c : count) sum += std::exchange(c, sum);
    // Reading in order and filling each bucket upwards keeps the pass stable, on which the passes
    // over higher digits rely.
    for (std::uint64_t x : v) tmp[count[(x >> shift) & 0xFFFF]++] = x;
    v.swap(tmp);
  }
}

}  // namespace

std::vector<TSortKey> CompileSort(const QString& sortXml, const TFieldSource& fields) {
  std::vector<TSortKey> keys;
  // Blank text and a sort element without children both give no keys, and SortRows then leaves the
  // rows as they are.
  if (sortXml.trimmed().isEmpty()) return keys;
  const TXmlDocument doc = TXmlDocument::Parse(sortXml, QStringLiteral("sort"));
  const TXmlNode root = doc.DocumentElement();
  if (root.Name() != u"sort")
    throw EVymError(QStringLiteral("Сортировка: ожидался элемент \"sort\", а не \"%1\"").arg(root.Name()));
  for (const TXmlNode& cmp : root.ChildElements()) {
    const QString where = QStringLiteral("Сортировка %1: ").arg(cmp.Xml().left(200));
    const QString cls = cmp.Attr(QStringLiteral("class"));
    const QString name = cmp.Attr(QStringLiteral("field"));
    const auto id = fields.FieldId(name);
    if (!id) throw EVymError(where + QStringLiteral("нет поля \"%1\"").arg(name));
    const TFieldType type = fields.FieldType(*id);
    const bool numeric = type == TFieldType::Int || type == TFieldType::Float;
    // The two numeric classes are interchangeable: either one accepts an integer or a float field.
    if (cls == u"DL.IntCmp" || cls == u"DL.FloatCmp") {
      if (!numeric) throw EVymError(where + QStringLiteral("поле \"%1\" не числовое").arg(name));
    } else if (cls == u"DL.StrCmp") {
      if (type != TFieldType::Text)
        throw EVymError(where + QStringLiteral("поле \"%1\" не текстовое").arg(name));
    } else {
      throw EVymError(where + QStringLiteral("неизвестный класс сравнения \"%1\"").arg(cls));
    }
    TSortKey key;
    key.Field = *id;
    // Anything other than "desc" sorts ascending.
    key.Desc = cmp.Attr(QStringLiteral("order")).trimmed().compare(u"desc", Qt::CaseInsensitive) == 0;
    key.NilToNull = Flag(cmp, QStringLiteral("nil-to-null"));
    key.CaseSensitive = Flag(cmp, QStringLiteral("case"));
    keys.push_back(key);
  }
  return keys;
}

void CollectSortFields(const std::vector<TSortKey>& keys, std::vector<int>& out) {
  // Appends without clearing, so a field used by two keys is listed twice.
  for (const TSortKey& k : keys) out.push_back(k.Field);
}

void SortRows(const std::vector<TSortKey>& keys, const TEvalColumns& cols, std::vector<std::int32_t>& rows) {
  const std::size_t n = rows.size();
  if (keys.empty() || n < 2) return;
  // Bits needed for the highest position: 1000 rows need 10, since the last position is 999.
  const int posBits = std::max(1, int(std::bit_width(n - 1)));
  // The flag and the key take 33 bits, so 31 is the most that fits into 64.
  VYM_ASSERT(posBits <= 31);
  std::vector<std::uint64_t> composite(n);
  std::vector<std::int32_t> next(n);
  // Least significant key first; each pass is stable, so earlier keys decide.
  for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
    // Keys are built from the current order of rows, which the previous pass may have changed, so
    // they cannot be prepared before the loop.
    const TKeys kv = MakeKeys(*k, cols.Column(k->Field), rows);
    for (std::size_t i = 0; i < n; ++i)
      composite[i] =
          (std::uint64_t(kv.Null[i]) << (posBits + 32)) | (std::uint64_t(kv.Key[i]) << posBits) | i;
    // With 10 position bits there are 43 bits to sort, which takes three passes of 16.
    RadixSort(composite, posBits + 33);
    const std::uint64_t mask = (std::uint64_t(1) << posBits) - 1;
    // The low bits tell where the row stood before this pass.
    for (std::size_t i = 0; i < n; ++i) next[i] = rows[std::size_t(composite[i] & mask)];
    rows.swap(next);
  }
}
