#pragma once
// Helpers shared by the tests.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

// The source tree, for fixtures and the host's definition files.
QString SourceDir();
// The host's definition as the build ships it, with the files the build generates: beside the binaries.
QString BuiltDefinitionDir();
// Handles events until Done holds or the time is up; whether it holds.
bool WaitFor(const std::function<bool()>& done, int ms = 20000);

// A fresh folder that lives as long as the object.
class TTempFolder {
 public:
  TTempFolder();
  QString Path() const { return Dir.path() + u'/'; }
  QString File(const QString& name) const { return Path() + name; }
  // Writes a UTF-8 file below the folder and returns its full name.
  QString Write(const QString& name, const QByteArray& content) const;

 private:
  QTemporaryDir Dir;
};

// A zip archive of the entries (name, content); a name ending in "/" is a folder.
using TEntries = std::vector<std::pair<QByteArray, QByteArray>>;
void WriteZip(const QString& file, const TEntries& entries);

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
