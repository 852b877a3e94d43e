#pragma once
// Grid and print views of a page: listing them, choosing the current one, and completing a view's
// columns from the field definitions.

#include "xml/UXmlDom.h"

#include <QString>

#include <map>
#include <vector>

// Screen width to view index, in ascending widths.
using TIntIntHash = std::map<int, int>;

struct TViewItem {
  QString Name;
  int Index = 0;  // position among all views
};

// The node at XPath under Node, or the node of the document it mounts ("mount/@src", "@xpath").
// A second copy of the mounted settings file adds its views after the file's own.
TXmlNode ResolveMountedNode(const TXmlNode& node, const QString& xpath);
// The views at Node/XPath whose "view-type" has any of ViewTypes' characters and that are not hidden.
// Empty when the node has no views.
std::vector<TViewItem> ListViews(const TXmlNode& node, const QString& xpath, const QString& viewTypes);
TXmlNode ViewByIndex(int index, const TXmlNode& node);
// The stored view, else the view for the screen's width, else 0.
int CurrentViewIndex(const TXmlNode& node, int screenWidth = -1);
TXmlNode ViewDefNode(const TXmlNode& node);
// A copy of the view whose columns are completed from the fields; columns of unknown fields go
// unless the view is in debug mode.
TXmlNode BuildGridView(const TXmlNode& viewNode, const TXmlNode& fieldsNode);
void CopyFieldAttrs(const TXmlNode& field, TXmlNode column, bool useNameAsCaption);
void CopyMissingAttr(const TXmlNode& field, TXmlNode column, const QString& attrName);
// Moves a user's view file of the old name to the name the views now mount, once.
void RenameOldUserViewFile(const TXmlNode& node, const QString& fileName);
