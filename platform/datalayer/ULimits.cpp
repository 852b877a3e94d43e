/*
 * Compiles an XML filter into a tree of limits and runs it over columns to pick the rows that
 * pass. CompileLim resolves field names to ids and checks types and numbers once, so that Eval can
 * work without checks. Eval fills a byte mask with one entry per row asked for, and TCombine tells
 * whether a limit overwrites the mask, narrows it or widens it. Mask bytes must be exactly 0 or 1,
 * because they are joined with bitwise operators and FilterRows adds them up as counts. The
 * columns passed to Eval must cover the fields that CollectFields lists.
 */
#include "ULimits.h"

#include "utils/UVymError.h"
#include "xml/UXmlDom.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// One loop per limit: Out does not alias the columns, so the compiler may vectorise it.
#define VYM_LOOP(expr)                                                            \
  if (rows)                                                                       \
    for (std::size_t i = 0; i < n; ++i) expr(out[i], test(std::size_t(rows[i]))); \
  else                                                                            \
    for (std::size_t i = 0; i < n; ++i) expr(out[i], test(i));

inline void SetTo(std::uint8_t& o, std::uint8_t v) {
  o = v;
}
inline void AndTo(std::uint8_t& o, std::uint8_t v) {
  o &= v;
}
inline void OrTo(std::uint8_t& o, std::uint8_t v) {
  o |= v;
}

// With rows given, test gets the row number rows[i]; with null it gets i itself. The result goes
// to out[i] either way, so the mask follows the order of the list and not the row numbers: for
// rows {7, 2}, out[0] tells about row 7.
template <class Test>
__attribute__((optimize("O3"))) void Loop(const std::int32_t* __restrict rows, std::size_t n,
                                          std::uint8_t* __restrict out, TCombine how, Test test) {
  // Three copies of one loop so that each stays free of branches on the mode.
  switch (how) {
    case TCombine::Set:
      VYM_LOOP(SetTo)
      break;
    case TCombine::And:
      VYM_LOOP(AndTo)
      break;
    case TCombine::Or:
      VYM_LOOP(OrTo)
      break;
  }
}
#undef VYM_LOOP

// The text of the node is cut to 200 characters so that a large nested filter doesn't flood the
// message.
QString Where(const TXmlNode& node) {
  return QStringLiteral("Фильтр %1: ").arg(node.Xml().left(200));
}

// Throws for a missing attribute, an unknown name or a binary field, so a limit that got
// constructed holds an id known to the field source. The type checks in the constructors rely on
// that.
int RequireField(const TXmlNode& node, const TFieldSource& fields,
                 const QString& attr = QStringLiteral("field")) {
  const QString name = node.Attr(attr);
  if (name.isEmpty()) throw EVymError(Where(node) + QStringLiteral("не указано поле"));
  const auto id = fields.FieldId(name);
  if (!id) throw EVymError(Where(node) + QStringLiteral("нет поля \"%1\"").arg(name));
  if (fields.FieldType(*id) == TFieldType::Bin)
    throw EVymError(Where(node) + QStringLiteral("по полю \"%1\" нельзя фильтровать").arg(name));
  return *id;
}

// Missing values pass a limit by default; only "1" or "true", in any letter case, makes it turn
// them away. The constructors store the opposite of this result in NullPasses.
bool NotNullMeets(const TXmlNode& node) {
  const QString v = node.Attr(QStringLiteral("not-null-meets")).trimmed().toLower();
  return v == u"1" || v == u"true";
}

// Parsed as 64 bits first, so that a number too large for 32 bits is reported rather than cut.
// kNullInt itself is refused as well: as a bound or a set member it would be taken for a missing
// value.
std::int32_t IntAttr(const TXmlNode& node, const QString& name) {
  bool ok = false;
  const qlonglong v = node.Attr(name).trimmed().toLongLong(&ok);
  if (!ok || v <= kNullInt || v > std::numeric_limits<std::int32_t>::max())
    throw EVymError(Where(node) +
                    QStringLiteral("\"%1\" = \"%2\" не является целым числом").arg(name, node.Attr(name)));
  return std::int32_t(v);
}

