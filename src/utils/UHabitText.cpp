/*
 * Advert records become one readable line here. The record's XML is read field by field, each
 * known value is appended as a part ending in a comma and a blank, and a last step tidies the
 * punctuation. The kind of record decides which sequence of parts is used, while address and
 * contacts are shared by both. Unknown values are dropped together with their labels, so callers
 * can append fields without testing them first.
 */
#include "UHabitText.h"

#include "datalayer/URecordXml.h"

#include "utils/UNumUtils.h"
#include "utils/UVymError.h"

#include <cmath>

namespace {

QString Field(const TXmlNode& record, const char* name) {
  return record.FirstChildElement(QString::fromLatin1(name)).Text();
}

// An absent element, blank text or anything but a whole number reads as 0, which the callers treat
// as not given.
int IntField(const TXmlNode& record, const char* name) {
  bool ok = false;
  const int value = Field(record, name).trimmed().toInt(&ok);
  return ok ? value : 0;
}

bool IsUnknown(const QString& trimmed) {
  return trimmed.isEmpty() || trimmed == u"?" || trimmed == u"???";
}

// Counts as given when it is a number that is not 0 to four decimals, as amounts of money are kept.
bool IsArea(const QString& text) {
  // The value is scaled and rounded before the test: 0.0001 becomes 1 and counts, 0.00004 becomes
  // 0.4, rounds to 0 and does not.
  const std::optional<double> value = GetFloatValue(text);
  return value && std::llround(*value * 10000) != 0;
}

// The spelled-out forms end in a blank and the numeric ones do not. The caller's " в " brings its
// own blank, and the double one that may result is merged in Finish. Counts from 6 to 20 share one
// Russian plural ending, which 21 would not; outside 1 to 20 the text is empty.
QString RoomsOffered(int count) {
  switch (count) {
    case 1:
      return QStringLiteral("комната ");
    case 2:
      return QStringLiteral("две комнаты ");
    case 3:
      return QStringLiteral("три комнаты ");
    case 4:
      return QStringLiteral("четыре комнаты ");
    case 5:
      return QStringLiteral("пять комнат ");
    default:
      return count >= 6 && count <= 20 ? QString::number(count) + QStringLiteral(" комнат") : QString();
  }
}

// Every part ended in ", ": the last comma goes, and what empty or blank-edged values left is merged.
// Each replacement is a single pass, so three commas in a row still leave two.
QString Finish(QString text) {
  // Trimming first removes the blank after the last comma, so that chop hits the comma: "a, b, "
  // becomes "a, b," and then "a, b". An empty text passes through unchanged.
  text = text.trimmed();
  text.chop(1);
  text.replace(QStringLiteral("  "), QStringLiteral(" "));
  text.replace(QStringLiteral(" ,"), QStringLiteral(","));
  text.replace(QStringLiteral(",,"), QStringLiteral(","));
  return text;
}

void AppendAddress(const TXmlNode& record, QString& text) {
  AppendTextPart(Field(record, "street_name"), text);
  AppendTextPart(Field(record, "bldaddr"), text, QStringLiteral("д."));
}

// These parts close both kinds of line, in the fixed order comment, phones, price.
void AppendContacts(const TXmlNode& record, QString& text) {
  AppendTextPart(Field(record, "cm_fmt"), text);
  AppendTextPart(Field(record, "phones"), text, QStringLiteral("Тел.: "));
  AppendTextPart(Field(record, "prc_fmt_usd"), text, QStringLiteral("Цена,$: "));
}

}  // namespace

// Value " 12 " with prefix "д." appends "д.12, ". Prefix and suffix are not trimmed, so their
// inner blanks count, and they vanish together with an unknown value.
void AppendTextPart(const QString& value, QString& text, const QString& prefix, const QString& suffix) {
  const QString trimmed = value.trimmed();
  if (IsUnknown(trimmed)) return;
  text += prefix + trimmed + suffix + QStringLiteral(", ");
}

QString AreasText(const QString& total, const QString& living, const QString& kitchen, const QString& rooms) {
  const QString t = total.trimmed();
  const QString l = living.trimmed();
  const QString k = kitchen.trimmed();
  // Room areas that only repeat the living area say nothing more.
  const QString r = rooms.trimmed() == l ? QString() : rooms.trimmed();
  // Each given area sets one bit: total 8, living 4, kitchen 2, rooms 1. Total 54, living 32,
  // kitchen 9 and rooms 32 give 14, because rooms equal to living were blanked above, and the text
  // is "54/32/9". The slash form needs total and kitchen plus living or rooms; other combinations
  // are labelled in words, since bare numbers would be ambiguous.
  const int n = (IsArea(t) ? 8 : 0) | (IsArea(l) ? 4 : 0) | (IsArea(k) ? 2 : 0) | (IsArea(r) ? 1 : 0);
  switch (n) {
    case 1:
      return QStringLiteral("комнаты (") + r + u')';
    case 2:
      return QStringLiteral("кухня ") + k;
    case 3:
      return QStringLiteral("комнаты (") + r + QStringLiteral("), кухня ") + k;
    case 4:
      return QStringLiteral("жилая ") + l;
    case 5:
      return QStringLiteral("жилая ") + l + u'(' + r + u')';
    case 6:
      return QStringLiteral("жилая ") + l + QStringLiteral(", кухня ") + k;
    case 7:
      return QStringLiteral("жилая ") + l + u'(' + r + QStringLiteral("), кухня ") + k;
    case 8:
      return QStringLiteral("общ. ") + t;
    case 9:
      return QStringLiteral("общ. ") + t + QStringLiteral(", комнаты (") + r + u')';
    case 10:
      return QStringLiteral("общ. ") + t + QStringLiteral(", кухня ") + k;
    case 11:
      // With no living area the rooms take its place, and the parentheses tell the two apart.
      return t + QStringLiteral("/(") + r + QStringLiteral(")/") + k;
    case 12:
      return QStringLiteral("общ. ") + t + QStringLiteral(", жилая ") + l;
    case 13:
      return QStringLiteral("общ. ") + t + QStringLiteral(", жилая ") + l + u'(' + r + u')';
    case 14:
      return t + u'/' + l + u'/' + k;
    case 15:
      return t + u'/' + l + u'(' + r + QStringLiteral(")/") + k;
    default:
      return QString();
  }
}

