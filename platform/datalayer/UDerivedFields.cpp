// The fields a definition adds beyond the stored ones.
//   <field name="rgn_name" class="DL.LookupField" key="rgn_id" layer="Dic.dlwRgn" layer-key="id"
//          layer-value="name"/>                 a name from a dictionary, by key
//     <by field="area_id" value="2" layer="Dicts.rgn" [layer-key=...]/>   records with that value
//                                             are named from another dictionary (one id: a station
//                                             or a town)
//   [else-field="street"]                     without a name, a stored text (a street typed in)
//   <field name="user_memo" class="DL.JoinField" .../>   the same, from the local-edit layer
//   <field name="prc_usd_calc" class="DL.PriceField" price="prc" unit="prcunit_id" currency="USD"
//          rates="PrcUnitDataModule.dlwPrcUnit" [modify-type="sum|percent" add-value="5"
//          modify-currency="RUR"]
//          [format="$### ### ##0"] [per="sqtl"]/>  a price in another currency, changed, formatted,
//                                             or for one unit of another field (per square metre)
//   <field name="fields-text" class="DL.TemplateField" template="{rooms}-комн., {bldaddr}"/>
//   <field name="sqtl_m2" class="DL.ScaledField" field="sqtl" divide="10"/>   a stored number shown in
//                                             another unit (tenths of a square metre as metres)
#include "ULayerFields.h"

#include "IDataLayer.h"
#include "UDataLayerFactory.h"
#include "UNumberFormat.h"
#include "utils/UVymError.h"

#include <QRegularExpression>

#include <cmath>
#include <map>
#include <memory>

namespace {

// Turns a name from the definition into a column index, so that a misspelt field raises here, with
// the place named in the message, and later code works with indexes.
int StoredField(const TTable& table, const QString& name, const QString& where) {
  const auto f = table.FieldIndex(name);
  if (!f)
    throw EVymError(QStringLiteral("%1: нет поля \"%2\" в таблице \"%3\"").arg(where, name, table.Name()));
  return *f;
}

// A table of another layer, read whole into a map by key; rebuilt when that table changes.
class TOtherTable {
 public:
  TOtherTable(QString layer, QString where) : LayerName(std::move(layer)), Where(std::move(where)) {}
  // The layer is looked up on the first call, so it need not be registered yet when the field is
  // read from its definition. A lookup that raises leaves Tab empty and the next call tries again.
  // After a success the same table is kept, even if another layer is later registered under that
  // name.
  TTablePtr Get() {
    std::lock_guard lock(Lock);
    if (!Tab) {
      const TComPtr<IDataLayer> layer = FindDataLayer(LayerName);
      const auto inside = layer.As<IDataLayerInside>();
      VYM_ASSERT(inside);
      Tab = inside->Table();
    }
    return Tab;
  }
  const QString& Name() const { return LayerName; }
  const QString& Place() const { return Where; }

 private:
  QString LayerName, Where;
  std::mutex Lock;
  TTablePtr Tab;
};

// Holds a map that is replaced whole and not modified after it is built. A reader that took
// Current keeps its own shared reference and can finish with the old map while a newer one takes
// its place.
template <class TMap>
class TSnapshot {
 public:
  // Rebuilds with Build when Gen differs from the one it was built for; returns the stamp.
  template <class F>
  std::uint64_t Update(std::uint64_t gen, F&& build) {
    // Held during the build too, so concurrent callers do not build the same map twice and Current
    // waits for the result. The build function must therefore not call back into this snapshot, as
    // the mutex is not recursive.
    std::lock_guard lock(Lock);
    // The test of Map is needed besides Gen, which starts at 0 and could equal the generation of a
    // table not yet read.
    if (!Map || Gen != gen) {
      // If the build raises, Map, Gen and Stamp stay as they were, and the next call builds again.
      Map = std::make_shared<const TMap>(build());
      Gen = gen;
      ++Stamp;
    }
    return Stamp;
  }
  std::shared_ptr<const TMap> Current() const {
    std::lock_guard lock(Lock);
    return Map;
  }

