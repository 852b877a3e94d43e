/*
 * Finds the views of a settings node, picks one of them and completes it for a grid. ListViews,
 * ViewByIndex and CurrentViewIndex go through ResolveMountedNode, which follows a mount to another
 * file or place and merges the user's second copy into a loaded file. An index is a position in
 * that merged list, so it holds between calls only while they resolve to the same views and the
 * files stay unchanged. BuildGridView then fills a view's columns from the field definitions.
 */
#include "libVymSetupView_TLB_Prepared.h"

#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {
// What a column takes over from its field when it has no value of its own. The name and the
// captions are not listed, because CopyFieldAttrs handles them by separate rules.
const QString kCopiedAttrs[] = {QStringLiteral("useable"),
                                QStringLiteral("sortclass"),
                                QStringLiteral("sortfield"),
                                QStringLiteral("sortcase"),
                                QStringLiteral("sort-nil-to-null"),
                                QStringLiteral("align"),
                                QStringLiteral("type"),
                                QStringLiteral("width-grid"),
                                QStringLiteral("width-print"),
                                QStringLiteral("comment"),
                                QStringLiteral("case"),
                                QStringLiteral("visible")};

// An empty value does not count as false; only "0" and "false" in any letter case do.
bool IsFalse(const QString& value) {
  return value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || value == QLatin1String("0");
}

// A mounted views document: the views of the user's second copy come after the file's own.
void AppendSecondCopyViews(const TXmlDocument& doc, const QString& file) {
  // The second copy is merged only when it is another existing file; comparing absolute paths
  // keeps a file from being merged with itself.
  const QString second = GetRealSettingsFileName(file, QStringLiteral(".vendor"));
  if (second.isEmpty() || QFileInfo(second).absoluteFilePath() == QFileInfo(file).absoluteFilePath() ||
      !QFileInfo(second).isFile())
    return;
  const TXmlNode views = doc.AsNode().SelectSingleNode(QStringLiteral("//views"));
  if (!views) return;
  const TXmlDocument copy = TXmlDocument::Load(second);
  const TXmlNode copyViews = copy.AsNode().SelectSingleNode(QStringLiteral("//views"));
  if (!copyViews) return;
  // The user's copy comes after the file's own views; a view of the same name is the user's version
  // of it and takes its place, so that storing a changed view never shows it twice.
  TXmlNode target(views);
  for (const TXmlNode& child : copyViews.ChildElements()) {
    TXmlNode same;
    if (child.Name() == QLatin1String("view"))
      for (const TXmlNode& own : target.ChildElements(QStringLiteral("view")))
        if (own.Attr(QStringLiteral("name")) == child.Attr(QStringLiteral("name"))) {
          same = own;
          break;
        }
    // With own views A and B and a copy holding B and C, the result is A, the copy's B, C: a
    // replacement keeps its position, and new views go to the end. An element other than a view is
    // added only when the file has none of that name, so the file's own "resolution-items" wins
    // over the user's.
    if (same)
      target.ReplaceChild(child, same);
    else if (child.Name() == QLatin1String("view") || !target.FirstChildElement(child.Name()))
      target.AppendChild(child);
  }
}
}  // namespace

// Returns the node found at xpath, or what its "mount" child points to. Only one step is followed:
// a mount inside the result is not resolved. A missing node or target raises EVymError, so the
// result needs no null check.
TXmlNode ResolveMountedNode(const TXmlNode& node, const QString& xpath) {
  const TXmlNode found = node.SelectSingleNode(xpath);
  if (!found)
    throw EVymError(
        QStringLiteral("Узел \"%1\" не найден  в следующем контексте:\r\n%2").arg(xpath, node.Xml()));
  const TXmlNode mount = found.FirstChildElement(QStringLiteral("mount"));
  if (!mount) return found;
  // The mounted node stands in for this one as a whole, so siblings of "mount" would be lost
  // without a word.
  if (found.ChildElements().size() > 1)
    throw EVymError(QStringLiteral("Узел \"mount\" должен быть эксклюзивным узлом следующем контексте:\r\n%1")
                        .arg(found.Xml()));
  const QString src = mount.Attr(QStringLiteral("src"));
  TXmlDocument doc;
  // Stays empty for a mount within the same document, and the base-path step at the end is then
  // skipped.
  QString file;
  if (src.isEmpty()) {
    doc = found.OwnerDocument();
  } else {
    file = ResolveFileName(src, GetNodeBasePath(found));
    doc = TXmlDocument::Load(file);
    AppendSecondCopyViews(doc, file);
  }
  // Without an xpath the mount means the root element of the document.
  const QString inner = mount.Attr(QStringLiteral("xpath"));
  TXmlNode result = inner.isEmpty() ? doc.DocumentElement() : doc.AsNode().SelectSingleNode(inner);
  if (!result)
    throw EVymError(
        QStringLiteral("Узел \"%1\" не найден  в следующем контексте:\r\n%2").arg(inner, mount.Xml()));
  // Relative names inside the mounted file resolve against its own folder.
  if (!file.isEmpty() && !QDir::isAbsolutePath(result.Attr(QStringLiteral("base-path"))))
    result.SetAttr(QStringLiteral("base-path"),
                   NormalDir(QFileInfo(file).absolutePath()) + result.Attr(QStringLiteral("base-path")));
  return result;
}