// An inclusive range of whole numbers, over an integer or a float column. The type is settled in
// the constructor, so Eval picks its loop once and not per row.
class TIntLimit : public TLimit {
 public:
  TIntLimit(const TXmlNode& node, const TFieldSource& fields) : Field(RequireField(node, fields)) {
    const TFieldType type = fields.FieldType(Field);
    if (type != TFieldType::Int && type != TFieldType::Float)
      throw EVymError(Where(node) + QStringLiteral("поле \"%1\" не числовое").arg(fields.FieldName(Field)));
    IsFloat = type == TFieldType::Float;
    // "eq" sets both ends, and "min" and "max" can then only narrow the range. With eq=5 and
    // min=7, Lo is 7 and Hi is 5, so no value passes, and a missing one still goes by NullPasses.
    if (node.HasAttr(QStringLiteral("eq"))) Lo = Hi = IntAttr(node, QStringLiteral("eq"));
    if (node.HasAttr(QStringLiteral("min"))) Lo = std::max(Lo, IntAttr(node, QStringLiteral("min")));
    if (node.HasAttr(QStringLiteral("max"))) Hi = std::min(Hi, IntAttr(node, QStringLiteral("max")));
    NullPasses = !NotNullMeets(node);
  }
  void CollectFields(std::vector<int>& out) const override { out.push_back(Field); }
  void Eval(const TEvalColumns& cols, const std::int32_t* rows, std::size_t n, std::uint8_t* out,
            TCombine how) const override {
    const TColumn& col = cols.Column(Field);
    const std::uint8_t np = NullPasses;
    if (IsFloat) {
      const double* v = col.FloatData();
      // A double holds every 32-bit integer exactly, so the bounds don't shift in the conversion.
      const double lo = Lo, hi = Hi;
      Loop(rows, n, out, how, [&](std::size_t r) -> std::uint8_t {
        const double x = v[r];
        return IsNullFloat(x) ? np : std::uint8_t((x >= lo) & (x <= hi));
      });
      return;
    }
    const std::int32_t* __restrict v = col.IntData();
    const std::int32_t lo = Lo, hi = Hi;
    Loop(rows, n, out, how, [&](std::size_t r) -> std::uint8_t {
      const std::int32_t x = v[r];
      // Bitwise operators instead of && and || keep the loop free of branches. A missing value
      // fails the range test and can only get in through np, which is 0 or 1.
      return std::uint8_t(((x >= lo) & (x <= hi)) | (np & (x == kNullInt)));
    });
  }

 private:
  int Field;
  bool IsFloat = false;
  // kNullInt is below every real value, so a range that starts above it never takes a missing one.
  std::int32_t Lo = kNullInt + 1;
  std::int32_t Hi = std::numeric_limits<std::int32_t>::max();
  bool NullPasses = true;
};

double FloatAttr(const TXmlNode& node, const QString& name) {
  bool ok = false;
  const double v = node.Attr(name).trimmed().toDouble(&ok);
  // Infinity and NaN are refused even if they parse. A NaN bound would make every comparison false
  // and drop all the values that are present.
  if (!ok || !std::isfinite(v))
    throw EVymError(Where(node) +
                    QStringLiteral("\"%1\" = \"%2\" не является числом").arg(name, node.Attr(name)));
  return v;
}

