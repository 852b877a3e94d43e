/*
 * Judges the code page of an advert file, brings station and street names to the dictionaries'
 * spelling, reads numbers and finds names in a dictionary. DecideCodePage counts the bytes from
 * 128 up once and scores that table under both code pages. The two name functions lower-case the
 * text before their patterns run and capitalise it last, while the look-up ignores letter case, so
 * their results can go straight into TNameDictionary. The dictionary copies its layer's names when
 * it is built and answers later questions from that copy and from a cache of earlier answers.
 */
#include "UMakImportUtils.h"

#include <QStringDecoder>
#include <QStringList>

#include <array>

#include <climits>

namespace {

enum class TSign { Letter, Neutral, Other };

// What each byte from 128 up shows in a code page. Punctuation that Russian notes use counts for
// neither reading.
std::array<TSign, 128> SignsOf(const char* codePage) {
  static const QString neutral = QStringLiteral("№«»–—…“”„‘’°·\u00A0");
  std::array<TSign, 128> signs{};
  for (int b = 0; b < 128; ++b) {
    const char byte = char(b + 128);
    // A new decoder for each byte keeps one byte's result from depending on the byte before it.
    QStringDecoder decode(codePage);
    const QString shown = decode(QByteArrayView(&byte, 1));
    const QChar c = shown.isEmpty() ? QChar() : shown[0];
    // А to я stand in one run in Unicode, but Ё and ё lie outside it and have to be named apart.
    const bool russian =
        (c >= QChar(0x0410) && c <= QChar(0x044F)) || c == QChar(0x0401) || c == QChar(0x0451);
    signs[size_t(b)] = russian ? TSign::Letter : neutral.contains(c) ? TSign::Neutral : TSign::Other;
  }
  return signs;
}

}  // namespace

std::optional<int> DecideCodePage(const unsigned char* bytes, qsizetype size) {
  std::array<qint64, 128> counts{};
  qint64 high = 0;
  for (qsizetype i = 0; i < size; ++i)
    if (bytes[i] >= 0x80) {
      // Counting per byte value lets each code page be scored in 128 steps, whatever the size of
      // the file.
      ++counts[bytes[i] - 0x80];
      ++high;
    }
  if (high == 0) return 0;
  static const std::array<TSign, 128> dos = SignsOf("IBM866"), windows = SignsOf("windows-1251");
  struct TScore {
    qint64 Letters = 0, Other = 0;
  };
  const auto score = [&](const std::array<TSign, 128>& signs) {
    TScore s;
    for (size_t b = 0; b < 128; ++b) {
      if (signs[b] == TSign::Letter) s.Letters += counts[b];
      if (signs[b] == TSign::Other) s.Other += counts[b];
    }
    return s;
  };
  const TScore d = score(dos), w = score(windows);
  // A reading in which more than a tenth of the high bytes are no Russian letters is no Russian text:
  // the other code page's text, or neither.
  const bool dosFits = d.Other * 10 <= high, windowsFits = w.Other * 10 <= high;
  // With 100 high bytes, 10 other signs still fit (100 <= 100) and 11 do not (110 > 100).
  if (!dosFits && !windowsFits) return std::nullopt;
  if (dosFits != windowsFits) return dosFits ? 1 : 2;
  // Both readings fit: more Russian letters win, then fewer other signs, and a full tie goes to
  // Windows.
  if (d.Letters != w.Letters) return d.Letters > w.Letters ? 1 : 2;
  return d.Other < w.Other ? 1 : 2;
}

namespace {

// Marks of settlement kinds that the dictionaries do not carry.
void RemoveKindMarks(QString& s) {
  // The patterns respect letter case, so the text must already be in lower case. The last one
  // matches only when "мкад" is the whole text, and leaves it empty.
  static const QRegularExpression marks[] = {
      QRegularExpression(QStringLiteral("\\(пос\\.\\)")), QRegularExpression(QStringLiteral("\\(ст\\.\\)")),
      QRegularExpression(QStringLiteral("\\(с\\.\\)")),   QRegularExpression(QStringLiteral("\\(с/з\\)")),
      QRegularExpression(QStringLiteral("\\(с/х\\)")),    QRegularExpression(QStringLiteral("^мкад$"))};
  for (const QRegularExpression& re : marks) s.remove(re);
}

// Every word, words parted by blanks, begins with a capital.
QString ProperCase(const QString& lower) {
  QString s = lower;
  // Only a blank starts a new word: "ростов-на-дону" becomes "Ростов-на-дону".
  bool wordStart = true;
  for (QChar& c : s) {
    if (c == u' ') {
      wordStart = true;
    } else {
      if (wordStart) c = c.toUpper();
      wordStart = false;
    }
  }
  return s;
}

}  // namespace