// Lists the visible views whose "view-type" shares at least one character with viewTypes; an empty
// viewTypes lists none.
std::vector<TViewItem> ListViews(const TXmlNode& node, const QString& xpath, const QString& viewTypes) {
  std::vector<TViewItem> items;
  const TXmlNode views = ResolveMountedNode(node, xpath);
  const TXmlNodeList list = views.ChildElements(QStringLiteral("view"));
  for (size_t i = 0; i < list.size(); ++i) {
    const QString type = list[i].Attr(QStringLiteral("view-type"));
    const bool typed =
        std::any_of(viewTypes.begin(), viewTypes.end(), [&](QChar c) { return type.contains(c); });
    // The index counts all views, skipped ones too, as ViewByIndex does. With types "A", "B", "A"
    // and viewTypes "A" the items carry 0 and 2.
    if (typed && !IsFalse(list[i].Attr(QStringLiteral("visible"), QStringLiteral("true"))))
      items.push_back({list[i].Attr(QStringLiteral("name")), int(i)});
  }
  return items;
}

// Here node is the views element itself, or one that holds its mount, since it is resolved with
// "."; CurrentViewIndex searches for "//views" instead.
TXmlNode ViewByIndex(int index, const TXmlNode& node) {
  VYM_ASSERT(!node.IsNull());
  const TXmlNode views = ResolveMountedNode(node, QStringLiteral("."));
  const TXmlNodeList list = views.ChildElements(QStringLiteral("view"));
  if (list.empty())
    throw EVymError(QStringLiteral("Узел \"view\" не найден  в следующем контексте:\r\n%1").arg(views.Xml()));
  if (index < 0 || index >= int(list.size()))
    throw EVymError(QStringLiteral("ViewByIndex: //views/view[%1] не найден").arg(index));
  return NodeWithBasePath(list[size_t(index)], node);
}

// A valid stored index wins; otherwise "resolution-items" decides by screen width, and without
// that element the first view is taken. A negative screenWidth means the primary screen's.
int CurrentViewIndex(const TXmlNode& node, int screenWidth) {
  const TXmlNode views = ResolveMountedNode(node, QStringLiteral("//views"));
  const size_t count = views.ChildElements(QStringLiteral("view")).size();
  if (count == 0)
    throw EVymError(QStringLiteral("Узел \"view\" не найден  в следующем контексте:\r\n%1").arg(views.Xml()));
  int index = NodeAsInt(node, QStringLiteral("//@view-current-item"), -1);
  // A stored index that names no view, on either side, leaves the choice to the screen.
  if (index < 0 || index >= int(count)) index = -1;
  if (index != -1) return index;
  const TXmlNode items = views.FirstChildElement(QStringLiteral("resolution-items"));
  if (!items) return 0;
  TIntIntHash byWidth;
  for (const TXmlNode& item : items.ChildElements()) {
    const QString name = item.Name();
    bool ok = false;
    // The width is what follows the first dash: "w-1024" gives 1024. A name without a dash or with
    // other text after it raises an error.
    const int width = name.mid(name.indexOf(u'-') + 1).toInt(&ok);
    if (name.indexOf(u'-') < 0 || !ok)
      throw EVymError(
          QStringLiteral("\"%1\" не является целым числом").arg(name.mid(name.indexOf(u'-') + 1)));
    bool valueOk = false;
    const int value = item.Text().trimmed().toInt(&valueOk);
    // When two items name the same width, the later one replaces the earlier.
    byWidth[width] = valueOk ? value : -1;
  }
  if (screenWidth < 0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the width is 0.
    screenWidth = screen ? screen->geometry().width() : 0;
  }
  int result = 0;
  for (const auto& [width, value] : byWidth) {
    result = value;
    if (width == screenWidth) break;
  }
  return result;
}

TXmlNode ViewDefNode(const TXmlNode& node) {
  return MountableNodeOrDie(node, QStringLiteral("//view-def"));
}

// The column's own attribute has priority. The column comes by value, yet the change reaches the
// tree, because a TXmlNode refers to its element.
void CopyMissingAttr(const TXmlNode& field, TXmlNode column, const QString& attrName) {
  if (!column.HasAttr(attrName) && field.HasAttr(attrName)) column.SetAttr(attrName, field.Attr(attrName));
}