// A decimal range, for areas in tenths and prices on any numeric field.
class TFloatLimit : public TLimit {
 public:
  TFloatLimit(const TXmlNode& node, const TFieldSource& fields) : Field(RequireField(node, fields)) {
    const TFieldType type = fields.FieldType(Field);
    if (type != TFieldType::Int && type != TFieldType::Float)
      throw EVymError(Where(node) + QStringLiteral("поле \"%1\" не числовое").arg(fields.FieldName(Field)));
    IsFloat = type == TFieldType::Float;
    if (node.HasAttr(QStringLiteral("min"))) Lo = FloatAttr(node, QStringLiteral("min"));
    if (node.HasAttr(QStringLiteral("max"))) Hi = FloatAttr(node, QStringLiteral("max"));
    NullPasses = !NotNullMeets(node);
  }
  void CollectFields(std::vector<int>& out) const override { out.push_back(Field); }
  void Eval(const TEvalColumns& cols, const std::int32_t* rows, std::size_t n, std::uint8_t* out,
            TCombine how) const override {
    const TColumn& col = cols.Column(Field);
    const std::uint8_t np = NullPasses;
    // Bounds stay decimal even for an integer column: with min=10.5 the value 10 fails and 11
    // passes. A bound that wasn't given is infinite and leaves its side open.
    const double lo = Lo, hi = Hi;
    if (IsFloat) {
      const double* v = col.FloatData();
      Loop(rows, n, out, how, [&](std::size_t r) -> std::uint8_t {
        const double x = v[r];
        return IsNullFloat(x) ? np : std::uint8_t((x >= lo) & (x <= hi));
      });
      return;
    }
    const std::int32_t* __restrict v = col.IntData();
    Loop(rows, n, out, how, [&](std::size_t r) -> std::uint8_t {
      const std::int32_t x = v[r];
      // The missing mark is an ordinary integer and would pass an open lower bound, so it has to
      // be tested before the range.
      return x == kNullInt ? np : std::uint8_t((double(x) >= lo) & (double(x) <= hi));
    });
  }

 private:
  int Field;
  bool IsFloat = false;
  double Lo = -std::numeric_limits<double>::infinity();
  double Hi = std::numeric_limits<double>::infinity();
  bool NullPasses = true;
};

// Two numeric fields of one record compared ("op": lt, le, eq, ne, ge, gt): the floor below the top.
class TFieldCmpLimit : public TLimit {
 public:
  TFieldCmpLimit(const TXmlNode& node, const TFieldSource& fields) : Field(RequireField(node, fields)) {
    Other = RequireField(node, fields, QStringLiteral("other"));
    for (const int f : {Field, Other})
      if (fields.FieldType(f) != TFieldType::Int && fields.FieldType(f) != TFieldType::Float)
        throw EVymError(Where(node) + QStringLiteral("поле \"%1\" не числовое").arg(fields.FieldName(f)));
    // The position in this list is the code that the switch in Eval takes, with "gt" (5) falling
    // to its default. A change of order here needs the same change there.
    static const QStringList ops = {QStringLiteral("lt"), QStringLiteral("le"), QStringLiteral("eq"),
                                    QStringLiteral("ne"), QStringLiteral("ge"), QStringLiteral("gt")};
    Op = int(ops.indexOf(node.Attr(QStringLiteral("op")).trimmed().toLower()));
    if (Op < 0)
      throw EVymError(Where(node) +
                      QStringLiteral("неизвестное сравнение \"%1\"").arg(node.Attr(QStringLiteral("op"))));
    NullPasses = !NotNullMeets(node);
  }
  void CollectFields(std::vector<int>& out) const override {
    out.push_back(Field);
    out.push_back(Other);
  }
  void Eval(const TEvalColumns& cols, const std::int32_t* rows, std::size_t n, std::uint8_t* out,
            TCombine how) const override {
    const TColumn& a = cols.Column(Field);
    const TColumn& b = cols.Column(Other);
    // Brings both columns to double, so an integer field can be compared with a float one. A
    // missing value becomes nullopt whichever mark its column uses.
    auto value = [](const TColumn& c, std::size_t r) -> std::optional<double> {
      if (c.Type() == TFieldType::Float) {
        const double x = c.FloatData()[r];
        return IsNullFloat(x) ? std::nullopt : std::optional<double>(x);
      }
      const std::int32_t x = c.IntData()[r];
      return x == kNullInt ? std::nullopt : std::optional<double>(x);
    };
    const std::uint8_t np = NullPasses;
    const int op = Op;
    Loop(rows, n, out, how, [&](std::size_t r) -> std::uint8_t {
      const auto x = value(a, r), y = value(b, r);
      // One missing side is enough to leave the decision to NullPasses, whatever the operation:
      // "ne" between 5 and a missing value doesn't pass by itself.
      if (!x || !y) return np;
      switch (op) {
        case 0:
          return *x < *y;
        case 1:
          return *x <= *y;
        case 2:
          return *x == *y;
        case 3:
          return *x != *y;
        case 4:
          return *x >= *y;
        default:
          return *x > *y;
      }
    });
  }

