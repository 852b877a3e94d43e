// Random nested filters and sorts, with missing values, against SQLite's own answer on the same file.
#include "DataLayerFixtures.h"

#include "utils/UFileUtils.h"

#include <QCollator>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <iostream>

namespace {

// Record generation draws from all eight entries, while text filters draw indexes 0 to 6, so the
// null string at the end stands for a missing value in records and never becomes a filter's text.
// Two entries differ only in case, which gives ties to the case-blind comparison.
const QStringList kStreets = {QStringLiteral("Арбат"),
                              QStringLiteral("арбат"),
                              QStringLiteral("Тверская"),
                              QStringLiteral("Ёлочная"),
                              QStringLiteral("Есенина"),
                              QStringLiteral("Profsoyuznaya"),
                              QStringLiteral("ул. Льва Толстого"),
                              QString()};

// One random choice written twice: Lim in the layer's XML, Sql in SQLite's syntax. Both must
// select or order the same records, so a change to one side needs the matching change to the
// other. Sort() uses the pair too, with an ORDER BY list in Sql.
struct TLimPair {
  QString Lim, Sql;
};

// Records, filters and sorts all draw from the one Rng, so a seed fixes the whole run. Adding,
// removing or reordering a draw changes everything generated after it.
class TGenerator {
 public:
  explicit TGenerator(quint32 seed) : Rng(seed) {}
  // The upper end of bounded() is exclusive, hence hi + 1: Int(0, 1) gives 0 or 1.
  int Int(int lo, int hi) { return int(Rng.bounded(lo, hi + 1)); }

