#pragma once
// One tab of the host: it builds a page from its coclass, owns the page's description, and is the
// page's context (IPageContext) and its host page (IHostPageTab).

#include "THostDefinition.h"

#include "VymFrameLib/TPageDesc.h"
#include "VymFrameLib/VymInterfaces.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

class QMenuBar;

class THostPageTab : public QWidget, public IPageContext, public IHostPageTab {
  Q_OBJECT
 public:
  // Builds the page: coclass, class, construction inside this tab, Init with its definition, Activate.
  // Raises EVymError when any step fails; the tab is then empty.
  THostPageTab(const THostPage& page, const TXmlNode& pageDefinition, QWidget* parent = nullptr);
  ~THostPageTab() override;

  const THostPage& Page() const { return Def; }
  QWidget* PageWidget() const { return PageFrame; }
  TPageDesc& Desc() { return PageDesc; }
  IPageFrame* Frame() const;
  TComPtr<IPageFrameControl> Control() const;
  void SetMenuActive(QMenuBar* menu, bool active);

  // IUnknown: the tab lives as long as its widget
  HRESULT QueryInterface(const TGUID& iid, void** out) override;
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  // IPageContext
  void GetPageControl(IPageFrameControl** control) override;
  // IHostPageTab
  void SetPaidCount(bool flag, const QString& text) override;

  QString PaidText() const { return PaidLabel->text(); }
  // The notes about paid adverts lie in the program folder's "notes".
  static QString PaidNotesFolder();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  THostPage Def;
  TPageDesc TabDesc;   // the host page, parent of the page's description
  TPageDesc PageDesc;  // the page's own
  TComPtr<IVCLClass> Coclass;
  QPointer<QWidget> PageFrame;
  QLabel* PaidLabel;  // hovering shows the note about paid adverts, a click the second one
  bool MenuActive = false;
};