 private:
  int Field;
  int Other = 0;
  int Op = 0;
  bool NullPasses = true;
};

// Passes the integers listed in "values". Eval chooses among four ways by the number of values and
// the distance between the smallest and the largest; they give the same answer and differ in speed
// and memory.
class TIntSetLimit : public TLimit {
 public:
  TIntSetLimit(const TXmlNode& node, const TFieldSource& fields) : Field(RequireField(node, fields)) {
    if (fields.FieldType(Field) != TFieldType::Int)
      throw EVymError(Where(node) + QStringLiteral("поле \"%1\" не целое").arg(fields.FieldName(Field)));
    // Empty parts are skipped, so "3,,5," reads as 3 and 5, while a part that isn't a number
    // throws.
    for (const QString& part : node.Attr(QStringLiteral("values")).split(u',', Qt::SkipEmptyParts)) {
      bool ok = false;
      const qlonglong v = part.trimmed().toLongLong(&ok);
      if (!ok || v <= kNullInt || v > std::numeric_limits<std::int32_t>::max())
        throw EVymError(Where(node) + QStringLiteral("\"%1\" не является целым числом").arg(part.trimmed()));
      Values.push_back(std::int32_t(v));
    }
    // Sorting serves three places in Eval: front() and back() are taken as the smallest and
    // largest value, and binary_search needs the order. Dropping repeats keeps short lists on the
    // quickest path.
    std::sort(Values.begin(), Values.end());
    Values.erase(std::unique(Values.begin(), Values.end()), Values.end());
    NullPasses = !NotNullMeets(node);
  }
  void CollectFields(std::vector<int>& out) const override { out.push_back(Field); }
  void Eval(const TEvalColumns& cols, const std::int32_t* rows, std::size_t n, std::uint8_t* out,
            TCombine how) const override {
    const std::int32_t* v = cols.Column(Field).IntData();
    const std::uint8_t np = NullPasses;
    // An empty list matches no number, so only missing values can pass. It must be handled first,
    // as the branches below read Values[0] or front().
    if (Values.empty()) {
      Loop(rows, n, out, how, [&](std::size_t r) -> std::uint8_t { return np & (v[r] == kNullInt); });
      return;
    }
    if (Values.size() <= 4) {
      // A few values: compare with each, which the compiler turns into vector code.
      const std::int32_t a = Values[0], b = Values[std::min<std::size_t>(1, Values.size() - 1)],
                         c = Values[std::min<std::size_t>(2, Values.size() - 1)], d = Values.back();
      Loop(rows, n, out, how, [&](std::size_t r) -> std::uint8_t {
        const std::int32_t x = v[r];
        return std::uint8_t((x == a) | (x == b) | (x == c) | (x == d) | (np & (x == kNullInt)));
      });
      return;
    }
    // Taken in 64 bits, because the distance between two 32-bit values may not fit in 32.
    const std::int64_t lo = Values.front(), span = std::int64_t(Values.back()) - lo;
    // A table with one byte per number between the ends, so at most 1 MB. For {10, 12, 15, 20,
    // 30}, lo is 10 and span is 20, which makes 21 bytes: 12 gives k=2, which is set, 11 gives
    // k=1, which is not, and 31 gives k=21, outside the table.
    if (span < (1 << 20)) {
      std::vector<std::uint8_t> bits(std::size_t(span) + 1, 0);
      for (std::int32_t x : Values) bits[std::size_t(x - lo)] = 1;
      Loop(rows, n, out, how, [&](std::size_t r) -> std::uint8_t {
        const std::int32_t x = v[r];
        if (x == kNullInt) return np;
        const std::int64_t k = std::int64_t(x) - lo;
        return std::uint8_t(k >= 0 && k <= span && bits[std::size_t(k)]);
      });
      return;
    }
    // Values spread too widely for a table are searched for in the sorted list, row by row.
    Loop(rows, n, out, how, [&](std::size_t r) -> std::uint8_t {
      const std::int32_t x = v[r];
      if (x == kNullInt) return np;
      return std::uint8_t(std::binary_search(Values.begin(), Values.end(), x));
    });
  }