  // Builds a random filter tree by recursion. At depth 0 only the leaf kinds 0 to 3 can be drawn,
  // which ends the recursion. Kinds 5 and 6 both land in default, so and/or groups are twice as
  // likely as a negation.
  TLimPair Limit(int depth) {
    const int kind = depth > 0 ? Int(0, 6) : Int(0, 3);
    // With "1" a record lacking the field fails the leaf, with "0" it passes. The draw is made for
    // the kinds that ignore it as well.
    const QString nnm = Int(0, 1) ? QStringLiteral("1") : QStringLiteral("0");
    // For field a, condition a = 3 and nnm "0" this gives (a IS NULL OR (a IS NOT NULL AND (a =
    // 3))). When a is missing the comparison is NULL, but 0 AND NULL is 0. The three-argument
    // arg() substitutes in one pass, so text inserted from cond is not searched for placeholders
    // again.
    auto orNull = [&](const QString& field, const QString& cond) {
      // Each leaf yields 0 or 1, never SQL's NULL, so NOT and OR above it mean what they say.
      return QStringLiteral("(%1 OR (%3 IS NOT NULL AND (%2)))")
          .arg(nnm == u"1" ? QStringLiteral("0") : field + QStringLiteral(" IS NULL"), cond, field);
    };
    const QString f = QStringList{QStringLiteral("a"), QStringLiteral("b")}[Int(0, 1)];
    switch (kind) {
      case 0: {
        // hi is at least lo, so the range is never empty. Both ends belong to it, as in BETWEEN:
        // lo 6 with a width of 4 accepts 6 to 10.
        const int lo = Int(0, 6), hi = lo + Int(0, 4);
        if (Int(0, 1))
          return {
              QStringLiteral("<limit class=\"DL.IntLimit\" field=\"%1\" eq=\"%2\" not-null-meets=\"%3\"/>")
                  .arg(f)
                  .arg(lo)
                  .arg(nnm),
              orNull(f, QStringLiteral("%1 = %2").arg(f).arg(lo))};
        return {QStringLiteral(
                    "<limit class=\"DL.IntLimit\" field=\"%1\" min=\"%2\" max=\"%3\" not-null-meets=\"%4\"/>")
                    .arg(f)
                    .arg(lo)
                    .arg(hi)
                    .arg(nnm),
                orNull(f, QStringLiteral("%1 BETWEEN %2 AND %3").arg(f).arg(lo).arg(hi))};
      }
      case 1: {
        // Repeated numbers are possible, such as 3,3,7. The same comma list serves as the XML
        // attribute and as the body of IN.
        const QString values = QStringLiteral("%1,%2,%3").arg(Int(0, 9)).arg(Int(0, 9)).arg(Int(0, 9));
        return {QStringLiteral(
                    "<limit class=\"DL.IntSetLimit\" field=\"%1\" values=\"%2\" not-null-meets=\"%3\"/>")
                    .arg(f, values, nnm),
                orNull(f, QStringLiteral("%1 IN (%2)").arg(f, values))};
      }
      case 2: {
        QString eq = kStreets[Int(0, 6)];
        // Mode 0 compares the whole text, 1 looks for a fragment anywhere, 2 looks for it at a
        // fixed position.
        const int mode = Int(0, 2);
        // The shortest street has five letters and the cut starts at index 2 at the latest, so the
        // fragment has at least one character.
        if (mode > 0) eq = eq.mid(Int(0, 2), Int(1, 4));
        // Both sides of the SQL comparison go through vym_lower, because the layer is expected to
        // ignore case for Cyrillic too, and SQLite's built-in lower() folds ASCII only. Quotes are
        // doubled for the SQL literal.
        const QString q =
            QStringLiteral("vym_lower('%1')").arg(QString(eq).replace(u'\'', QStringLiteral("''")));
        if (mode == 0)
          return {QStringLiteral("<limit class=\"DL.StrLimit\" field=\"s\" eq=\"%1\" not-null-meets=\"%2\"/>")
                      .arg(eq, nnm),
                  orNull(QStringLiteral("s"), QStringLiteral("vym_lower(s) = ") + q)};
        if (mode == 1)
          return {QStringLiteral("<limit class=\"DL.StrLimit\" field=\"s\" eq=\"%1\" eq-subst-pos=\"-1\" "
                                 "not-null-meets=\"%2\"/>")
                      .arg(eq, nnm),
                  orNull(QStringLiteral("s"), QStringLiteral("instr(vym_lower(s), %1) > 0").arg(q))};
        // eq-subst-pos counts from 0 and substr from 1, hence pos + 1. Position 2 with the
        // fragment "ба" becomes substr(..., 3, 2) and matches "арбат". The position is drawn
        // independently of where the fragment was cut.
        const int pos = Int(0, 3);
        return {QStringLiteral("<limit class=\"DL.StrLimit\" field=\"s\" eq=\"%1\" eq-subst-pos=\"%2\" "
                               "not-null-meets=\"%3\"/>")
                    .arg(eq)
                    .arg(pos)
                    .arg(nnm),
                orNull(QStringLiteral("s"),
                       QStringLiteral("substr(vym_lower(s), %1, length(%2)) = %2").arg(pos + 1).arg(q))};
      }
      case 3: {
        // IS NOT NULL yields 0 or 1 by itself, so this leaf needs no orNull. It is also the one
        // leaf that tests the float field x.
        const QString g = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("s"),
                                      QStringLiteral("x")}[Int(0, 3)];
        return {QStringLiteral("<limit class=\"DL.HasValueLimit\" field=\"%1\"/>").arg(g),
                QStringLiteral("%1 IS NOT NULL").arg(g)};
      }
      case 4: {
        // The inner SQL needs no extra parentheses: in SQLite NOT binds weaker than IS, and and/or
        // groups bring their own.
        const TLimPair inner = Limit(depth - 1);
        return {QStringLiteral("<limit class=\"DL.NotLimit\">%1</limit>").arg(inner.Lim),
                QStringLiteral("NOT ") + inner.Sql};
      }
      default: {
        const bool isOr = Int(0, 1);
        QString lim, sql;
        // A group may have a single child, which must then behave like that child alone.
        const int n = Int(1, 3);
        for (int i = 0; i < n; ++i) {
          const TLimPair p = Limit(depth - 1);
          lim += p.Lim;
          sql += (i ? (isOr ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) : QString()) + p.Sql;
        }
        // The parentheses keep an OR group whole when it stands inside an AND or under a NOT.
        return {QStringLiteral("<limit class=\"DL.BooleanLimit\" op=\"%1\">%2</limit>")
                    .arg(isOr ? u"or" : u"and", lim),
                u'(' + sql + u')'};
      }
    }
  }

  // Draws zero to three keys, and the same field may come up twice. With no keys the SQL is just
  // id, which is the order expected from an empty sort element.
  TLimPair Sort() {
    QString xml, sql;
    const int n = Int(0, 3);
    for (int i = 0; i < n; ++i) {
      const int which = Int(0, 3);
      const bool desc = Int(0, 1);
      const QString field = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("x"),
                                        QStringLiteral("s")}[which];
      const QString cls = which == 3   ? QStringLiteral("DL.StrCmp")
                          : which == 2 ? QStringLiteral("DL.FloatCmp")
                                       : QStringLiteral("DL.IntCmp");
      xml += QStringLiteral("<cmp class=\"%1\" field=\"%2\"%3/>")
                 .arg(cls, field, desc ? QStringLiteral(" order=\"desc\"") : QString());
      // A descending key on a becomes "a IS NULL, a DESC, ". The first term puts missing values
      // last in both directions; without it SQLite would put them first when ascending.
      sql += QStringLiteral("%1 IS NULL, %1%2 %3, ")
                 .arg(field, which == 3 ? QStringLiteral(" COLLATE ru") : QString(),
                      desc ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    }
    // The closing id settles ties, so the expected order is unique and the lists can be compared
    // element by element.
    return {QStringLiteral("<sort>%1</sort>").arg(xml), sql + QStringLiteral("id")};
  }