 private:
  mutable std::mutex Lock;
  std::shared_ptr<const TMap> Map;
  std::uint64_t Gen = 0, Stamp = 0;
};

// Replaces a stored key by a value from another layer's table. Prepare copies the dictionaries
// into maps and Compute reads only those maps and the record's own fields, so Prepare has to run
// first: before it there is no map and a lookup finds nothing.
class TLookupField : public TDerivedField {
 public:
  TLookupField(const TXmlNode& node, const TTable& table, TFieldType type)
      : TDerivedField(node.Attr(QStringLiteral("name")), type),
        Key(StoredField(table, node.Attr(QStringLiteral("key")), Place(node))) {
    const QString key = node.Attr(QStringLiteral("layer-key"), QStringLiteral("id"));
    const QString value = node.Attr(QStringLiteral("layer-value"), QStringLiteral("name"));
    // The general dictionary goes in first; Lookup relies on it being at the front and starts its
    // search for the others at index 1.
    Dics.push_back(
        std::make_unique<TDic>(QString(), node.Attr(QStringLiteral("layer")), Place(node), key, value));
    for (const TXmlNode& by : node.ChildElements(QStringLiteral("by"))) {
      const int field = StoredField(table, by.Attr(QStringLiteral("field")), Place(node));
      // Only one selecting field is remembered, so several <by> elements must name the same one
      // and differ in their values.
      if (ByField >= 0 && field != ByField)
        throw EVymError(Place(node) + QStringLiteral(": словарь выбирается по одному полю"));
      ByField = field;
      // A <by> element without its own key or value field takes those of the general dictionary.
      Dics.push_back(std::make_unique<TDic>(
          by.Attr(QStringLiteral("value")), by.Attr(QStringLiteral("layer")), Place(node),
          by.Attr(QStringLiteral("layer-key"), key), by.Attr(QStringLiteral("layer-value"), value)));
    }
    if (node.HasAttr(QStringLiteral("else-field")))
      ElseField = StoredField(table, node.Attr(QStringLiteral("else-field")), Place(node));
  }
  static QString Place(const TXmlNode& node) {
    return QStringLiteral("Поле \"%1\"").arg(node.Attr(QStringLiteral("name")));
  }

  // Lists the stored columns Compute may ask for; the optional ones are left out while they are
  // -1.
  std::vector<int> Sources() const override {
    std::vector<int> sources{Key};
    for (const int f : {ByField, ElseField})
      if (f >= 0) sources.push_back(f);
    return sources;
  }
  // Refreshes each dictionary whose table has a new generation. With two dictionaries just built
  // the stamps are 1 + 1 = 2; after a change in one table the sum is 3, which tells the caller
  // that computed values may be out of date.
  std::uint64_t Prepare() override {
    std::uint64_t stamp = 0;  // each only grows, so the sum changes whenever one does
    for (const auto& dic : Dics) {
      const TTablePtr t = dic->Other.Get();
      stamp += dic->Values.Update(t->Generation(), [&] {
        // Columns of the other table are resolved inside the build, so a wrong layer-key or
        // layer-value raises on the first Prepare and not when the definition is read.
        const int k = StoredField(*t, dic->OtherKey, dic->Other.Place()),
                  v = StoredField(*t, dic->OtherValue, dic->Other.Place());
        QHash<QString, QVariant> map;
        const TColumnsView view = t->Columns({k, v});
        for (std::size_t row = 0; row < view.RowCount(); ++row) {
          const auto key = view.Column(k).Get(row);
          const auto value = view.Column(v).Get(row);
          // Rows lacking a key or a value are passed over, and the first row with a key wins: (5,
          // "A") followed by (5, "B") leaves "A". Keys are compared as text, so an integer 5 in
          // one table matches "5" in the other.
          if (key && value && !map.contains(ValueToText(*key))) map.insert(ValueToText(*key), *value);
        }
        return map;
      });
    }
    return stamp;
  }
  std::optional<QVariant> Compute(const TSourceGetter& get) const override {
    std::optional<QVariant> name = Lookup(get);
    // The stored text is used whenever the lookup gives nothing: no key, an unknown key, or no map
    // yet.
    if (!name && ElseField >= 0) name = get(ElseField);
    if (!name) return std::nullopt;
    // The dictionary's value is brought to this field's declared type, which raises for text that
    // is no number in a numeric field.
    return CoerceValue(*name, Type(), Name());
  }

