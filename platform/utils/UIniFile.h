#pragma once
// Settings files in the ini format of QSettings, changed whole or not at all.

#include <QString>

#include <functional>

class QSettings;

// Applies Change to the settings of File and puts the result in place of the file in one rename.
// Raises EVymError naming the file when it cannot be written whole (a full disk); the file then
// stays as it was.
void EditIniFile(const QString& file, const std::function<void(QSettings&)>& change);