 private:
  QRandomGenerator Rng;
};

// The vym_lower SQL function. NULL stays NULL, and other text is lowered by Qt, which knows
// Cyrillic.
void Lower(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const QByteArray low =
      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))).toLower().toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because low is destroyed on
  // return.
  sqlite3_result_text(ctx, low.constData(), int(low.size()), SQLITE_TRANSIENT);
}

// Collation callback for "ru". The lengths are byte counts, as fromUtf8 expects, and the first
// argument is the pointer given at registration.
int RussianOrder(void* collator, int la, const void* a, int lb, const void* b) {
  return static_cast<QCollator*>(collator)->compare(QString::fromUtf8(static_cast<const char*>(a), la),
                                                    QString::fromUtf8(static_cast<const char*>(b), lb));
}

TEST(Oracle, RandomNestedFiltersAndSortsMatchSqlite) {
  auto layer = LayerFromXml(
      TableFileDef(QStringLiteral("o.zeb"),
                   QStringLiteral("<field name=\"a\" type=\"int\"/><field name=\"b\" type=\"int\"/>"
                                  "<field name=\"x\" type=\"float\"/><field name=\"s\" type=\"text\"/>")));
  // A fixed seed makes a failing round repeatable.
  TGenerator gen(20240611);
  // The posts up to EnableControls form one batch, which has to be committed before the second
  // connection can read the records.
  layer->DisableControls();
  for (int i = 0; i < 1500; ++i) {
    // One value in five is left missing. The x values are quarters from 0 to 10, which a double
    // holds exactly, so equal values really tie.
    const auto maybe = [&](QVariant v) { return gen.Int(0, 4) == 0 ? QVariant() : v; };
    AddRecord(
        layer.Get(), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("x"), QStringLiteral("s")},
        {maybe(gen.Int(0, 9)), maybe(gen.Int(-3, 12)), maybe(gen.Int(0, 40) / 4.0), kStreets[gen.Int(0, 7)]});
  }
  layer->EnableControls();
  layer->Refresh();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(ExePath() + QStringLiteral("/o.zeb")).constData(), &db,
                            SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
  // "Арбат" and "арбат" compare equal, leaving their order to the next key or to id. SQLite keeps
  // the address of the collator, so it must live until the database is closed.
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // The function and the collation belong to this connection and must be registered before a
  // statement that names them is prepared.
  sqlite3_create_function(db, "vym_lower", 1, SQLITE_UTF8, nullptr, Lower, nullptr, nullptr);
  sqlite3_create_collation(db, "ru", SQLITE_UTF8, &collator, RussianOrder);

  for (int round = 0; round < 150; ++round) {
    const TLimPair lim = gen.Limit(3);
    const TLimPair sort = gen.Sort();
    layer->SetLimXmlEx(QStringLiteral("<lim>%1</lim>").arg(lim.Lim), lfQuiet);
    layer->SetSortXML(sort.Lim);
    std::vector<int> expected;
    const QByteArray sql =
        QStringLiteral("SELECT id FROM records WHERE %1 ORDER BY %2").arg(lim.Sql, sort.Sql).toUtf8();
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sql.constData();
    while (sqlite3_step(st) == SQLITE_ROW) expected.push_back(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    // Prints the field values of the first pair of ids that differ. If one list is just the
    // beginning of the other, nothing is printed here and the assertion below reports the
    // difference.
    if (RecIds(layer.Get()) != expected) {
      const auto got = RecIds(layer.Get());
      for (size_t i = 0; i < got.size() && i < expected.size(); ++i)
        if (got[i] != expected[i]) {
          for (int id : {got[i], expected[i]})
            std::cerr << id << ": a=" << Text(layer.Get(), id, "a").toStdString()
                      << " b=" << Text(layer.Get(), id, "b").toStdString()
                      << " x=" << Text(layer.Get(), id, "x").toStdString() << " s=["
                      << Text(layer.Get(), id, "s").toStdString() << "]\n";
          break;
        }
    }
    // The first mismatch ends the test and shows the filter, the sort and the SQL that produced
    // it.
    ASSERT_EQ(RecIds(layer.Get()), expected) << lim.Lim.toStdString() << "\n"
                                             << sort.Lim.toStdString() << "\n"
                                             << sql.constData();
  }
  sqlite3_close(db);
}

}  // namespace
