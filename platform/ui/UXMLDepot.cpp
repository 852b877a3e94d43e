#include "UXMLDepot.h"

#include "UGuard.h"
#include "UMessages.h"
#include "UXMLDepotAdapters.h"
#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QSet>

namespace {

// Set for the time the document goes into the controls: their change signals are not changes.
class TLoadingFlag {
 public:
  explicit TLoadingFlag(bool& flag) : Flag(flag), Old(flag) { Flag = true; }
  ~TLoadingFlag() { Flag = Old; }
  TLoadingFlag(const TLoadingFlag&) = delete;
  TLoadingFlag& operator=(const TLoadingFlag&) = delete;

 private:
  bool& Flag;
  bool Old;
};

}  // namespace

TXMLDepot::TXMLDepot(QWidget* owner) : QObject(owner), OwnerWidget(owner) {
  VYM_ASSERT(owner);
}

TXMLDepot::~TXMLDepot() {
  Unbind();
}

void TXMLDepot::SetNode(const TXmlNode& node) {
  WithErrorContext(QStringLiteral("TXMLDepot.SetNode"), [&] {
    const bool wasActive = IsActive;
    SetActive(false);
    Root = node;
    if (wasActive) SetActive(true);
  });
}

void TXMLDepot::SetNode(const TXmlDocument& document) {
  SetNode(document.IsNull() ? TXmlNode() : document.DocumentElement());
}

TXmlDocument TXMLDepot::Document() const {
  return Root.IsNull() ? TXmlDocument() : Root.OwnerDocument();
}

void TXMLDepot::SetActive(bool active) {
  if (active == IsActive) return;
  if (active) {
    WithErrorContext(QStringLiteral("TXMLDepot.SetActive"), [&] { Bind(); });
    IsActive = true;
  } else {
    Unbind();
    IsActive = false;
  }
}

QStringList TXMLDepot::BoundControls() const {
  QStringList names;
  for (const auto& adapter : Adapters)
    if (adapter->Widget()) names << adapter->Widget()->objectName();
  return names;
}

namespace {
// The owner's own control of that name: a frame held inside the owner may have one as well, further
// down (a page with another page in it).
QWidget* NearestChild(QWidget* owner, const QString& name) {
  QWidget* nearest = nullptr;
  int nearestDepth = 0;
  for (QWidget* candidate : owner->findChildren<QWidget*>(name)) {
    int depth = 0;
    for (QWidget* w = candidate; w && w != owner; w = w->parentWidget()) ++depth;
    if (!nearest || depth < nearestDepth) {
      nearest = candidate;
      nearestDepth = depth;
    }
  }
  return nearest;
}
}  // namespace

void TXMLDepot::Bind() {
  if (Root.IsNull()) throw EVymError(QStringLiteral("документ не задан"));
  if (!OwnerWidget) throw EVymError(QStringLiteral("владелец удалён"));
  std::vector<std::unique_ptr<TDepotAdapter>> made;
  QSet<QString> seen;
  QStringList missing;
  for (const TXmlNode& element : Root.SelectNodes(QStringLiteral("descendant-or-self::adapter[@control]"))) {
    const QString name = element.Attr(QStringLiteral("control"));
    if (name.isEmpty() || seen.contains(name)) continue;
    seen.insert(name);
    QWidget* control = NearestChild(OwnerWidget, name);
    if (!control) {
      missing << name;
      continue;
    }
    made.push_back(MakeDepotAdapter(control, element));
  }
  // A document may serve several forms; controls that this one lacks are left alone, and named
  // only under -debug, since a user cannot act on them.
  static const bool debug = GetCmdLineOption(QStringLiteral("-debug"));
  if (debug && !missing.isEmpty())
    LogMsg(lmtWarning, QStringLiteral("TXMLDepot: нет элементов %1 в %2")
                           .arg(missing.join(QStringLiteral(", ")), OwnerWidget->objectName()));
  {
    TLoadingFlag loading(Loading);
    for (const auto& adapter : made) adapter->Load();
  }
  Adapters = std::move(made);
  for (const auto& adapter : Adapters) {
    TDepotAdapter* raw = adapter.get();
    raw->Connect(this, [this, raw] { ControlChanged(raw); });
  }
}

void TXMLDepot::Unbind() {
  Adapters.clear();
}

void TXMLDepot::ControlChanged(TDepotAdapter* adapter) {
  if (Loading || !IsActive || !adapter->Widget()) return;
  GuardedCall([&] {
    const QString before = adapter->Element().Xml();
    adapter->Store();
    // Editable combo boxes report one choice twice; the owner hears of real changes only.
    if (adapter->Element().Xml() == before) return;
    // The owner may rebind in its handler: the adapter is not touched after this.
    SendMessage(OwnerWidget, ChangedMessage, 0, 0);
  });
}