 private:
  struct TDic {
    TDic(QString when, QString layer, QString where, QString key, QString value)
        : When(std::move(when)),
          Other(std::move(layer), std::move(where)),
          OtherKey(std::move(key)),
          OtherValue(std::move(value)) {}
    QString When;  // the value of ByField that chooses it; the first is for every other value
    TOtherTable Other;
    QString OtherKey, OtherValue;
    TSnapshot<QHash<QString, QVariant>> Values;
  };
  // With <by field="area_id" value="2"/>, a record whose area_id is 2 is looked up in that
  // dictionary; one with 3, or with no area_id, in the general one. A key missing from the chosen
  // dictionary is not searched for in the general one.
  std::optional<QVariant> Lookup(const TSourceGetter& get) const {
    const auto key = get(Key);
    if (!key) return std::nullopt;
    const TDic* dic = Dics.front().get();
    if (ByField >= 0)
      if (const auto by = get(ByField)) {
        const QString text = ValueToText(*by);
        // The loop runs to the end, so of two <by> elements with the same value the later one is
        // used.
        for (std::size_t i = 1; i < Dics.size(); ++i)
          if (Dics[i]->When == text) dic = Dics[i].get();
      }
    const auto map = dic->Values.Current();
    if (!map) return std::nullopt;
    const auto it = map->constFind(ValueToText(*key));
    if (it == map->constEnd()) return std::nullopt;
    return *it;
  }

  int Key;
  int ByField = -1;
  int ElseField = -1;
  // Held by pointer because TDic contains mutexes and cannot be moved when the vector grows.
  std::vector<std::unique_ptr<TDic>> Dics;
};

struct TRates {
  QHash<std::int32_t, double> ById;  // roubles for one unit
  QHash<QString, double> ByCode;
};

// Converts a price by way of roubles, then applies the optional change, then the optional
// division, and rounds once at the end. The result is text when a format is given and an integer
// otherwise. As with the lookup, Prepare must have built the rates before Compute can give a
// value.
class TPriceField : public TDerivedField {
 public:
  TPriceField(const TXmlNode& node, const TTable& table)
      : TDerivedField(node.Attr(QStringLiteral("name")),
                      node.HasAttr(QStringLiteral("format")) ? TFieldType::Text : TFieldType::Int),
        Price(StoredField(table, node.Attr(QStringLiteral("price")), Place(node))),
        Currency(node.Attr(QStringLiteral("currency"), QStringLiteral("RUR")).toUpper()),
        Rates(node.Attr(QStringLiteral("rates")), Place(node)),
        Format(node.Attr(QStringLiteral("format"))) {
    if (node.HasAttr(QStringLiteral("unit")))
      Unit = StoredField(table, node.Attr(QStringLiteral("unit")), Place(node));
    if (node.HasAttr(QStringLiteral("per")))
      Per = StoredField(table, node.Attr(QStringLiteral("per")), Place(node));
    const QString how = node.Attr(QStringLiteral("modify-type")).trimmed().toLower();
    // Without modify-type Add stays empty and an add-value alone has no effect.
    if (!how.isEmpty()) {
      if (how != u"sum" && how != u"percent")
        throw EVymError(Place(node) + QStringLiteral(": неизвестный способ изменения цены \"%1\"").arg(how));
      Percent = how == u"percent";
      bool ok = false;
      Add = node.Attr(QStringLiteral("add-value"), QStringLiteral("0")).trimmed().toDouble(&ok);
      if (!ok) throw EVymError(Place(node) + QStringLiteral(": \"add-value\" не является числом"));
      // A sum may be given in another currency than the result's.
      ModifyCurrency = node.Attr(QStringLiteral("modify-currency"), Currency).trimmed().toUpper();
    }
  }
  static QString Place(const TXmlNode& node) {
    return QStringLiteral("Поле \"%1\"").arg(node.Attr(QStringLiteral("name")));
  }

