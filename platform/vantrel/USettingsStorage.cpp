#include "USettingsStorage.h"

#include "USettingsFiles.h"
#include "UVantrelXml.h"

#include "utils/UVymError.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

#include <functional>
#include <vector>

namespace {

QMutex gStorageMutex;  // one load-change-save at a time, so that two writers do not lose a change

struct TStep {
  TXmlNode Node;  // in memory
  int Ordinal;    // among the siblings of the same name
};

// Where an element sits below the element that stands for its file.
struct TStoragePath {
  QString File;
  TXmlNode Top;
  std::vector<TStep> Steps;  // from below Top down to the element
};

int SameNameOrdinal(const TXmlNode& element) {
  int ordinal = 0;
  for (const TXmlNode& sibling : element.Parent().ChildElements(element.Name())) {
    if (sibling == element) break;
    ++ordinal;
  }
  return ordinal;
}

TStoragePath PathOf(const TXmlNode& element) {
  TStoragePath path{element.SourceFile(), element, {}};
  if (path.File.isEmpty())
    throw EVymError(QStringLiteral("Узел %1 не связан с файлом настроек").arg(DescribeNode(element)));
  for (TXmlNode parent = element.Parent(); parent.IsElement() && parent.SourceFile() == path.File;
       parent = parent.Parent()) {
    path.Steps.insert(path.Steps.begin(), TStep{path.Top, SameNameOrdinal(path.Top)});
    path.Top = parent;
  }
  return path;
}

// Repeats a change made in memory in a fresh copy of the element's file and saves the user's copy.
// Elements that exist only in memory so far are copied over whole, the change included.
void WriteThrough(const TXmlNode& element, const std::function<void(TXmlNode)>& change) {
  QMutexLocker lock(&gStorageMutex);
  const TStoragePath path = PathOf(element);
  const QString file = GetRealSettingsFileName(path.File);
  TXmlDocument doc = TXmlDocument::Load(file);
  const auto outOfStep = [&](const TXmlNode& missing) {
    return EVymError(QStringLiteral("Файл настроек %1 не совпадает с загруженным: нет узла %2")
                         .arg(QDir::toNativeSeparators(file), DescribeNode(missing)));
  };
  TXmlNode stored = doc.DocumentElement();
  if (stored.Name() != path.Top.Name()) throw outOfStep(path.Top);
  bool copiedWhole = false;
  for (const TStep& step : path.Steps) {
    const TXmlNodeList candidates = stored.ChildElements(step.Node.Name());
    if (step.Ordinal < int(candidates.size())) {
      stored = candidates[step.Ordinal];
    } else if (step.Ordinal == int(candidates.size())) {
      stored.AppendChild(step.Node);  // from another document: a copy
      copiedWhole = true;
      break;
    } else {
      throw outOfStep(step.Node);
    }
  }
  if (!copiedWhole) change(stored);
  doc.Save(GetUserSettingsFileName(path.File));
}

// Content is in a document of its own, so appending copies it.
void ReplaceContent(TXmlNode element, const TXmlNode& content) {
  element.RemoveChildren();
  for (const TXmlNode& child : content.SelectNodes(QStringLiteral("node()"))) element.AppendChild(child);
  for (const QString& name : content.AttrNames()) element.SetAttr(name, content.Attr(name));
}

}  // namespace

void UpdateValueInStorage(const TXmlNode& node, const QString& path, const QString& value) {
  WithErrorContext(QStringLiteral("UpdateValueInStorage"), [&] {
    const TXmlNode target = SetNodeValue(node, path, value);
    if (target.IsAttribute()) {
      const QString name = target.Name();
      WriteThrough(target.Parent(), [&](TXmlNode stored) { stored.SetAttr(name, value); });
    } else {
      WriteThrough(target, [&](TXmlNode stored) { stored.SetText(value); });
    }
  });
}

void MapNodeToStorage(const TXmlNode& node, const TXmlNode& newContent) {
  WithErrorContext(QStringLiteral("MapNodeToStorage"), [&] {
    VYM_ASSERT(!node.IsNull() && !newContent.IsNull());
    const TXmlNode element = node.IsElement() ? node : node.OwnerDocument().DocumentElement();
    const TXmlNode content =
        newContent.IsElement() ? newContent : newContent.OwnerDocument().DocumentElement();
    // The content may lie inside the node: keep it whole while the node is emptied.
    const TXmlNode source = content.ToDocument().DocumentElement();
    ReplaceContent(element, source);
    WriteThrough(element, [&](TXmlNode stored) { ReplaceContent(stored, source); });
  });
}
