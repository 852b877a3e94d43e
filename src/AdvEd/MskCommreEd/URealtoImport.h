#pragma once
// Import of commercial adverts from "REALTO" spreadsheets. The program does not read spreadsheets:
// it posts the file to the conversion service named in the settings and appends the adverts of its
// reply that the user's table does not hold yet. Every failure ends in the import error dialog,
// from which the whole import can be started again.

#include "datalayer/IDataLayer.h"
#include "xml/UXmlDom.h"

#include <QSet>
#include <QString>

#include <functional>

class QWidget;

// The user's Moscow commercial adverts, all of them, as the duplicate keys see them.
inline const QString kCommreKeyLayerXml =
    QStringLiteral("<data-layer class=\"DL.DataLayer\" based-on=\"MyBaseDataModule.msk-commre-ed\"/>");

// What the import needs of the page that runs it.
struct TRealtoImportTarget {
  IDataLayer* MainLayer = nullptr;
  QString KeyLayerXml = kCommreKeyLayerXml;
  std::function<void()> MarkBaseModified;
  std::function<void()> NotifyBaseChanged;
  // Refreshes the main layer so that its views follow; the layer's own Refresh when not given.
  std::function<void()> RefreshMainLayer;
  std::function<void()> FocusGrid;
  QWidget* Parent = nullptr;
  // The open dialog's title: the caption of the page's command.
  QString Caption;
};

// "http://" + the definition root's "realto-import/service-host" + the service's path; raises when
// no host is set or it is no host.
QString RealtoServiceUrl();

// The import of one file, repeated while the person answers "Повторить". A missing file raises.
void ImportRealtoFile(const TRealtoImportTarget& target, const QString& fileName);
// The command of a page: the open dialog in LastPath, then the import. SetLastPath gets the chosen
// file, as the pages' SetImportLastPath takes it (they keep its folder).
void ExecuteImportRealto(const TRealtoImportTarget& target, const QString& lastPath,
                         const std::function<void(const QString&)>& setLastPath);
QString RealtoFileFilter();

// The keys of the layer's live records (dead has no value or is 0), archived ones included.
void CollectCommreKeys(const QString& layerXml, QSet<QString>& keys);
// The key of a reply advert, as CollectCommreKeys makes it from the record it becomes.
QString BuildCommreKey(const TXmlNode& advert);
// Field of the record being edited := the text of Node's element NodeName (Field when empty) +
// Suffix, when that element has text.
void CopyNodeToField(IDataLayer* layer, const TXmlNode& node, const QString& field, const QString& suffix,
                     const QString& nodeName = QString());
