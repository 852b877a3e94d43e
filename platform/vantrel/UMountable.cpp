/*
 * Follows mount elements to the files they name, either for one node (MountableNode) or by
 * rewriting a whole tree (ExpandMountableNodes). Both load through LoadMounted and carry a chain
 * of file keys, which is how a circular mount is noticed. Relative names resolve by
 * GetNodeBasePath, which relies on each node's source file, so an expanded copy must be given its
 * file before its own children are expanded. The definition root is shared process state behind a
 * mutex.
 */
#include "UMountable.h"

#include "USettingsFiles.h"
#include "UVantrelFactory.h"
#include "UVantrelXml.h"

#include "utils/UFileUtils.h"
#include "utils/UProcessState.h"
#include "utils/UVymError.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

const QString kMount = QStringLiteral("mount");
const QString kBasePath = QStringLiteral("base-path");

QString Native(const QString& file) {
  return QDir::toNativeSeparators(file);
}

QString FileKey(const QString& file) {
  const QFileInfo info(file);
  // The canonical path gives one key to a file reached through links or different spellings; it is
  // empty for a file that does not exist, hence the fallback.
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString FolderOfFile(const QString& file) {
  return file.isEmpty() ? ExePath() : NormalDir(QFileInfo(file).absolutePath());
}

bool HoldsMount(const TXmlNode& node) {
  return node.IsElement() && !node.FirstChildElement(kMount).IsNull();
}

// The files on the way to a node, so that a file mounting itself is seen.
QStringList ChainOf(const TXmlNode& node) {
  const QString file = node.SourceFile();
  return file.isEmpty() ? QStringList() : QStringList{FileKey(file)};
}

TXmlDocument LoadMounted(const TXmlNode& holder, QStringList& chain) {
  const QString src = holder.FirstChildElement(kMount).Attr(QStringLiteral("src")).trimmed();
  if (src.isEmpty())
    throw EVymError(QStringLiteral("Узел \"mount\" без атрибута \"src\" в %1").arg(DescribeNode(holder)));
  const QString file = GetRealSettingsFileName(ResolveFileName(src, GetNodeBasePath(holder)));
  const QString key = FileKey(file);
  // Checked before loading, and the key joins the caller's chain only once the file is known to
  // exist.
  if (chain.contains(key)) {
    QStringList names;
    for (const QString& f : chain) names << Native(f);
    throw EVymError(QStringLiteral("Файлы подключают друг друга по кругу: %1 -> %2 (узел %3)")
                        .arg(names.join(QStringLiteral(" -> ")), Native(key), DescribeNode(holder)));
  }
  if (!QFileInfo(file).isFile())
    throw EVymError(
        QStringLiteral("Подключаемый файл %1 не найден (узел %2)").arg(Native(file), DescribeNode(holder)));
  chain << key;
  return TXmlDocument::Load(file);
}

// The mounted document element may itself hold a mount, so this repeats until one does not. Each
// turn adds a new file to the chain or raises, so it cannot run forever.
TXmlNode Resolve(const TXmlNode& node, QStringList& chain) {
  TXmlNode current = node;
  while (HoldsMount(current)) current = LoadMounted(current, chain).DocumentElement();
  return current;
}

TXmlNode ExpandIn(const TXmlNode& element, const QStringList& chain);

void ExpandChildren(const TXmlNode& element, const QStringList& chain) {
  for (const TXmlNode& child : element.ChildElements()) ExpandIn(child, chain);
}

TXmlNode ExpandIn(const TXmlNode& element, const QStringList& chain) {
  if (!HoldsMount(element)) {
    ExpandChildren(element, chain);
    return element;
  }
  // Each mount extends its own copy of the chain: two siblings may mount the same file, while a
  // file mounted again inside itself raises.
  QStringList inner = chain;
  const TXmlNode mounted = Resolve(element, inner);
  const QString file = mounted.SourceFile();
  const TXmlNode parent = element.Parent();
  VYM_ASSERT(!parent.IsNull());
  TXmlNode placed;
  if (parent.IsElement()) {
    placed = TXmlNode(parent).ReplaceChild(mounted, element);
  } else {
    // The mounting element is the document element here, so there is no parent element to replace
    // it in.
    TXmlDocument doc = element.OwnerDocument();
    doc.SetDocumentElement(mounted);
    placed = doc.DocumentElement();
  }
  // Without this, relative names and nested mounts in the copy would not resolve against the
  // folder of the mounted file.
  placed.SetSourceFile(file);
  ExpandChildren(placed, inner);
  return placed;
}

QMutex gRootMutex;
TXmlNode gRoot;
[[maybe_unused]] const bool kKept = KeepProcessState([] {
  // Puts the root back directly, not through SetXMLDefRootNode, so no file aliases are registered
  // again.
  return TPutBack([root = XMLDefRootNode()] {
    QMutexLocker lock(&gRootMutex);
    gRoot = root;
  });
});

}  // namespace

