#pragma once
// Data modules: named groups of layer definitions in a page's definition, registered in the
// process-wide registry as "Module.Layer" and opened at once or on first request.

#include "xml/UXmlDom.h"

#include <QString>

#include <optional>

class IUnknown;
class QObject;

// "self" (any case) stands for the frame's own module: its class name without the first letter and
// "DataModule".
QString DataModuleName(const QObject* frame, const QString& name);
void OpenDataModules(const QObject* frame, const TXmlNode& modulesNode, bool open);
// The definition of a layer on the registered layer BasedOn; the flag, when given, says whether filter
// and sort are applied in that layer.
TXmlDocument BasedOnDefinition(const QString& basedOn, std::optional<bool> limAndSortInBased);
// Makes sure PageKey + ".DLWWithPathLim" exists: a layer on "Module.Layer" for the page's base filter.
void RegisterPathLimLayer(const QString& pageKey, const QString& moduleName, const QString& layerName);
// The newest update time of a layer, from its statistics or its first record.
std::optional<int> GetMaxUpdt(IUnknown* layer);
