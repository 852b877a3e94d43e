/*
 * Reads and writes XML values by XPath, with ini references resolved on reading. The typed readers
 * go through NodeValue, which selects the node and passes its text to Expand; a whole-text
 * reference then goes to IniValue, which weighs the file's value against the one held by this
 * process. The plain readers turn a missing value into a default, the OrDie ones into an error
 * that names the node. SetNodeValue can also create the missing end of a path.
 */
#include "UVantrelXml.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSettings>

#include <libxml/tree.h>

#include <mutex>

namespace {

struct TProcessValue {
  QString FileValue, Value;
};
struct TProcessValues {
  std::mutex Lock;
  QHash<QString, TProcessValue> Values;  // by the ini file's full name and the key
};
TProcessValues& ProcessValues() {
  static TProcessValues values;
  return values;
}
// The absolute path lets different spellings of one location share an entry. The key is lowered,
// the file name keeps its case.
QString ProcessKey(const QString& name, const QString& key) {
  return QFileInfo(name).absoluteFilePath() + QLatin1Char('|') + key.toLower();
}

// A missing file or key gives nothing, while a key present without text gives an empty string.
// List values are joined again with a comma and a space, so "a,b" comes back as "a, b".
std::optional<QString> FileIniValue(const QString& name, const QString& key) {
  if (!QFileInfo(name).isFile()) return std::nullopt;
  const QSettings ini(name, QSettings::IniFormat);
  const QVariant value = ini.value(key);
  if (!value.isValid()) return std::nullopt;
  // A value with commas reads as a list; the definition meant the text.
  return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QStringLiteral(", "))
                                                  : value.toString();
}

std::optional<QString> IniValue(const QString& file, const QString& key) {
  const QString name = ResolveFileName(file, ExePath());
  std::optional<QString> value = FileIniValue(name, key);
  TProcessValues& own = ProcessValues();
  std::lock_guard lock(own.Lock);
  const auto it = own.Values.constFind(ProcessKey(name, key));
  // With FileValue "8080" and Value "8091", a file that holds 8080, an empty value or no such key
  // reads as 8091, but a file changed to 9000 reads as 9000.
  if (it != own.Values.constEnd() && (!value || value->isEmpty() || *value == it->FileValue))
    return it->Value;
  return value;
}

std::optional<QString> Expand(const QString& text) {
  // The reference must be the whole text; "port ${a.ini:S/K}" is returned as it stands. The split
  // is at the last colon, so a drive letter is allowed: "${C:/app/Vym.ini:Main/Port}" gives the
  // file "C:/app/Vym.ini" and the key "Main/Port".
  static const QRegularExpression reference(QStringLiteral("^\\$\\{(.+):([^:{}]+)\\}$"));
  const QRegularExpressionMatch match = reference.match(text.trimmed());
  if (!match.hasMatch()) return text;
  return IniValue(match.captured(1), match.captured(2));
}

}  // namespace

void SetProcessIniValue(const QString& file, const QString& key, const QString& fileValue,
                        const QString& value) {
  TProcessValues& own = ProcessValues();
  std::lock_guard lock(own.Lock);
  // The name is resolved just as in IniValue, otherwise the lookup there would miss it. A second
  // call for the same key replaces both values.
  own.Values.insert(ProcessKey(ResolveFileName(file, ExePath()), key), {fileValue, value});
}