  std::vector<int> Sources() const override {
    std::vector<int> sources{Price};
    if (Unit) sources.push_back(*Unit);
    if (Per) sources.push_back(*Per);
    return sources;
  }
  std::uint64_t Prepare() override {
    const TTablePtr t = Rates.Get();
    return Table.Update(t->Generation(), [&] {
      const int id = StoredField(*t, QStringLiteral("id"), Rates.Place());
      const int code = StoredField(*t, QStringLiteral("cbr_code"), Rates.Place());
      const int rate = StoredField(*t, QStringLiteral("rate"), Rates.Place());
      TRates r;
      const TColumnsView view = t->Columns({id, code, rate});
      for (std::size_t row = 0; row < view.RowCount(); ++row) {
        const auto v = view.Column(rate).Get(row);
        // Missing, zero and negative rates are kept out of both maps, so the divisions by a rate
        // in Compute cannot meet a zero.
        if (!v || v->toDouble() <= 0) continue;
        // The table stores ten-thousandths of a rouble: 925000 becomes 92.5.
        const double roubles = v->toDouble() / 10000.0;
        if (const auto i = view.Column(id).Get(row)) r.ById.insert(i->toInt(), roubles);
        // Stored in upper case to match Currency and ModifyCurrency, which the constructor also
        // raises to upper case.
        if (const auto c = view.Column(code).Get(row)) r.ByCode.insert(c->toString().toUpper(), roubles);
      }
      // The rouble is the base of the calculation, so it gets the rate 1 when the table has no
      // usable row for it.
      if (!r.ByCode.contains(QStringLiteral("RUR"))) r.ByCode.insert(QStringLiteral("RUR"), 1.0);
      return r;
    });
  }
  std::optional<QVariant> Compute(const TSourceGetter& get) const override {
    const auto price = get(Price);
    if (!price) return std::nullopt;
    const auto rates = Table.Current();
    if (!rates) return std::nullopt;
    // Without a unit field the stored price is taken to be in roubles.
    double from = 1.0;
    if (Unit) {
      const auto unit = get(*Unit);
      // A unit that is missing or has no rate gives no price at all, rather than a number in the
      // wrong currency.
      if (!unit || !rates->ById.contains(unit->toInt())) return std::nullopt;
      from = rates->ById.value(unit->toInt());
    }
    if (!rates->ByCode.contains(Currency)) return std::nullopt;
    // A price of 200 in a unit worth 90 roubles, shown in a currency worth 100, is 200 * 90 / 100
    // = 180.
    double value = price->toDouble() * from / rates->ByCode.value(Currency);
    if (Add) {
      double add = *Add;
      // A sum is converted to the result's currency first: 500 roubles at a rate of 100 add 5,
      // making 180 into 185. A percentage has no currency and is applied directly: 5 percent makes
      // 180 into 189.
      if (!Percent && ModifyCurrency != Currency) {
        if (!rates->ByCode.contains(ModifyCurrency)) return std::nullopt;
        add = add * rates->ByCode.value(ModifyCurrency) / rates->ByCode.value(Currency);
      }
      value = Percent ? value * (100.0 + add) / 100.0 : value + add;
    }
    if (Per) {
      // No area, no price per metre.
      const auto per = get(*Per);
      if (!per || per->toDouble() <= 0) return std::nullopt;
      value /= per->toDouble();
    }
    // Rounded after the division, so no precision is lost earlier: 185 over 50 units is 3.7 and
    // gives 4.
    const double rounded = std::round(value);
    if (!Format.isEmpty()) return QVariant(FormatNumber(rounded, Format));
    // Checked before the cast, which is undefined for a number outside the integer range.
    // Formatted prices have already returned above and have no such limit.
    if (std::abs(rounded) >= 2147483647.0) return std::nullopt;
    return QVariant(std::int32_t(rounded));
  }