QString NormalizeMetroName(const QString& text) {
  // Takes "пр. вернадского" as well as "пр вернадского"; both end as "Вернадского Проспект".
  static const QRegularExpression vernadsky(QStringLiteral("пр[. ]\\s*вернадского"));
  static const QRegularExpression izmailovo(QStringLiteral("измайлов[. ]\\s*парк"));
  static const QRegularExpression yangel(QStringLiteral("академика янгеля ул\\.?"));
  QString s = text.trimmed().toLower();
  s.replace(vernadsky, QStringLiteral("вернадского проспект"));
  s.replace(izmailovo, QStringLiteral("измайловский парк"));
  for (int i = 0; i < 2; ++i) s.replace(yangel, QStringLiteral("улица академика янгеля"));
  RemoveKindMarks(s);
  // A mark cut from the end leaves the blank that stood before it, hence the second trim.
  return ProperCase(s.trimmed());
}

QString NormalizeStreetName(const QString& text) {
  static const QRegularExpression chertanovo(QStringLiteral("сев.\\s*чертаново"));
  static const QRegularExpression tallinn(QStringLiteral("таллиннская"));
  QString s = text.trimmed().toLower();
  s.replace(chertanovo, QStringLiteral("северное чертаново"));
  s.replace(tallinn, QStringLiteral("таллинская"));
  RemoveKindMarks(s);
  return ProperCase(s);
}

// Works in whole tenths without floating point: "12,57" gives 12, then 120, then 125. Further
// decimals are cut, not rounded, and whatever follows the number is ignored.
int ParseTenths(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
  int value = 0;
  int digits = 0;
  while (i < n && text[i] >= u'0' && text[i] <= u'9') {
    // Eight digits keep the result at 999999999 or less, which fits an int even after the step to
    // tenths. Leading zeros count as digits too.
    if (++digits > 8) return 0;
    value = value * 10 + (text[i].unicode() - u'0');
    ++i;
  }
  value *= 10;
  if (i + 1 < n && (text[i] == u',' || text[i] == u'.') && text[i + 1] >= u'0' && text[i + 1] <= u'9')
    value += text[i + 1].unicode() - u'0';
  return value;
}

std::optional<int> LeadingInt(const QString& s) {
  long long value = 0;
  for (const QChar c : s) {
    if (c < u'0' || c > u'9') break;
    value = value * 10 + (c.unicode() - u'0');
    // Testing inside the loop stops a long run of digits before it could overflow the long long.
    if (value > INT_MAX) return std::nullopt;
  }
  if (value == 0) return std::nullopt;
  return int(value);
}

bool StartsWithText(const QString& s, const QString& prefix) {
  return s.startsWith(prefix, Qt::CaseSensitive);
}

bool ReplaceRegExprChanged(QString& s, const QRegularExpression& expr, const QString& replacement) {
  // The texts are compared, not the matches counted: a match replaced by the same text gives
  // false.
  const QString before = s;
  s.replace(expr, replacement);
  return s != before;
}

QString JoinNonEmpty(const QStringList& parts) {
  QStringList kept;
  for (const QString& p : parts)
    if (!p.isEmpty()) kept << p;
  return kept.join(QStringLiteral(", "));
}

std::optional<int> FindNameInDataLayer(IDataLayer* layer, const QString& text) {
  // Each call reads the whole layer anew, so repeated look-ups should keep a TNameDictionary
  // instead.
  return TNameDictionary(layer).Find(text);
}

TNameDictionary::TNameDictionary(IDataLayer* layer) {
  const int nameField = layer->FieldIdByName(QStringLiteral("name"));
  const int count = layer->RecordCount();
  Names.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    const std::optional<int> id = layer->RecIdByIdx(i);
    if (!id) continue;
    // A record without a name is kept with an empty one. It is never found, because empty texts
    // are turned away before the search.
    const QString name = layer->GetFieldValue(*id, nameField).value_or(QVariant()).toString().toLower();
    Names.emplace_back(*id, name);
  }
  // The first of equal names counts.
  for (auto it = Names.rbegin(); it != Names.rend(); ++it) Exact.insert(it->second, it->first);
}

std::optional<int> TNameDictionary::Find(const QString& text) const {
  if (text.isEmpty()) return std::nullopt;
  const QString key = text.toLower();
  // The cache holds misses as well, so an unknown street costs the full scan only once.
  if (const auto it = Found.constFind(key); it != Found.constEnd()) return it.value();
  std::optional<int> id = FindExact(key);
  if (!id) id = FindContaining(key);
  // This const method writes to Found, so threads that share one dictionary need a lock.
  Found.insert(key, id);
  return id;
}

std::optional<int> TNameDictionary::FindExact(const QString& text) const {
  if (text.isEmpty()) return std::nullopt;
  if (const auto exact = Exact.constFind(text.toLower()); exact != Exact.constEnd()) return exact.value();
  return std::nullopt;
}

std::optional<int> TNameDictionary::FindContaining(const QString& text) const {
  if (text.isEmpty()) return std::nullopt;
  const QString key = text.toLower();
  // A linear scan in the layer's order: when several names contain the text, the earliest record
  // wins.
  for (const auto& [recId, name] : Names)
    if (name.contains(key)) return recId;
  return std::nullopt;
}
