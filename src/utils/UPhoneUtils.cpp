/*
 * Phone numbers are recognized, formatted, sorted into lists, cut out of free text and policed
 * while typed. Recognition is the core: it turns a string into a kind and a numeric value, and
 * both the list splitter and the text extractor rely on its verdict. The splitter outputs
 * formatted values, whereas the extractor keeps each number as it was written and removes it from
 * the caller's text. Typing is handled separately by a pure decision function that an event filter
 * applies to the line edit.
 */
#include "UPhoneUtils.h"

#include "utils/UVymError.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <memory>
#include <set>
#include <vector>

namespace {
// The values index kPatterns, so both must keep the same order.
enum TPattern : int { kWithCodeParen = 0, kWithCode = 1, kLocal = 2, kCandidate = 3, kCandidateParen = 4 };

constexpr std::array<const char*, 5> kPatterns = {
    R"((\(?8[- ]?)?\(?(\d{2,5})\)[- ]?(\d\d{0,2})-?\d-?\d-?\d\d)",
    R"((8[- ]?)?(\d{2,5})[- ]?(\d\d{0,2})-?\d-?\d-?\d\d)",
    R"([12345679]\d\d-?\d\d-?\d\d)",
    R"([^-0-9]([- \d]{1,20})[^-0-9])",
    // A number with its code in parentheses, which the digit runs above cannot hold whole.
    R"((?<![\d+])(?:\+ ?7[- ]?|8[- ]?)?\(\d{2,5}\)[- ]?\d\d{0,2}-?\d-?\d-?\d\d(?!\d))",
};

// The compiled patterns, each compiled when first asked for.
class TReList {
 public:
  const QRegularExpression& GetRe(int index) {
    index &= 0x7F;
    if (index >= int(List.size())) List.resize(index + 1);
    // Each expression lives in its own heap object, so a reference handed out earlier stays valid
    // when the vector grows. ExtractPhonesFromText holds two at once and needs this.
    if (!List[index])
      List[index] = std::make_unique<QRegularExpression>(QString::fromLatin1(kPatterns.at(index)));
    return *List[index];
  }

 private:
  std::vector<std::unique_ptr<QRegularExpression>> List;
};

TReList& GetReList() {
  static TReList list;
  return list;
}

// Everything but ASCII digits is ignored. No digits, or too many for 64 bits, give 0, which the
// callers' range checks reject.
std::int64_t DigitsValue(const QString& text) {
  QString digits;
  for (QChar c : text)
    if (c >= u'0' && c <= u'9') digits += c;
  bool ok = false;
  const std::int64_t value = digits.toLongLong(&ok);
  return ok ? value : 0;
}

std::optional<TPhoneNumber> RecognizeWithCode(const QString& text, TPattern pattern) {
  const QRegularExpressionMatch m = GetReList().GetRe(pattern).match(text);
  if (!m.hasMatch()) return std::nullopt;
  const QString whole = m.captured(0);
  const QString trunk = m.captured(1);
  // Code, first block and the four closing digits, without the trunk prefix: "(495) 123-45-67"
  // counts 3 + 3 + 4 = 10.
  const qsizetype digits = m.capturedLength(2) + m.capturedLength(3) + 4;
  // "(843) 123-45-67": the greedy trunk prefix took the first digit of the code; the ten digits are
  // the code and the number, as for "812 123-45-67".
  const bool codeBeginsWith8 = digits == 9 && trunk.endsWith(u'8') && m.capturedStart(2) == m.capturedEnd(1);
  // Ten digits are the normal case. Other counts pass only for the listed forms, such as "7495
  // 123-45-67", where the leading 7 is read as part of the code and the count is 11.
  if (digits != 10) {
    const bool accepted = (whole.startsWith(u'7') && whole.size() > 10) ||
                          whole.startsWith(QLatin1String("812")) || codeBeginsWith8 ||
                          (digits == 8 && m.captured(2).startsWith(u'2'));
    if (!accepted) return std::nullopt;
  }
  // Anything but blanks after the number means that the text is more than one phone.
  if (!text.mid(m.capturedEnd(0)).trimmed().isEmpty()) return std::nullopt;
  // Decides whether an 8 must be put in front. "(495) 123-45-67" has no trunk prefix and becomes
  // 84951234567, while "8 495 123-45-67" already carries it. In "812 123-45-67" the 8 belongs to
  // the code, so another is added: 88121234567. A leading 7 stands as it is.
  const bool addTrunk = (!m.hasCaptured(1) || trunk.isEmpty())
                            ? !whole.startsWith(u'7')
                            : whole.startsWith(QLatin1String("812")) || codeBeginsWith8;
  const std::int64_t value = DigitsValue(addTrunk ? u'8' + whole : whole);
  if (value < 10'000'000LL || value > 99'999'999'999LL) return std::nullopt;
  return TPhoneNumber{TPhoneKind::WithCode, value};
}

void JoinTo(QString& list, const QString& item, const QString& separator) {
  if (!list.isEmpty()) list += separator;
  list += item;
}

bool IsCyrillicLetter(QChar c) {
  return c >= QChar(0x0410) && c <= QChar(0x044F);
}

// The word before Pos (blanks and points skipped) is "абонент" or the start of it.
bool AfterSubscriberWord(const QString& text, qsizetype pos) {
  // Walks backwards from pos and compares only as many letters as the word has, up to seven, so
  // both "аб." and "абонента" match. The extractor uses this to leave a seven-digit subscriber
  // number in the text.
  qsizetype i = pos;
  while (i >= 0 && (text[i] == u' ' || text[i] == u'.')) --i;
  if (i < 0 || !IsCyrillicLetter(text[i])) return false;
  const qsizetype end = i + 1;
  while (i >= 0 && IsCyrillicLetter(text[i])) --i;
  const QString word = text.mid(i + 1, end - i - 1).toLower();
  const QString subscriber = QStringLiteral("абонент");
  const qsizetype n = std::min<qsizetype>(7, word.size());
  return word.left(n) == subscriber.left(n);
}

// One part per delimited piece, blanks around it trimmed.
QStringList DelimitedStrToStrings(const QString& text, QChar delimiter) {
  QStringList parts;
  for (const QString& piece : text.split(delimiter)) parts << piece.trimmed();
  return parts;
}

bool IsDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}
}  // namespace