// Attributes start from their element, and other non-element nodes from the document element. A
// relative "base-path" adds to the base outside it: in "/d/main.xml", with "a" on the root and "b"
// on a child, the child gets "/d/a/b/".
QString GetNodeBasePath(const TXmlNode& node) {
  TXmlNode n = node;
  if (n.IsAttribute()) n = n.Parent();
  if (!n.IsNull() && !n.IsElement()) n = n.OwnerDocument().DocumentElement();
  if (n.IsNull()) return FolderOfFile(node.SourceFile());
  for (;;) {
    const TXmlNode parent = n.Parent();
    // The top of a file's part of the tree: the parent is no element or came from another file.
    // The search stops here, so a mounted file does not inherit the mounting file's "base-path".
    const bool boundary = !parent.IsElement() || parent.SourceFile() != n.SourceFile();
    QString base = n.Attr(kBasePath).trimmed();
    if (!base.isEmpty()) {
      base.replace(QLatin1Char('\\'), QLatin1Char('/'));
      if (QDir::isAbsolutePath(base)) return NormalDir(QDir::cleanPath(base));
      const QString outer = boundary ? FolderOfFile(n.SourceFile()) : GetNodeBasePath(parent);
      return NormalDir(QDir::cleanPath(outer + base));
    }
    if (boundary) return FolderOfFile(n.SourceFile());
    n = parent;
  }
}

QString GetNodeAsFileName(const TXmlNode& node, const QString& path, const QString& def) {
  const std::optional<QString> value = NodeValue(node, path);
  if (!value || value->trimmed().isEmpty()) return def;
  return ResolveFileName(value->trimmed(), GetNodeBasePath(node.SelectSingleNode(path)));
}

TXmlNode NodeWithBasePath(const TXmlNode& node, const TXmlNode& baseOf) {
  VYM_ASSERT(!node.IsNull());
  TXmlNode copy = node.ToDocument().DocumentElement();
  // The copy has lost its ancestors, so the base is worked out from the original node and written
  // down in full.
  copy.SetAttr(kBasePath, GetNodeBasePath(baseOf.IsNull() ? node : baseOf));
  return copy;
}

QString ResolveDefinitionFile(const TXmlNode& node, const QString& name) {
  // An alias wins over a file of the same name in the node's folder.
  if (const std::optional<QString> aliased = FindFileSpecByAlias(name)) return *aliased;
  return ResolveFileName(name, node.IsNull() ? ExePath() : GetNodeBasePath(node));
}

TXmlNode MountableNode(const TXmlNode& node) {
  QStringList chain = ChainOf(node);
  return Resolve(node, chain);
}

TXmlNode MountableNodeOrDie(const TXmlNode& node, const QString& path) {
  return MountableNode(NodeOrDie(node, path));
}

TXmlNode FileMountableNodeOrDie(const TXmlNode& node, const QString& path) {
  const QString name = NodeAsStrOrDie(node, path).trimmed();
  const QString file = GetRealSettingsFileName(ResolveDefinitionFile(NodeOrDie(node, path), name));
  CheckFileExists(file);
  // The chain starts with the file just loaded, so a mount leading back to it raises.
  return MountableNode(TXmlDocument::Load(file).DocumentElement());
}

TXmlNode ExpandMountableNodes(const TXmlNode& node) {
  VYM_ASSERT(!node.IsNull());
  // For a node that is not an element, the whole document is expanded.
  const TXmlNode element = node.IsElement() ? node : node.OwnerDocument().DocumentElement();
  return ExpandIn(element, ChainOf(element));
}

TXmlNode XMLDefRootNode() {
  QMutexLocker lock(&gRootMutex);
  return gRoot;
}

void SetXMLDefRootNode(const TXmlNode& root) {
  {
    QMutexLocker lock(&gRootMutex);
    gRoot = root;
  }
  // Runs after the lock is released, so a call from there to XMLDefRootNode would not block. A
  // null root clears the stored one and registers nothing.
  if (!root.IsNull()) VantrelFactory()->RegisterFileAliases(root);
}
