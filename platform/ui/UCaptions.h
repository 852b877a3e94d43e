#pragma once
// Captions of menus, tabs and buttons take "&" as the mark of a shortcut letter; a file name or a
// note shown there keeps its "&" only doubled.

#include <QString>

inline QString CaptionFromText(const QString& text) {
  return QString(text).replace(u'&', QStringLiteral("&&"));
}
