#pragma once
// The outside map program: fed when it runs, started with the object when it does not.

#include <QString>

// The program file: "../map/map" beside the program folder.
QString MapProgramFile();
// True when the map program is running (it listens under "mapdraw").
bool FindMapWindow();
// Hands the object (Number, the first 50 characters of Text) to the running map program, or starts it
// with them; a program that cannot be started is reported to the user.
void ShowInMap(const QString& text, int number);