// Forms with a code are tried first, since the local pattern could match the tail of a longer
// number. The local value is taken from the whole text, so "12 123-45-67" yields 121234567,
// exceeds seven digits and is refused.
std::optional<TPhoneNumber> RecognizePhone(const QString& text) {
  if (auto number = RecognizeWithCode(text, kWithCodeParen)) return number;
  if (auto number = RecognizeWithCode(text, kWithCode)) return number;
  const QRegularExpressionMatch m = GetReList().GetRe(kLocal).match(text);
  if (!m.hasMatch() || !text.mid(m.capturedEnd(0)).trimmed().isEmpty()) return std::nullopt;
  const std::int64_t value = DigitsValue(text);
  if (value < 10'000 || value > 9'999'999) return std::nullopt;
  return TPhoneNumber{TPhoneKind::Local, value};
}

// 84951234567 becomes "8-495-123-4567", and so does 74951234567, because the first digit is
// replaced by 8. Five to seven digits split before the last four, as in "123-4567". Lengths
// without a rule come back as plain digits.
QString FormatPhoneValue(std::int64_t value) {
  QString s = QString::number(value).remove(u'-');
  if (s.size() == 11 && (s.startsWith(u'8') || s.startsWith(u'7')))
    return QStringLiteral("8-") + s.mid(1, 3) + u'-' + s.mid(4, 3) + u'-' + s.mid(7);
  if (s.size() == 9 && (s.startsWith(QLatin1String("82")) || s.startsWith(QLatin1String("84"))))
    return s.left(1) + u'-' + s.mid(1, 3) + u'-' + s.mid(4);
  if (s.size() >= 5 && s.size() <= 7) return s.left(s.size() - 4) + u'-' + s.right(4);
  return s;
}

TPhoneLists SplitPhoneList(const QString& text, QChar delimiter) {
  TPhoneLists out;
  const QString separator = QString(delimiter) + u' ';
  // The index is the number's kind, 0 for local and 1 for with code. The sets sort by text and
  // drop duplicates after formatting, so two spellings of one number appear once; unrecognized
  // parts keep their order and repeats.
  std::array<std::set<QString>, 2> lists;
  for (const QString& part : DelimitedStrToStrings(text, delimiter)) {
    if (part.isEmpty()) continue;
    if (const std::optional<TPhoneNumber> number = RecognizePhone(part))
      lists[int(number->Kind)].insert(FormatPhoneValue(number->Value));
    else
      JoinTo(out.Rest, part, separator);
  }
  out.Local = QStringList(lists[0].begin(), lists[0].end()).join(separator);
  out.WithCode = QStringList(lists[1].begin(), lists[1].end()).join(separator);
  return out;
}

TExtractedPhones ExtractPhonesFromText(QString& text) {
  TExtractedPhones found;
  // The candidate pattern needs a character on each side of a digit run; the added blanks let a
  // number at either edge match.
  text = u' ' + text + u' ';
  const QRegularExpression& candidate = GetReList().GetRe(kCandidate);
  const QRegularExpression& withParen = GetReList().GetRe(kCandidateParen);
  qsizetype from = 0;
  for (;;) {
    const QRegularExpressionMatch m = candidate.match(text, from);
    // A number in parentheses that begins before the next digit run is taken whole first.
    const QRegularExpressionMatch p = withParen.match(text, from);
    if (p.hasMatch() && (!m.hasMatch() || p.capturedStart(0) <= m.capturedStart(1))) {
      const QString number = p.captured(0);
      if (RecognizePhone(number)) {
        JoinTo(found.WithCode, number, QStringLiteral(", "));
        qsizetype start = p.capturedStart(0), length = p.capturedLength(0);
        // One of the blanks around it goes with it.
        if (start > 0 && text[start - 1] == u' ' && start + length < text.size() &&
            text[start + length] == u' ')
          ++length;
        text.remove(start, length);
        from = start;
      } else {
        from = p.capturedEnd(0);
      }
      continue;
    }
    if (!m.hasMatch()) break;
    const QString digits = m.captured(1);
    const std::optional<TPhoneNumber> number = RecognizePhone(digits);
    if (!number || (number->Kind == TPhoneKind::Local && AfterSubscriberWord(text, m.capturedStart(1) - 1))) {
      // The character that ended the run may begin the next number ("12 (495) 123-45-67"), and a
      // number in brackets may begin inside it ("т. 8 (495) 123-45-67").
      from = m.capturedEnd(1);
      // This start lies beyond the beginning of the digit run, or the branch above would have
      // taken it, so the scan still moves forward and the loop ends.
      if (p.hasMatch() && p.capturedStart(0) < from) from = p.capturedStart(0);
      continue;
    }
    JoinTo(number->Kind == TPhoneKind::Local ? found.Local : found.WithCode, digits.trimmed(),
           QStringLiteral(", "));
    const qsizetype start = m.capturedStart(0);
    // Only the run between its two delimiting characters is cut. Both delimiters stay, which keeps
    // the neighbouring words apart, and the scan resumes behind them.
    text.remove(start + 1, m.capturedLength(0) - 2);
    from = start + 2;
  }
  text = u' ' + text.trimmed() + u' ';
  static const QRegularExpression edges(QStringLiteral("^[\\t ,:;]+|[\\t ,:;]+$"));
  text.replace(edges, QString());
  text = text.trimmed();
  // A phone label at the very start has lost its number by now; trimming had to come first to
  // bring it to the front.
  if (text.left(2).toUpper() == QStringLiteral("Т.")) text.remove(0, 2);
  return found;
}

// Decides without touching the widget. A non-null Key is the character to insert, possibly not the
// one typed; AppendSeparator asks for ", " at the end; a default result swallows the key.
TPhoneKeyDecision PhoneKeyDecision(const QString& text, int caret, QChar key) {
  caret = std::clamp(caret, 0, int(text.size()));
  const QChar prev = caret > 0 ? text[caret - 1] : QChar();
  const QChar next = caret < text.size() ? text[caret] : QChar();
  if (key == u'.' || key == u';') key = u',';
  if (IsDigit(key) || key == u'(' || key == u')') return {key};
  if (key == u' ') {
    // The token is what stands between the last blank and the caret, stripped of hyphens and
    // parentheses. "123-45-67" leaves seven characters and counts as complete, so a blank there
    // starts the next number. After "(495)" only three remain, and the blank turns into "-"
    // instead.
    QString token = text.left(caret);
    token = token.mid(token.lastIndexOf(u' ') + 1);
    token.remove(u'-').remove(u'(').remove(u')');
    token = token.trimmed();
    const bool whole = !token.isEmpty() && ((token[0] == u'+' && token.size() == 12) ||
                                            (token[0] == u'8' && token.size() == 11) ||
                                            (token[0] != u'+' && token[0] != u'8' && token.size() == 7));
    if (whole) return {QChar(), true};
    if ((prev == u')' || IsDigit(prev)) && (next.isNull() || next == u'(' || IsDigit(next))) return {u'-'};
    return {};
  }
  if (key == u'+') return caret == 0 || prev == u' ' ? TPhoneKeyDecision{key} : TPhoneKeyDecision{};
  // The typed comma itself is never inserted; after a digit it becomes the full separator,
  // elsewhere it is dropped.
  if (key == u',') return {QChar(), IsDigit(prev)};
  if (key == u'-') return prev == u')' || IsDigit(prev) ? TPhoneKeyDecision{key} : TPhoneKeyDecision{};
  return {};
}

namespace {
class TPhoneKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    // The cast holds because PhoneEditKeyPress installs this filter on line edits only.
    auto* edit = static_cast<QLineEdit*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    // Control keys (copy, paste, cut, Backspace, the arrows) pass; only typed characters are judged.
    if (key->text().size() != 1 || key->text()[0].isNull() || !key->text()[0].isPrint()) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const TPhoneKeyDecision decision = PhoneKeyDecision(edit->text(), edit->cursorPosition(), key->text()[0]);
    if (decision.AppendSeparator) {
      edit->setText(edit->text() + QStringLiteral(", "));
      edit->setCursorPosition(int(edit->text().size()));
    }
    if (!decision.Key.isNull()) {
      // An unchanged character goes on to the edit's own handling. A substituted one is inserted
      // here and the original event is consumed, otherwise both would appear.
      if (decision.Key == key->text()[0]) return false;
      edit->insert(QString(decision.Key));
    }
    return true;
  }
};
}  // namespace

void PhoneEditKeyPress(QLineEdit* edit) {
  VYM_ASSERT(edit);
  // The edit is the filter's parent and destroys it along with itself.
  edit->installEventFilter(new TPhoneKeyFilter(edit));
}
