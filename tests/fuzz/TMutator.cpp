#include "TMutator.h"

namespace {

// Texts that break readers that trust their input.
const char* const kTokens[] = {"99999999999999999999",
                               "-2147483649",
                               "2147483648",
                               "1e308",
                               "-0",
                               "NaN",
                               "inf",
                               "0x7fffffff",
                               "\xff\xfe",
                               "\xc3\x28",
                               "\xed\xa0\x80",
                               "\xe0\x80\xaf",
                               "\xf4\x90\x80\x80",
                               "\xc0\xaf",
                               "\xcf\xf0\xe8\xe2\xe5\xf2",  // windows-1251 text where UTF-8 is declared
                               "<",
                               ">",
                               "&",
                               "&amp",
                               "&#0;",
                               "&#xD800;",
                               "&unknown;",
                               "]]>",
                               "<![CDATA[",
                               "<!--",
                               "-->",
                               "<?xml?>",
                               "<b>",
                               "</b>",
                               "<script>alert(1)</script>",
                               "\"",
                               "'",
                               "\\",
                               "%00",
                               "%",
                               "%zz",
                               "..",
                               "../..",
                               "/",
                               "//",
                               "?",
                               "#",
                               ":",
                               "@",
                               "$1",
                               "${9}",
                               "(*UCP)",
                               "(",
                               "[",
                               "*",
                               "\r\n",
                               "\t",
                               "    ",
                               ",",
                               ";"};

}  // namespace

QByteArray TMutator::Next(const QList<QByteArray>& samples) {
  QByteArray bytes = samples.at(qsizetype(Below(std::uint32_t(samples.size()))));
  const std::uint32_t edits = 1 + Below(4);
  for (std::uint32_t i = 0; i < edits; ++i) Edit(bytes);
  return bytes;
}

void TMutator::Edit(QByteArray& bytes) {
  switch (Below(11)) {
    case 0:  // flipped bytes
      for (std::uint32_t k = 1 + Below(8); k > 0 && !bytes.isEmpty(); --k)
        bytes[qsizetype(Below(std::uint32_t(bytes.size())))] = char(Below(256));
      break;
    case 1:  // cut at any place
      bytes.truncate(At(bytes));
      break;
    case 2: {  // a piece lost
      const qsizetype from = At(bytes);
      bytes.remove(from, qsizetype(Below(64)));
      break;
    }
    case 3: {  // an element lost or repeated: from one "<" to another
      const qsizetype a = bytes.indexOf('<', At(bytes));
      if (a < 0) break;
      qsizetype b = bytes.indexOf('<', a + 1);
      for (std::uint32_t k = Below(4); k > 0 && b >= 0; --k) b = bytes.indexOf('<', b + 1);
      if (b < 0) b = bytes.size();
      const QByteArray piece = bytes.mid(a, b - a);
      if (Below(2) == 0)
        bytes.remove(a, b - a);
      else
        for (std::uint32_t k = 1 + Below(Below(2) ? 3 : 200); k > 0; --k) bytes.insert(b, piece);
      break;
    }
    case 4: {  // a piece repeated
      const qsizetype from = At(bytes);
      const QByteArray piece = bytes.mid(from, qsizetype(1 + Below(32)));
      bytes.insert(At(bytes), piece.repeated(qsizetype(1 + Below(50))));
      break;
    }
    case 5: {  // deep nesting
      const qsizetype depth = qsizetype(1 + Below(3000));
      const QByteArray open = Below(2) ? QByteArray("<a>") : QByteArray("<limit class=\"DL.NotLimit\">");
      const qsizetype at = At(bytes);
      bytes.insert(at, open.repeated(depth) + QByteArray("</a>").repeated(qsizetype(Below(2) ? depth : 0)));
      break;
    }
    case 6: {  // a digit run made huge or a number replaced
      qsizetype at = At(bytes);
      while (at < bytes.size() && !(bytes[at] >= '0' && bytes[at] <= '9')) ++at;
      const QByteArray token = kTokens[Below(8)];
      if (at < bytes.size())
        bytes.replace(at, 1, token);
      else
        bytes.insert(At(bytes), token);
      break;
    }
    case 7:  // a long run of one byte
      bytes.insert(At(bytes), QByteArray(qsizetype(1 + Below(Below(4) ? 100 : 100000)), char(Below(256))));
      break;
    default: {  // a token of trouble anywhere
      // One more than the tokens: a NUL byte, which no C string holds.
      const std::uint32_t n = std::uint32_t(std::size(kTokens));
      const std::uint32_t i = Below(n + 1);
      const QByteArray token = i == n ? QByteArray(1, '\0') : QByteArray(kTokens[i]);
      bytes.insert(At(bytes), token);
      break;
    }
  }
}
