#pragma once
// The sample host's main form: a tree of sections, a tab for each open page, and the main menu into
// which the active page merges its own items (the host keeps its own at positions 1 and 2).

#include "THostDefinition.h"

#include "VymFrameLib/VymInterfaces.h"

#include "ui/UApplication.h"
#include "ui/UMessages.h"

#include <QMainWindow>

#include <memory>

class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class THostPageTab;

class TVymMainWindow : public QMainWindow,
                       public IInterfaceProvider,
                       public IVymMainForm,
                       public TMessageTarget {
  Q_OBJECT
 public:
  explicit TVymMainWindow(std::shared_ptr<THostDefinition> definition, QWidget* parent = nullptr);
  ~TVymMainWindow() override;

  // Opens the page of an internal URL, or brings its tab forward. Raises when the URL names no page.
  THostPageTab* OpenUrl(const QString& url);
  // Opens the page of an internal URL inside Parent, below what Parent shows, or shows it again there;
  // the other pages opened in Parent give way.
  THostPageTab* OpenInPlace(const QString& url, QWidget* parent);
  QTabWidget* Tabs() const { return PageTabs; }
  QTreeWidget* SectionTree() const { return Tree; }
  const THostDefinition& Definition() const { return *Def; }
  THostPageTab* CurrentTab() const;
  // Takes the page's menu back, then destroys the page.
  void CloseTab(int index);
  // At start: offers to open again the tabs open when the window last closed, unless the settings
  // say not to ask.
  void OfferToOpenLastTabs();

  // IInterfaceProvider
  HRESULT QueryInterface(const TGUID& iid, void** out) override;
  // IVymMainForm; the form lives as long as the application
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  void OpenPage(const QString& url, int index, const QString& paramsXml, const QString& caption, int flags,
                IUnknown** page) override;
  void SetPageTitle(const QString& fileName, const QString& title) override;
  bool HandleBrowserMessage(TMessage& message) override;
  void PageStateChanged(TPageDesc* pageDesc) override;
  // TMessageTarget: an own-adverts page's call to publish brings the user's base forward.
  void WndProc(TMessage& message) override;

 protected:
  bool event(QEvent* event) override;
  // Asks first when the settings want it; the tabs open then are kept for the next start.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  void FillTree();
  void CurrentTabChanged(int index);
  void TreeItemActivated(QTreeWidgetItem* item);
  void AskUrl();

  std::shared_ptr<THostDefinition> Def;
  QTreeWidget* Tree;
  QTabWidget* PageTabs;
  THostPageTab* MenuTab = nullptr;  // the tab whose menu is merged
};