 private:
  int Price;
  std::optional<int> Unit;
  std::optional<int> Per;
  QString Currency;
  TOtherTable Rates;
  QString Format;
  std::optional<double> Add;
  QString ModifyCurrency;
  bool Percent = false;
  TSnapshot<TRates> Table;
};

// Shows a stored number divided by a constant: with divide="10" a stored 543 gives 54.3. A divisor
// of zero, or one that is no number, is refused when the definition is read, so Compute can divide
// without checking.
class TScaledField : public TDerivedField {
 public:
  TScaledField(const TXmlNode& node, const TTable& table)
      : TDerivedField(node.Attr(QStringLiteral("name")), TFieldType::Float),
        Field(StoredField(table, node.Attr(QStringLiteral("field")),
                          QStringLiteral("Поле \"%1\"").arg(node.Attr(QStringLiteral("name"))))) {
    bool ok = false;
    Divide = node.Attr(QStringLiteral("divide")).toDouble(&ok);
    if (!ok || Divide == 0)
      throw EVymError(QStringLiteral("Поле \"%1\": делитель должен быть числом, отличным от нуля")
                          .arg(node.Attr(QStringLiteral("name"))));
  }
  std::vector<int> Sources() const override { return {Field}; }
  std::optional<QVariant> Compute(const TSourceGetter& get) const override {
    const auto v = get(Field);
    if (!v) return std::nullopt;
    bool ok = false;
    const double value = v->toDouble(&ok);
    // Stored text that does not parse as a number gives no value instead of a zero.
    if (!ok) return std::nullopt;
    return QVariant(value / Divide);
  }

 private:
  int Field;
  double Divide = 1;
};

// The constructor cuts the template once into a flat list of literal texts and field indexes, each
// tagged with its group; Compute then only walks that list.
class TTemplateField : public TDerivedField {
 public:
  // "[...]" is a part of its own: it shows only when one of its fields has a value, so that one
  // template serves the records of several tables (a house without floors shows no floors).
  TTemplateField(const TXmlNode& node, const TTable& table)
      : TDerivedField(node.Attr(QStringLiteral("name")), TFieldType::Text),
        Template(node.Attr(QStringLiteral("template"))) {
    // The first alternative matches a bracketed group without nested brackets and captures its
    // inside; the second matches a field standing outside a group.
    static const QRegularExpression piece(QStringLiteral("\\[([^\\[\\]]*)\\]|\\{([^{}]+)\\}"));
    static const QRegularExpression name(QStringLiteral("\\{([^{}]+)\\}"));
    // Cuts a stretch into alternating text and field parts. "{rooms}-комн., {bldaddr}" gives five:
    // empty text, rooms, "-комн., ", bldaddr, empty text. The empty ones add nothing to the
    // output.
    const auto parse = [&](const QString& text, int group) {
      int last = 0;
      for (auto it = name.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        Parts.push_back({text.mid(last, m.capturedStart() - last), -1, group});
        Parts.push_back(
            {QString(), StoredField(table, m.captured(1), QStringLiteral("Поле \"%1\"").arg(Name())), group});
        last = int(m.capturedEnd());
      }
      Parts.push_back({text.mid(last), -1, group});
    };
    int last = 0, groups = 0;
    // In "{a}[, {b}]" the match of {a} is skipped with last still 0. The match of the brackets
    // then parses "{a}" as group 0 and ", {b}" as group 1, and the empty rest goes to group 0
    // after the loop.
    for (auto it = piece.globalMatch(Template); it.hasNext();) {
      const auto m = it.next();
      if (m.capturedStart(1) < 0) continue;  // a field outside any group: parsed with the text
      parse(Template.mid(last, m.capturedStart() - last), 0);
      parse(m.captured(1), ++groups);
      last = int(m.capturedEnd());
    }
    parse(Template.mid(last), 0);
  }
  // A field used twice in the template is listed twice.
  std::vector<int> Sources() const override {
    std::vector<int> s;
    for (const auto& p : Parts)
      if (p.Field >= 0) s.push_back(p.Field);
    return s;
  }
  std::optional<QVariant> Compute(const TSourceGetter& get) const override {
    // Runs parallel to Parts; the places of literal texts stay empty.
    std::vector<std::optional<QVariant>> values(Parts.size());
    std::map<int, bool> groupHasValue;
    bool any = false;
    for (std::size_t i = 0; i < Parts.size(); ++i) {
      if (Parts[i].Field < 0) continue;
      values[i] = get(Parts[i].Field);
      if (values[i]) {
        any = true;
        groupHasValue[Parts[i].Group] = true;
      }
    }
    // When no field has a value the whole result is no value, even though literal text remains. A
    // template without fields therefore gives none for any record.
    if (!any) return std::nullopt;
    QString text;
    for (std::size_t i = 0; i < Parts.size(); ++i) {
      const TPart& p = Parts[i];
      // A group without a value disappears together with its literal text. Text outside groups
      // stays even when the field beside it is empty.
      if (p.Group > 0 && !groupHasValue[p.Group]) continue;
      text += p.Field < 0 ? p.Text : values[i] ? ValueToText(*values[i]) : QString();
    }
    return QVariant(text.trimmed());
  }