// Type 1 describes the whole flat by its room count, type 2 the rooms offered within it. With
// slrmqt 2 and tlrmqt 3 the second begins "две комнаты в 3-комн. кв-ре" once tidied. A room count
// of 0 drops the flat's size from either form.
QString FlatHabitText(const TXmlNode& record) {
  QString text;
  const int aptp = IntField(record, "aptp_id");
  const int rooms = IntField(record, "tlrmqt");
  VYM_ASSERT(aptp == 1 || aptp == 2);
  if (aptp == 1) {
    if (rooms != 0) AppendTextPart(QString::number(rooms) + QStringLiteral("-комн. кв-ра"), text);
  } else {
    const QString offered = RoomsOffered(IntField(record, "slrmqt"));
    if (!offered.isEmpty())
      AppendTextPart(rooms != 0 ? offered + QStringLiteral(" в ") + QString::number(rooms) +
                                      QStringLiteral("-комн. кв-ре")
                                : offered,
                     text);
  }
  // An empty region must not leave a stray comma behind, so it is a part like any other.
  AppendTextPart(Field(record, "rgn_name"), text);
  AppendAddress(record, text);
  const int floor = IntField(record, "bldflr");
  const int floors = IntField(record, "bldht");
  // A floor is shown only together with the building's height, as in "3/9"; one number alone would
  // be unclear.
  if (floor != 0 && floors != 0)
    AppendTextPart(QString::number(floor) + u'/' + QString::number(floors), text);
  // When no area is given the text is empty, and AppendTextPart then adds nothing.
  AppendTextPart(AreasText(Field(record, "sqtl10"), Field(record, "sqlf10"), Field(record, "sqkt10"),
                           Field(record, "sqdl10")),
                 text);
  AppendContacts(record, text);
  return Finish(text);
}

QString CountryHabitText(const TXmlNode& record) {
  QString text;
  // "Продажа: дом"; with either half unknown the other stands alone, with both nothing.
  QStringList kind;
  // The names are collected before joining so that the colon appears only between two known
  // halves.
  for (const char* name : {"optp_name", "obtp_name"}) {
    const QString value = Field(record, name).trimmed();
    if (!IsUnknown(value)) kind.append(value);
  }
  AppendTextPart(kind.join(QStringLiteral(": ")), text);
  AppendTextPart(Field(record, "country_name"), text);
  AppendTextPart(Field(record, "rgn_name"), text);
  AppendTextPart(Field(record, "road_name"), text);
  // The unit is passed as a suffix, so it disappears along with an unknown distance.
  AppendTextPart(Field(record, "to_mkad_fmt"), text, QString(), QStringLiteral(" км от МКАД"));
  AppendAddress(record, text);
  AppendTextPart(Field(record, "addr"), text);
  AppendTextPart(Field(record, "pl_fmt"), text, QStringLiteral("пл.дома: "));
  AppendTextPart(Field(record, "pl_s_fmt"), text, QStringLiteral("пл.участка: "));
  AppendTextPart(Field(record, "gas_name"), text, QStringLiteral("газ: "));
  AppendTextPart(Field(record, "water_name"), text, QStringLiteral("вода: "));
  AppendTextPart(Field(record, "heat_name"), text, QStringLiteral("отопление: "));
  AppendTextPart(Field(record, "electro_name"), text, QStringLiteral("электричество: "));
  AppendTextPart(Field(record, "guard_name"), text, QStringLiteral("охрана: "));
  AppendTextPart(Field(record, "pmg_name"), text, QStringLiteral("ПМЖ: "));
  AppendContacts(record, text);
  return Finish(text);
}

QString NodeHabitText(const TXmlNode& record) {
  // The element's presence decides, not its value: an empty aptp_id still selects the flat text
  // and fails the assertion there.
  return record.FirstChildElement(QStringLiteral("aptp_id")).IsNull() ? CountryHabitText(record)
                                                                      : FlatHabitText(record);
}

QString RecordHabitText(IDataLayer* layer, int recId) {
  VYM_ASSERT(layer);
  TXmlDocument doc;
  // The comment and the address are packed texts: the line shows what they say, not their packing.
  return NodeHabitText(
      ParamBin2Text(Record2DOMNode(layer, doc, recId), {QStringLiteral("cm_fmt"), QStringLiteral("addr")}));
}
