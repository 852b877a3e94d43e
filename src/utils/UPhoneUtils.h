#pragma once
// Russian telephone numbers as users type them into the phone fields of adverts and agents: which
// texts are numbers, how they are written back, numbers found in the free text of imported adverts,
// and the keystroke filter of every phone edit.

#include <QString>

#include <cstdint>
#include <optional>

class QLineEdit;

// 0 a local number, 1 a number with an area code.
enum class TPhoneKind : std::uint8_t { Local = 0, WithCode = 1 };

struct TPhoneNumber {
  TPhoneKind Kind = TPhoneKind::Local;
  std::int64_t Value = 0;  // the number's digits read as one integer
  bool operator==(const TPhoneNumber&) const = default;
};

// The number one text holds, kind and value; nothing when it is none.
std::optional<TPhoneNumber> RecognizePhone(const QString& text);
// A value written as the unit writes numbers: 8-XXX-XXX-XXXX, XXX-XXXX and the like.
QString FormatPhoneValue(std::int64_t value);

struct TPhoneLists {
  QString Local;     // the local numbers, formatted, sorted, without repeats
  QString WithCode;  // the numbers with code, likewise
  QString Rest;      // the parts that are no numbers
};
// The parts of Text between Delimiter sorted into numbers of each kind and the rest; the lists are
// joined with Delimiter and a blank.
TPhoneLists SplitPhoneList(const QString& text, QChar delimiter = u',');

struct TExtractedPhones {
  QString Local;
  QString WithCode;
  bool Found() const { return !Local.isEmpty() || !WithCode.isEmpty(); }
};
// Cuts the numbers out of a free text, which keeps the rest. A local number right after the word
// "абонент" or its abbreviation is a subscriber box and stays.
TExtractedPhones ExtractPhonesFromText(QString& text);

// What a phone edit does with one typed character.
struct TPhoneKeyDecision {
  QChar Key;               // the character to insert; null when it is swallowed
  bool AppendSeparator{};  // ", " goes to the end of the text and the caret follows it
};
// Text is the edit's text, Caret the caret's position in it.
TPhoneKeyDecision PhoneKeyDecision(const QString& text, int caret, QChar key);
// Makes Edit filter typed characters so. Edit must be given.
void PhoneEditKeyPress(QLineEdit* edit);