 private:
  int Field;
  std::vector<std::int32_t> Values;
  bool NullPasses = true;
};

// Texts compare without regard to case. Without "eq-subst-pos" the whole value must equal "eq";
// with it, "eq" must stand at that character position of the value (0: the value starts with it),
// or anywhere in it for -1.
class TStrLimit : public TLimit {
 public:
  TStrLimit(const TXmlNode& node, const TFieldSource& fields) : Field(RequireField(node, fields)) {
    if (fields.FieldType(Field) != TFieldType::Text)
      throw EVymError(Where(node) + QStringLiteral("поле \"%1\" не текстовое").arg(fields.FieldName(Field)));
    Eq = node.Attr(QStringLiteral("eq"));
    if (node.HasAttr(QStringLiteral("eq-subst-pos"))) {
      Pos = IntAttr(node, QStringLiteral("eq-subst-pos"));
      if (*Pos < -1) throw EVymError(Where(node) + QStringLiteral("\"eq-subst-pos\" меньше -1"));
    }
    NullPasses = !NotNullMeets(node);
  }
  void CollectFields(std::vector<int>& out) const override { out.push_back(Field); }
  bool Matches(const QString& value) const {
    if (!Pos) return value.compare(Eq, Qt::CaseInsensitive) == 0;
    if (*Pos < 0) return value.contains(Eq, Qt::CaseInsensitive);
    // The length is tested first, so a value that ends before the whole of Eq fits doesn't match.
    // With position 2 and a two-letter Eq, the value needs at least 4 characters, and characters 2
    // and 3 are compared.
    return value.size() >= *Pos + Eq.size() &&
           QStringView(value).mid(*Pos, Eq.size()).compare(Eq, Qt::CaseInsensitive) == 0;
  }
  void Eval(const TEvalColumns& cols, const std::int32_t* rows, std::size_t n, std::uint8_t* out,
            TCombine how) const override {
    const TColumn& col = cols.Column(Field);
    const auto& pool = col.Pool();
    // Rows hold codes into the pool of texts, so each pool entry is compared once and the rows
    // only look up the answer. Code 0 stands for a missing value, which is why the pool must have
    // that entry and why it takes NullPasses instead of a comparison.
    std::vector<std::uint8_t> pass(pool.size());
    pass[0] = NullPasses;
    for (std::size_t c = 1; c < pool.size(); ++c) pass[c] = Matches(pool[c]);
    const std::int32_t* codes = col.IntData();
    Loop(rows, n, out, how, [&](std::size_t r) -> std::uint8_t { return pass[std::size_t(codes[r])]; });
  }

 private:
  int Field;
  QString Eq;
  std::optional<int> Pos;
  bool NullPasses = true;
};

class THasValueLimit : public TLimit {
 public:
  THasValueLimit(const TXmlNode& node, const TFieldSource& fields) : Field(RequireField(node, fields)) {}
  void CollectFields(std::vector<int>& out) const override { out.push_back(Field); }
  void Eval(const TEvalColumns& cols, const std::int32_t* rows, std::size_t n, std::uint8_t* out,
            TCombine how) const override {
    const TColumn& col = cols.Column(Field);
    if (col.Type() == TFieldType::Float) {
      const double* v = col.FloatData();
      Loop(rows, n, out, how, [&](std::size_t r) -> std::uint8_t { return !IsNullFloat(v[r]); });
      return;
    }
    const std::int32_t* v = col.IntData();
    // Columns that are neither float nor integer hold pool codes, where 0 means no value.
    const std::int32_t none = col.Type() == TFieldType::Int ? kNullInt : 0;
    Loop(rows, n, out, how, [&](std::size_t r) -> std::uint8_t { return v[r] != none; });
  }

