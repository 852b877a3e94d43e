#include "UKeyboard.h"

#include <QString>

bool SetRU() {
  return false;
}

QChar ConvertEngToRusChar(QChar c) {
  // The keys in the same order on both layouts, unshifted and shifted.
  static const QString latin =
      QStringLiteral("qwertyuiop[]asdfghjkl;'zxcvbnm,.`QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>~");
  static const QString russian =
      QStringLiteral("йцукенгшщзхъфывапролджэячсмитьбюёЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ");
  const qsizetype at = latin.indexOf(c);
  return at < 0 ? c : russian.at(at);
}
