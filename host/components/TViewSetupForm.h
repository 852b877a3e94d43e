#pragma once
// The view-setup form that definitions name by class: chooses, orders and names the columns of one
// grid view, reports each change to its owner when asked to apply at once, and stores the view into
// the views document on OK.

#include "VymFrameLib/VymComponents.h"

#include "com/UComObject.h"
#include "vantrel/UVantrelFactory.h"
#include "xml/UXmlDom.h"

#include <QPointer>
#include <QWidget>

class TViewSetupForm : public TComObject<IViewSetupForm, IXMLDefinable> {
 public:
  static constexpr TGUID CLSID = CLSID_ViewSetupForm;
  static constexpr const char* ProgId = kViewSetupFormProgId;

  HRESULT Init(IUnknown* xmlDef) override;
  HRESULT SetOwner(QWidget* owner) override;
  HRESULT SetViewXml(const QString& xml) override;
  HRESULT ShowModal(bool* ok) override;
  TXmlNode SettingsNode() override { return Node; }

  struct TColumn {
    QString Name;
    QString Caption;
    bool Shown = false;
  };
  // The fields of the views definition, the view's columns first in their order and shown.
  std::vector<TColumn> InitialColumns() const;
  // The view as edited: the original with its columns replaced by the shown ones.
  TXmlNode EditedView(const std::vector<TColumn>& columns) const;
  // Keeps the edited view in the settings node and, when asked to, tells the owner.
  void Apply(const std::vector<TColumn>& columns);
  void Store(const std::vector<TColumn>& columns);

 private:
  TXmlNode ViewsNode() const;
  int ViewIndex() const;

  TXmlNode Node;
  TXmlDocument View;
  QPointer<QWidget> Owner;
};