namespace {

[[noreturn]] void RaiseMissing(const TXmlNode& node, const QString& path) {
  throw EVymError(QStringLiteral("Узел \"%1\" не найден в %2").arg(path, DescribeNode(node)));
}

// Blank text counts as missing here, which is how the numeric and boolean readers come to use
// their default for it.
std::optional<QString> Trimmed(const TXmlNode& node, const QString& path) {
  std::optional<QString> value = NodeValue(node, path);
  if (value) *value = value->trimmed();
  if (value && value->isEmpty()) return std::nullopt;
  return value;
}

std::optional<int> ToInt(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// Only plain element and attribute steps can be made.
bool IsSimpleStep(const QString& step) {
  // Predicates, "..", "*" and prefixed names such as "page[2]" or "ns:a" fail, since no single
  // element could be made from them by name.
  static const QRegularExpression name(QStringLiteral("^@?[A-Za-z_][\\w.\\-]*$"));
  return name.match(step).hasMatch();
}

}  // namespace

QString DescribeNode(const TXmlNode& node) {
  if (node.IsNull()) return QStringLiteral("пустом узле");
  // libxml2 allocates this string, so it is copied into a QString and then freed. A null result
  // falls back to the node's name.
  xmlChar* raw = xmlGetNodePath(node.Raw());
  const QString path = raw ? QString::fromUtf8(reinterpret_cast<const char*>(raw)) : node.Name();
  xmlFree(raw);
  const QString file = node.SourceFile();
  return file.isEmpty() ? QStringLiteral("\"%1\"").arg(path)
                        : QStringLiteral("\"%1\" (файл %2)").arg(path, QDir::toNativeSeparators(file));
}

std::optional<QString> NodeValue(const TXmlNode& node, const QString& path) {
  if (node.IsNull()) return std::nullopt;
  const TXmlNode found = node.SelectSingleNode(path);
  if (found.IsNull()) return std::nullopt;
  // Nothing can also come back for a node that exists, when it refers to a missing ini key. An
  // empty node gives an empty string, so NodeAsStr returns that and not its default.
  return Expand(found.Text());
}

QString NodeAsStr(const TXmlNode& node, const QString& path, const QString& def) {
  return NodeValue(node, path).value_or(def);
}

int NodeAsInt(const TXmlNode& node, const QString& path, int def) {
  const std::optional<QString> text = Trimmed(node, path);
  // Text with a tail such as "12px", or a number too large for int such as 3000000000, gives the
  // default.
  return text ? ToInt(*text).value_or(def) : def;
}

double NodeAsFloat(const TXmlNode& node, const QString& path, double def) {
  std::optional<QString> text = Trimmed(node, path);
  if (!text) return def;
  bool ok = false;
  // A decimal comma is accepted: "1,5" reads as 1.5. Thousands separators are not: "1.234,5" turns
  // into "1.234.5", which fails and gives the default.
  const double value = text->replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  return ok ? value : def;
}

bool NodeAsBoolean(const TXmlNode& node, const QString& path, bool def) {
  const std::optional<QString> text = Trimmed(node, path);
  if (!text) return def;
  for (const char* yes : {"true", "1", "yes"})
    if (text->compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) return true;
  return false;
}

TXmlNode NodeOrDie(const TXmlNode& node, const QString& path) {
  const TXmlNode found = node.IsNull() ? TXmlNode() : node.SelectSingleNode(path);
  if (found.IsNull()) RaiseMissing(node, path);
  return found;
}

QString NodeAsStrOrDie(const TXmlNode& node, const QString& path) {
  const std::optional<QString> value = NodeValue(node, path);
  if (!value) RaiseMissing(node, path);
  return *value;
}

int NodeAsIntOrDie(const TXmlNode& node, const QString& path) {
  // Unlike NodeAsInt, blank text raises here: the node exists, but its text is no integer.
  const QString text = NodeAsStrOrDie(node, path).trimmed();
  if (const std::optional<int> value = ToInt(text)) return *value;
  throw EVymError(QStringLiteral("Значение \"%1\" узла \"%2\" не является целым числом (%3)")
                      .arg(text, path, DescribeNode(node)));
}

TXmlNodeList NodeListOrDie(const TXmlNode& node, const QString& path) {
  TXmlNodeList list = node.IsNull() ? TXmlNodeList() : node.SelectNodes(path);
  if (list.empty()) RaiseMissing(node, path);
  return list;
}

bool XPathExists(const TXmlNode& node, const QString& path) {
  return !node.IsNull() && !node.SelectSingleNode(path).IsNull();
}

std::optional<TXmlNodeList> GetNodeList(const TXmlNode& node, const QString& path) {
  TXmlNodeList list = node.IsNull() ? TXmlNodeList() : node.SelectNodes(path);
  if (list.empty()) return std::nullopt;
  return list;
}

// Callers depend on the returned node being the one written: UpdateValueInStorage looks at whether
// it is an attribute to choose how to repeat the change in the file.
TXmlNode SetNodeValue(const TXmlNode& node, const QString& path, const QString& value) {
  VYM_ASSERT(!node.IsNull());
  TXmlNode target = node.SelectSingleNode(path);
  if (target.IsNull()) {
    // The deepest part of the path that exists, then the rest made step by step.
    QStringList steps = path.split(QLatin1Char('/'));
    int first = 0;
    while (first < steps.size() && steps[first].isEmpty()) ++first;  // "//a" searches, "a" is relative
    if (path.startsWith(QLatin1Char('/')) && !path.startsWith(QStringLiteral("//")))
      throw EVymError(QStringLiteral("Узел \"%1\" не найден в %2").arg(path, DescribeNode(node)));
    // All steps are checked before anything is made, so a refused path leaves the document
    // unchanged. An attribute is allowed only as the last step.
    for (int i = first; i < steps.size(); ++i)
      if (!IsSimpleStep(steps[i]) || (steps[i].startsWith(QLatin1Char('@')) && i + 1 < steps.size()))
        throw EVymError(QStringLiteral("Узел \"%1\" не найден в %2 и не может быть создан")
                            .arg(path, DescribeNode(node)));
    // New elements cannot go beside the root, so for a document node they go below its document
    // element.
    TXmlNode base = node.OwnerDocument().AsNode() == node ? node.OwnerDocument().DocumentElement() : node;
    int made = first;
    // Prefixes are tried from the longest down. "//a/b/@c" splits into "", "", "a", "b", "@c" with
    // first at 2, so "//a/b" is tried and then "//a". If only "//a" exists, made is 3, and "b" and
    // "@c" are created below it.
    for (int last = int(steps.size()) - 1; last > first; --last) {
      const TXmlNode found = node.SelectSingleNode(steps.mid(0, last).join(QLatin1Char('/')));
      if (!found.IsNull() && found.IsElement()) {
        base = found;
        made = last;
        break;
      }
    }
    for (int i = made; i < steps.size(); ++i) {
      if (steps[i].startsWith(QLatin1Char('@'))) {
        base.SetAttr(steps[i].mid(1), value);
        // The value is already set, so this returns the attribute before the SetText below.
        return base.SelectSingleNode(steps[i]);
      }
      base = base.AppendElement(steps[i]);
    }
    target = base;
  }
  target.SetText(value);
  return target;
}

void SetAttr(const TXmlNode& node, const QString& name, const QString& value) {
  VYM_ASSERT(!node.IsNull());
  // Any node that is not an element, a text or attribute node included, leads to the document
  // element and not to its own parent.
  TXmlNode element = node.IsElement() ? node : node.OwnerDocument().DocumentElement();
  element.SetAttr(name, value);
}

int AppendNodes(const TXmlNode& dest, const TXmlNode& source, const QString& path) {
  VYM_ASSERT(!dest.IsNull());
  if (source.IsNull()) return 0;
  TXmlNode target = dest;
  // The selection is complete before the first append, so copies placed inside the source are not
  // picked up again.
  const TXmlNodeList nodes = source.SelectNodes(path);
  const bool sameDocument = dest.OwnerDocument().Holder() == source.OwnerDocument().Holder();
  // Appending a node within its own document would move it out of the source, hence the clone; a
  // node from another document is copied by the append itself.
  for (const TXmlNode& n : nodes) target.AppendChild(sameDocument ? n.Clone() : n);
  return int(nodes.size());
}

TXmlNode CreateNode(const QString& text, const QString& source) {
  return TXmlDocument::Parse(text, source).DocumentElement();
}

bool IsValidAttributeValue(const QString& text) {
  // Tabs and line breaks are refused with the other control characters, because an XML parser
  // turns them into spaces in an attribute. Empty text, ">" and a single quote pass.
  for (const QChar c : text)
    if (c == u'<' || c == u'&' || c == u'"' || c.unicode() < 0x20 || c.isNonCharacter()) return false;
  return true;
}
