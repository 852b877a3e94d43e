#pragma once
// Keyboard helpers for Russian input.

#include <QChar>

// Asks for the Russian input layout. The desktops we run on give a program no way to switch the
// person's layout (that belongs to the desktop's input method), so this only reports false; what
// the person types is taken as it comes, and ConvertEngToRusChar mends Latin letters where a field
// expects Russian ones.
bool SetRU();

// The Russian letter on the same key of the standard Russian layout as the Latin character on the
// US layout: 'q' gives 'й', '[' gives 'х', '`' gives 'ё'. Other characters come back as they are.
QChar ConvertEngToRusChar(QChar c);
