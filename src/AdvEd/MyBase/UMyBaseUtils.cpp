#include "UMyBaseUtils.h"

#include "utils/UVymError.h"

namespace {
TXmlNode ChildOrNew(TXmlNode parent, const QString& name) {
  TXmlNode child = parent.FirstChildElement(name);
  return child ? child : parent.AppendElement(name);
}

long long SumOf(const TXmlNode& element, const QString& attr) {
  long long sum = 0;
  for (const TXmlNode& child : element.ChildElements()) sum += child.Attr(attr).toLongLong();
  return sum;
}
}  // namespace

TXmlNode GetOrCreateCountPath(const TXmlNode& node, const QString& level1, const QString& level2,
                              const QString& level3) {
  VYM_ASSERT(!node.IsNull());
  return ChildOrNew(ChildOrNew(ChildOrNew(node, level1), level2), level3);
}

void RollUpCounts(const TXmlNode& node, const QString& xpath) {
  for (TXmlNode element : node.SelectNodes(xpath)) {
    if (!element.IsElement()) continue;
    VYM_ASSERT(!element.FirstChildElement().IsNull());
    element.SetAttr(QStringLiteral("count"), QString::number(SumOf(element, QStringLiteral("count"))));
    element.SetAttr(QStringLiteral("count-for-publication"),
                    QString::number(SumOf(element, QStringLiteral("count-for-publication"))));
  }
}
