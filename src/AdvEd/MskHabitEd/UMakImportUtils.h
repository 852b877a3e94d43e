#pragma once
// The small rules of reading advert files of the "МАКЛЕР" format: which bytes tell the code page,
// how station, district and street names are brought to the dictionaries' form, numbers as the
// format writes them, and the look-up of a name in a dictionary.

#include "datalayer/IDataLayer.h"

#include <QHash>
#include <QRegularExpression>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The code page of a file's bytes, judged by the whole of them: each reading is scored by the Russian
// letters its high bytes give and the other signs it would show. 1 the DOS code page, 2 the Windows
// one, 0 when no byte is above 127, nothing when neither reading is Russian text.
std::optional<int> DecideCodePage(const unsigned char* bytes, qsizetype size);

QString NormalizeMetroName(const QString& text);
QString NormalizeStreetName(const QString& text);
// An area or a price in tenths: "12" 120, "12.5" and "12,57" 125, ".5" 5; no digits or more than 8 give 0.
int ParseTenths(const QString& text);
// The leading decimal digits of S; nothing when there are none or they read as 0 (or do not fit).
std::optional<int> LeadingInt(const QString& s);
bool StartsWithText(const QString& s, const QString& prefix);  // letter case counts
// Replaces every match; true when S changed.
bool ReplaceRegExprChanged(QString& s, const QRegularExpression& expr, const QString& replacement);
// The non-empty parts joined with ", ".
QString JoinNonEmpty(const QStringList& parts);

// The record id of the dictionary's entry for Text (field "name", letter case aside): the first whose
// name is Text, else the first whose name contains it. An empty text finds nothing.
std::optional<int> FindNameInDataLayer(IDataLayer* layer, const QString& text);

// The same look-up over names read once, for many look-ups: an import asks for the same streets and
// stations again and again.
class TNameDictionary {
 public:
  explicit TNameDictionary(IDataLayer* layer);
  std::optional<int> Find(const QString& text) const;
  // Only a name that is Text, letter case aside; only one that contains it.
  std::optional<int> FindExact(const QString& text) const;
  std::optional<int> FindContaining(const QString& text) const;

 private:
  std::vector<std::pair<int, QString>> Names;  // record id, lower-cased name, in the layer's order
  QHash<QString, int> Exact;                   // the first id of each lower-cased name
  mutable QHash<QString, std::optional<int>> Found;
};