 private:
  int Field;
};

std::unique_ptr<TLimit> CompileNode(const TXmlNode& node, const TFieldSource& fields);

// Joins its parts with "and" or "or". The parts write into the caller's mask where that gives the
// right result, and into a mask of their own otherwise.
class TBooleanLimit : public TLimit {
 public:
  TBooleanLimit(bool isOr, std::vector<std::unique_ptr<TLimit>> parts)
      : IsOr(isOr), Parts(std::move(parts)) {}
  void CollectFields(std::vector<int>& out) const override {
    for (const auto& p : Parts) p->CollectFields(out);
  }
  void Eval(const TEvalColumns& cols, const std::int32_t* rows, std::size_t n, std::uint8_t* out,
            TCombine how) const override {
    // With no parts everything passes, for "or" as well as for "and". The check also protects
    // Parts[first++] below.
    if (Parts.empty()) {
      Loop(rows, n, out, how, [](std::size_t) -> std::uint8_t { return 1; });
      return;
    }
    if (how == TCombine::Set || (how == TCombine::And && !IsOr)) {
      // Straight into Out: an "and" inside an "and" narrows it further.
      std::size_t first = 0;
      // The first part overwrites whatever the mask held, and the rest are combined with it. When
      // narrowing an existing mask this step is skipped, so the first part is combined too.
      if (how == TCombine::Set) Parts[first++]->Eval(cols, rows, n, out, TCombine::Set);
      for (std::size_t i = first; i < Parts.size(); ++i)
        Parts[i]->Eval(cols, rows, n, out, IsOr ? TCombine::Or : TCombine::And);
      return;
    }
    // The parts must be joined before they meet the mask. Take a row already rejected (0) and an
    // "or" of 1 and 0: writing the parts straight in would bring the row back, whereas the
    // separate mask gives 1 and 0 & 1 stays 0. The inner call uses Set, so it takes the direct
    // path and doesn't come back here.
    std::vector<std::uint8_t> own(n);
    Eval(cols, rows, n, own.data(), TCombine::Set);
    if (how == TCombine::And)
      for (std::size_t i = 0; i < n; ++i) out[i] &= own[i];
    else
      for (std::size_t i = 0; i < n; ++i) out[i] |= own[i];
  }

 private:
  bool IsOr;
  std::vector<std::unique_ptr<TLimit>> Parts;
};

// Turns round the finished answer of the inner limit, missing values included. If the inner limit
// lets them pass, as ranges do by default, the negation drops them; with not-null-meets="1"
// inside, the negation lets them through.
class TNotLimit : public TLimit {
 public:
  explicit TNotLimit(std::unique_ptr<TLimit> inner) : Inner(std::move(inner)) {}
  void CollectFields(std::vector<int>& out) const override { Inner->CollectFields(out); }
  void Eval(const TEvalColumns& cols, const std::int32_t* rows, std::size_t n, std::uint8_t* out,
            TCombine how) const override {
    // The inner limit needs a mask of its own, since negating the caller's would also turn round
    // what earlier limits decided there.
    std::vector<std::uint8_t> own(n);
    Inner->Eval(cols, rows, n, own.data(), TCombine::Set);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t v = !own[i];
      out[i] = how == TCombine::Set   ? v
               : how == TCombine::And ? std::uint8_t(out[i] & v)
                                      : std::uint8_t(out[i] | v);
    }
  }

 private:
  std::unique_ptr<TLimit> Inner;
};

// Calls CompileNode for each child, which calls back here for nested groups, so the tree of limits
// follows the nesting of the XML. An error in any child throws out of the whole compilation.
std::vector<std::unique_ptr<TLimit>> CompileChildren(const TXmlNode& node, const TFieldSource& fields) {
  std::vector<std::unique_ptr<TLimit>> parts;
  for (const TXmlNode& child : node.ChildElements()) parts.push_back(CompileNode(child, fields));
  return parts;
}