 private:
  struct TPart {
    QString Text;
    int Field;
    int Group;  // 0: always shown
  };
  QString Template;
  std::vector<TPart> Parts;
};

}  // namespace

// The fields made here hold column indexes of this table, so the getter later passed to Compute
// must use the same numbering. An error in one definition raises and discards the fields already
// built.
std::vector<std::unique_ptr<TDerivedField>> ReadDerivedFields(const TXmlNode& fieldsNode,
                                                              const TTable& table) {
  std::vector<std::unique_ptr<TDerivedField>> result;
  if (fieldsNode.IsNull()) return result;
  for (const TXmlNode& f : fieldsNode.ChildElements(QStringLiteral("field"))) {
    const QString cls = f.Attr(QStringLiteral("class"));
    // A field without a class is not a derived one and is passed over; only those with a class
    // need a name here.
    if (cls.isEmpty()) continue;
    if (f.Attr(QStringLiteral("name")).isEmpty())
      throw EVymError(QStringLiteral("Поле класса \"%1\" без имени").arg(cls));
    if (cls == u"DL.LookupField" || cls == u"DL.JoinField") {
      // An empty type counts as text, so only an unknown word is refused.
      const auto type = FieldTypeFromName(f.Attr(QStringLiteral("type")));
      if (!type)
        throw EVymError(QStringLiteral("Поле \"%1\": неизвестный тип").arg(f.Attr(QStringLiteral("name"))));
      result.push_back(std::make_unique<TLookupField>(f, table, *type));
    } else if (cls == u"DL.PriceField") {
      result.push_back(std::make_unique<TPriceField>(f, table));
    } else if (cls == u"DL.TemplateField") {
      result.push_back(std::make_unique<TTemplateField>(f, table));
    } else if (cls == u"DL.ScaledField") {
      result.push_back(std::make_unique<TScaledField>(f, table));
    } else {
      // An unknown class raises, so a misspelt one does not silently leave the layer without its
      // field.
      throw EVymError(
          QStringLiteral("Поле \"%1\": неизвестный класс \"%2\"").arg(f.Attr(QStringLiteral("name")), cls));
    }
  }
  return result;
}
