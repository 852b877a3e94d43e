#pragma once
// The control binder: an XML document whose "adapter" elements name controls of the owner, and the
// controls that show and edit it. While active, the controls show the document, and every change of
// a bound control (by the person or in code) is written back at once and announced to the owner
// with the message ChangedMessage (WParam 0, LParam 0). Loading the document into the controls
// announces nothing. The attributes each kind of control uses are in docs/depot.md.

#include "xml/UXmlDom.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class TDepotAdapter;

class TXMLDepot : public QObject {
  Q_OBJECT
 public:
  // The shared WM_DEPOTCHANGED; the platform does not see the library's message list.
  static constexpr std::uint32_t ChangedMessage = 0x83FF;

  explicit TXMLDepot(QWidget* owner);
  ~TXMLDepot() override;

  QWidget* Owner() const { return OwnerWidget; }
  // The element under which the adapters are looked for: a document's root, or a node of one.
  // Setting it while active binds the controls to the new document.
  void SetNode(const TXmlNode& node);
  void SetNode(const TXmlDocument& document);
  TXmlNode Node() const { return Root; }
  TXmlDocument Document() const;

  // On: find the controls, show the document, follow changes. Off: the controls and the
  // document go their own ways.
  void SetActive(bool active);
  bool Active() const { return IsActive; }
  // Names of the controls bound now, in document order.
  QStringList BoundControls() const;

 private:
  void Bind();
  void Unbind();
  void ControlChanged(TDepotAdapter* adapter);

  QPointer<QWidget> OwnerWidget;
  TXmlNode Root;
  bool IsActive = false;
  bool Loading = false;
  std::vector<std::unique_ptr<TDepotAdapter>> Adapters;
};
