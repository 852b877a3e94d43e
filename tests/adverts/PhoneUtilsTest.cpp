#include "TestSupport.h"

#include "utils/UPhoneUtils.h"
#include "utils/UVymError.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString Formatted(const QString& text) {
  const std::optional<TPhoneNumber> number = RecognizePhone(text);
  return number ? QString::number(int(number->Kind)) + u' ' + FormatPhoneValue(number->Value)
                : QStringLiteral("-");
}

TEST(PhoneNumbers, RecognisesAndFormats) {
  struct Case {
    const char* text;
    const char* expected;  // kind and the formatted number, "-" for none
  };
  for (const Case& c : {
           Case{"(495) 123-45-67", "1 8-495-123-4567"},
           {"8 495 123-45-67", "1 8-495-123-4567"},
           {"812 123-45-67", "1 8-812-123-4567"},
           {"8 (495) 123-45-67", "1 8-495-123-4567"},
           {"74951234567", "1 8-495-123-4567"},
           // An area code beginning with 8 is taken whole, with or without parentheses.
           {"(843) 123-45-67", "1 8-843-123-4567"},
           {"843 123-45-67", "1 8-843-123-4567"},
           {"(812) 123-45-67", "1 8-812-123-4567"},
           {"123-45-67", "0 123-4567"},
           {"  123-45-67  ", "0 123-4567"},
           // Digits beyond seven make it no local number, though the tail matches.
           {"11 123-45-67", "-"},
           {"(495) 123-45-67 доб.", "-"},
           {"звонить вечером", "-"},
           {"12-34", "-"},
           {"", "-"},
       })
    EXPECT_EQ(Formatted(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(PhoneNumbers, FormatsByLength) {
  EXPECT_EQ(FormatPhoneValue(74951234567), QStringLiteral("8-495-123-4567"));
  EXPECT_EQ(FormatPhoneValue(821234567), QStringLiteral("8-212-34567"));
  EXPECT_EQ(FormatPhoneValue(12345), QStringLiteral("1-2345"));
  EXPECT_EQ(FormatPhoneValue(1234), QStringLiteral("1234"));
  EXPECT_EQ(FormatPhoneValue(1234567890), QStringLiteral("1234567890"));
}

TEST(PhoneNumbers, SplitsAListIntoKindsAndRest) {
  const TPhoneLists lists = SplitPhoneList(
      QStringLiteral("765-43-21, (495) 123-45-67, звонить вечером, 123-45-67, 123 45 67,, 8 812 1234567"));
  EXPECT_EQ(lists.Local, QStringLiteral("123-4567, 765-4321"));
  EXPECT_EQ(lists.WithCode, QStringLiteral("8-495-123-4567, 8-812-123-4567"));
  EXPECT_EQ(lists.Rest, QStringLiteral("звонить вечером, 123 45 67"));
  const TPhoneLists empty = SplitPhoneList(QString());
  EXPECT_TRUE(empty.Local.isEmpty() && empty.WithCode.isEmpty() && empty.Rest.isEmpty());
}

TEST(PhoneNumbers, ExtractsNumbersFromFreeText) {
  QString text = QStringLiteral("Иван 123-45-67, 8 495 765-43-21 вечером");
  TExtractedPhones found = ExtractPhonesFromText(text);
  EXPECT_TRUE(found.Found());
  EXPECT_EQ(found.Local, QStringLiteral("123-45-67"));
  // The digit run keeps its inner blanks.
  EXPECT_EQ(found.WithCode, QStringLiteral("8 495 765-43-21"));
  EXPECT_EQ(text, QStringLiteral("Иван, вечером"));
  QString only = QStringLiteral("Т. 8 495 765-43-21");
  EXPECT_EQ(ExtractPhonesFromText(only).WithCode, QStringLiteral("8 495 765-43-21"));
  EXPECT_EQ(only, QString());

  // A local number after the subscriber word, whole or cut short, stays; one with code does not.
  for (const char* word : {"аб", "аб.", "абон.", "Абонент", "абонентский"}) {
    QString box = QString::fromUtf8(word) + QStringLiteral(" 123-45-67, тел. 8 495 765-43-21");
    found = ExtractPhonesFromText(box);
    EXPECT_TRUE(found.Local.isEmpty()) << word;
    EXPECT_EQ(found.WithCode, QStringLiteral("8 495 765-43-21")) << word;
    EXPECT_TRUE(box.contains(QStringLiteral("123-45-67"))) << word;
  }

  // Every form the phone field takes is cut out whole, the code in brackets with it.
  const std::pair<const char*, const char*> bracketed[] = {
      {"звоните (495) 123-45-67 вечером", "(495) 123-45-67"},
      {"т. 8 (495) 123-45-67", "8 (495) 123-45-67"},
      {"+7 (495) 123-45-67, Иван", "+7 (495) 123-45-67"},
      {"тел.8(4951)23-45-67", "8(4951)23-45-67"}};
  for (const auto& [note, number] : bracketed) {
    QString text = QString::fromUtf8(note);
    found = ExtractPhonesFromText(text);
    EXPECT_EQ(found.WithCode, QString::fromUtf8(number)) << note;
    EXPECT_FALSE(text.contains(u'(') || text.contains(QStringLiteral("495"))) << text.toStdString();
  }
  // A number in brackets that is not one leaves the note, and the numbers around it, as they were.
  QString mixed = QStringLiteral("кв. (12) 3 этаж, 123-45-67 (Иван), 12 (495) 765-43-21");
  found = ExtractPhonesFromText(mixed);
  EXPECT_EQ(found.Local, QStringLiteral("123-45-67"));
  EXPECT_EQ(found.WithCode, QStringLiteral("(495) 765-43-21"));
  EXPECT_EQ(mixed, QStringLiteral("кв. (12) 3 этаж,(Иван), 12"));

  QString none = QStringLiteral("  кирпичный дом, 5 этаж  ");
  EXPECT_FALSE(ExtractPhonesFromText(none).Found());
  EXPECT_EQ(none, QStringLiteral("кирпичный дом, 5 этаж"));
}

TEST(PhoneNumbers, KeyDecisions) {
  struct Case {
    const char* text;
    int caret;
    char key;
    char inserted;  // 0 when swallowed
    bool appends;
  };
  for (const Case& c : {
           Case{"123-45-67", 9, ' ', 0, true},   // a whole local number ends with ", "
           {"8495123456", 10, ' ', '-', false},  // not yet whole: a blank between digits is a dash
           {"84951234567", 11, ' ', 0, true},
           {"+74951234567", 12, ' ', 0, true},
           {"(495)", 5, ' ', '-', false},
           {"12", 1, ' ', '-', false},
           {"12 ", 3, ' ', 0, false},
           {"", 0, '+', '+', false},
           {"12 ", 3, '+', '+', false},
           {"12", 2, '+', 0, false},
           {"12", 2, ',', 0, true},
           {"12", 2, '.', 0, true},
           {"12", 2, ';', 0, true},
           {"12 ", 3, ',', 0, false},
           {"12", 2, '-', '-', false},
           {"(", 1, '-', 0, false},
           {"12", 2, 'a', 0, false},
           {"12", 2, '5', '5', false},
           {"", 0, '(', '(', false},
       }) {
    const TPhoneKeyDecision d = PhoneKeyDecision(QString::fromLatin1(c.text), c.caret, QLatin1Char(c.key));
    EXPECT_EQ(d.Key, c.inserted ? QChar(QLatin1Char(c.inserted)) : QChar()) << c.text << " " << c.key;
    EXPECT_EQ(d.AppendSeparator, c.appends) << c.text << " " << c.key;
  }
}

TEST(PhoneNumbers, EditFiltersTypedKeys) {
  QLineEdit edit;
  PhoneEditKeyPress(&edit);
  QTest::keyClicks(&edit, QStringLiteral("123 45 67 x7654321,"));
  EXPECT_EQ(edit.text(), QStringLiteral("123-45-67, 7654321, "));
  EXPECT_EQ(edit.cursorPosition(), edit.text().size());
  EXPECT_THROW(PhoneEditKeyPress(nullptr), EAssertionFailed);
}

}  // namespace