std::unique_ptr<TLimit> CompileNode(const TXmlNode& node, const TFieldSource& fields) {
  if (node.Name() != u"limit")
    throw EVymError(Where(node) + QStringLiteral("ожидался элемент \"limit\", а не \"%1\"").arg(node.Name()));
  const QString cls = node.Attr(QStringLiteral("class"));
  if (cls == u"DL.IntLimit") return std::make_unique<TIntLimit>(node, fields);
  if (cls == u"DL.StrLimit") return std::make_unique<TStrLimit>(node, fields);
  if (cls == u"DL.FloatLimit") return std::make_unique<TFloatLimit>(node, fields);
  if (cls == u"DL.FieldCmpLimit") return std::make_unique<TFieldCmpLimit>(node, fields);
  if (cls == u"DL.IntSetLimit") return std::make_unique<TIntSetLimit>(node, fields);
  if (cls == u"DL.HasValueLimit") return std::make_unique<THasValueLimit>(node, fields);
  if (cls == u"DL.NotLimit") {
    const TXmlNodeList inner = node.ChildElements();
    if (inner.size() != 1) throw EVymError(Where(node) + QStringLiteral("нужен ровно один вложенный фильтр"));
    return std::make_unique<TNotLimit>(CompileNode(inner.front(), fields));
  }
  // A group without "op" is an "and".
  if (cls == u"DL.BooleanLimit") {
    const QString op = node.Attr(QStringLiteral("op"), QStringLiteral("and")).trimmed().toLower();
    if (op != u"and" && op != u"or")
      throw EVymError(Where(node) + QStringLiteral("неизвестная операция \"%1\"").arg(op));
    return std::make_unique<TBooleanLimit>(op == u"or", CompileChildren(node, fields));
  }
  throw EVymError(Where(node) + QStringLiteral("неизвестный класс фильтра \"%1\"").arg(cls));
}

}  // namespace

// Returns null when there is nothing to filter by: blank text, or a "lim" without children.
// FilterRows takes a reference, so a caller must test for null first. The limits copy ids, numbers
// and texts out of the nodes, so the document may go away on return.
std::unique_ptr<TLimit> CompileLim(const QString& limXml, const TFieldSource& fields) {
  if (limXml.trimmed().isEmpty()) return nullptr;
  const TXmlDocument doc = TXmlDocument::Parse(limXml, QStringLiteral("lim"));
  const TXmlNode root = doc.DocumentElement();
  if (root.Name() == u"limit") return CompileNode(root, fields);
  if (root.Name() != u"lim")
    throw EVymError(QStringLiteral("Фильтр: ожидался элемент \"lim\", а не \"%1\"").arg(root.Name()));
  std::vector<std::unique_ptr<TLimit>> parts = CompileChildren(root, fields);
  if (parts.empty()) return nullptr;
  // A single child is returned without a group around it; several must all pass.
  if (parts.size() == 1) return std::move(parts.front());
  return std::make_unique<TBooleanLimit>(false, std::move(parts));
}

// Returns the row numbers that pass, in the order they were given; null rows means rows 0 to n-1.
std::vector<std::int32_t> FilterRows(const TLimit& limit, const TEvalColumns& cols, const std::int32_t* rows,
                                     std::size_t n) {
  std::vector<std::uint8_t> mask(n);
  limit.Eval(cols, rows, n, mask.data(), TCombine::Set);
  // Without a branch per row: every row is written, and the position moves on only past those kept.
  std::vector<std::int32_t> out(n);
  std::size_t k = 0;
  if (rows)
    for (std::size_t i = 0; i < n; ++i) {
      // For the mask 1, 0, 1, 1 without a list, row 0 goes to out[0], row 1 to out[1], row 2 over
      // it and row 3 to out[2], leaving k=3. As k never runs ahead of i, the write stays inside
      // out.
      out[k] = rows[i];
      k += mask[i];
    }
  else
    for (std::size_t i = 0; i < n; ++i) {
      out[k] = std::int32_t(i);
      k += mask[i];
    }
  // Cuts off the tail, which may hold a last row that was written but not kept.
  out.resize(k);
  out.shrink_to_fit();
  return out;
}