void CopyFieldAttrs(const TXmlNode& field, TXmlNode column, bool useNameAsCaption) {
  VYM_ASSERT(!field.IsNull());
  VYM_ASSERT(!column.IsNull());
  CopyMissingAttr(field, column, QStringLiteral("name"));
  if (useNameAsCaption) {
    // This overwrites even a caption the column already has, unlike the other attributes, which
    // only fill gaps.
    column.SetAttr(QStringLiteral("caption"), field.Attr(QStringLiteral("name")));
  } else {
    CopyMissingAttr(field, column, QStringLiteral("caption"));
    CopyMissingAttr(field, column, QStringLiteral("grid-caption"));
  }
  for (const QString& attr : kCopiedAttrs) CopyMissingAttr(field, column, attr);
}

// Completes a view for the grid: columns it declares are matched to fields by name, and a view
// without "columns" gets one group with a column for each field, in field order.
TXmlNode BuildGridView(const TXmlNode& viewNode, const TXmlNode& fieldsNode) {
  VYM_ASSERT(!viewNode.IsNull());
  VYM_ASSERT(!fieldsNode.IsNull());
  TXmlNode result = viewNode.ToDocument().DocumentElement();
  // The options are required in both cases, so this check comes before any column is built.
  if (!result.FirstChildElement(QStringLiteral("options")))
    RaiseAssertion(
        __FILE__, __LINE__,
        QStringLiteral("В настройке \"%1\", нет параметров холста, узел \"views/view/options\"\r\n%2")
            .arg(result.Attr(QStringLiteral("name")), result.Xml())
            .toUtf8()
            .constData());
  const bool useNameAsCaption = NodeAsBoolean(result, QStringLiteral("@use-name-as-caption"), false);
  const bool debugMode = NodeAsBoolean(result, QStringLiteral("@debug-mode"), false);
  TXmlNode columns = result.FirstChildElement(QStringLiteral("columns"));
  if (!columns) {
    TXmlNode group = result.AppendElement(QStringLiteral("columns")).AppendElement(QStringLiteral("group"));
    for (const TXmlNode& field : fieldsNode.ChildElements(QStringLiteral("field")))
      CopyFieldAttrs(field, group.AppendElement(QStringLiteral("column")), useNameAsCaption);
    return result;
  }
  const TXmlNodeList groups = columns.ChildElements(QStringLiteral("group"));
  VYM_ASSERT(!groups.empty());
  for (TXmlNode group : groups) {
    const TXmlNodeList list = group.ChildElements(QStringLiteral("column"));
    VYM_ASSERT(!list.empty());
    for (TXmlNode column : list) {
      const QString name = column.Attr(QStringLiteral("name"));
      if (!column.HasAttr(QStringLiteral("name")))
        throw EVymError(
            QStringLiteral("Узел \"@name\" не найден  в следующем контексте:\r\n%1").arg(column.Xml()));
      // The first field of that name is used. With columns "price" and "old" and fields "price"
      // and "area", "price" is filled in, "old" is removed and "area" is not added. In debug mode
      // "old" stays as it was.
      TXmlNode field;
      for (const TXmlNode& f : fieldsNode.ChildElements(QStringLiteral("field")))
        if (f.Attr(QStringLiteral("name")) == name) {
          field = f;
          break;
        }
      if (field)
        CopyFieldAttrs(field, column, useNameAsCaption);
      else if (!debugMode)
        column.Remove();
    }
    // A group that lost its last column goes too, so "columns" itself may end up with no group.
    if (group.ChildElements().empty()) group.Remove();
  }
  return result;
}

// Renames fileName, in the folder of the mounted views file, to that file's name without its last
// suffix: a target "flats.views.vendor" gives "flats.views". When no such old file exists nothing
// happens, so the call can be repeated.
void RenameOldUserViewFile(const TXmlNode& node, const QString& fileName) {
  const QString target = GetNodeAsFileName(node, QStringLiteral("views/mount/@src"));
  if (target.isEmpty() || QFileInfo(target).path().isEmpty()) return;
  const QString old = NormalDir(QFileInfo(target).absolutePath()) + fileName;
  if (!QFileInfo::exists(old)) return;
  const QString renamed = NormalDir(QFileInfo(target).absolutePath()) + QFileInfo(target).completeBaseName();
  // Logged before the move, so the log holds both names whatever comes of it.
  LogMsgFmt(lmtInfo, QStringLiteral("RenameOldUserViewFile.MoveFile \"%1\" => \"%2\""), old, renamed);
  CheckMoveFile(old, renamed);
}
