#pragma once
// One bound control of a TXMLDepot: how its value goes between the control and its adapter element.

#include "xml/UXmlDom.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class TDepotAdapter {
 public:
  TDepotAdapter(QWidget* control, TXmlNode node) : Control(control), Node(std::move(node)) {}
  virtual ~TDepotAdapter();
  TDepotAdapter(const TDepotAdapter&) = delete;
  TDepotAdapter& operator=(const TDepotAdapter&) = delete;

  virtual void Load() = 0;   // the document into the control
  virtual void Store() = 0;  // the control into the document
  // Display-only controls connect nothing.
  virtual void Connect(QObject* context, const std::function<void()>& changed) = 0;

  QWidget* Widget() const { return Control; }
  const TXmlNode& Element() const { return Node; }

 protected:
  QPointer<QWidget> Control;
  TXmlNode Node;
  QList<QMetaObject::Connection> Connections;
};

// An adapter for the control's kind; raises EVymError for a kind that cannot be bound.
std::unique_ptr<TDepotAdapter> MakeDepotAdapter(QWidget* control, const TXmlNode& node);

bool DepotBool(const QString& text);
QString DepotBoolText(bool value);
