#pragma once
// "VymHost.ShortcutsFrame": the part of the settings dialog that lists the programs the host can start
// from its shortcuts (each a shortcut node of the frame's definition: "caption", "file").

#include "VymFrameLib/VymComponents.h"

#include "com/UComObject.h"
#include "ui/UVantrelFrame.h"
#include "vantrel/UVantrelFactory.h"
#include "xml/UXmlDom.h"

class QTreeWidget;

class TShortcutsFrame : public TVantrelFrame, public IXMLDefinable {
  Q_OBJECT
  VYM_FRAME_INTERFACES(TVantrelFrame, IXMLDefinable)
 public:
  Q_INVOKABLE explicit TShortcutsFrame(QWidget* owner);
  HRESULT Init(IUnknown* xmlDef) override;
  QTreeWidget* ShortcutList;
};

// The component that a definition names; it answers the frame's class.
class TShortcutsFrameClass : public TComObject<IVCLClass> {
 public:
  static constexpr TGUID CLSID = TGUID::FromString("{4E1B7C2A-93D5-4F68-A0B1-2C7D9E5F3A18}");
  static constexpr const char* ProgId = kShortcutsFrameProgId;
  HRESULT GetClass(const QMetaObject** result) override;
};
