#pragma once
// HTML packages: a ".dic" file is a zip archive of pages and what they show. It is unpacked into a
// folder of its own under the program folder and unpacked again when the package changes or when an
// earlier unpack did not finish.

#include <QString>
#include <QStringList>

#include <optional>

// "unpacked/<the package's path below the program folder, without extension>/" in the program folder;
// a package from elsewhere goes to "unpacked/external/<hash of its path>/<name>/". Ends in "/".
QString DicPath(const QString& dic);
// Unpacks (unless the folder is up to date) and answers the package's pages (".htm" and ".html"),
// relative to DicPath and sorted. An entry named with ".." or an absolute name refuses the package, and
// so does one of more than 20,000 entries or more than 256 MB unpacked (declared or as it expands).
QStringList ExtractHTMLPackage(const QString& dic);
// The same; a failure is logged and gives nothing.
std::optional<QStringList> ExtractHTMLPackageList(const QString& dic);
// Unpacks the packages that an unpacked page names in its head as
//   <meta name="linked-dic" content="other.dic">
// (relative to Folder). False when the page cannot be read or a package is missing or cannot be
// unpacked; the failure is logged.
bool UnpackLinkedDics(const QString& folder, const QString& htmlFile);
