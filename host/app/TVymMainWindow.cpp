/*
 * Shows the host's pages as tabs beside a tree of sections and keeps the menu bar in step with the
 * current tab. The tree, the address prompt, the last-tabs offer and OpenPage all lead to OpenUrl,
 * which finds the page in the definition, opens the page it requires, and then shows an existing
 * tab or builds a new one. MenuTab records whose menu is merged, and both switching and closing
 * tabs must go through it. OpenInPlace builds the same kind of page inside another widget, outside
 * the tab bar.
 */
#include "TVymMainWindow.h"

#include "THostPageTab.h"
#include "THostSettings.h"

#include "VymFrameLib/VymMessages.h"
#include "browser/UWebBrowser.h"
#include "ui/UApplication.h"
#include "ui/UCaptions.h"
#include "ui/UGuard.h"
#include "ui/UUserDialogs.h"
#include "utils/UVymError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QInputDialog>
#include <QLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>

namespace {
// Page items in the tree carry their URL under this role; section items carry nothing there.
constexpr int kUrlRole = Qt::UserRole + 1;
}

TVymMainWindow::TVymMainWindow(std::shared_ptr<THostDefinition> definition, QWidget* parent)
    : QMainWindow(parent), Def(std::move(definition)), Tree(new QTreeWidget), PageTabs(new QTabWidget(this)) {
  setObjectName(QStringLiteral("VymMainForm"));
  setWindowTitle(QStringLiteral("TolVAR5"));
  resize(1280, 860);

  Tree->setObjectName(QStringLiteral("SectionTree"));
  Tree->setHeaderHidden(true);
  auto* dock = new QDockWidget(QStringLiteral("Разделы"), this);
  // BuildMenu looks the dock up by this name and uses the result unchecked, so the dock must exist
  // under it before BuildMenu runs.
  dock->setObjectName(QStringLiteral("SectionDock"));
  dock->setWidget(Tree);
  dock->setFeatures(QDockWidget::DockWidgetClosable);
  addDockWidget(Qt::LeftDockWidgetArea, dock);

  PageTabs->setObjectName(QStringLiteral("PageTabs"));
  PageTabs->setTabsClosable(true);
  PageTabs->setDocumentMode(true);
  setCentralWidget(PageTabs);
  connect(PageTabs, &QTabWidget::currentChanged, this, &TVymMainWindow::CurrentTabChanged);
  connect(PageTabs, &QTabWidget::tabCloseRequested, this, &TVymMainWindow::CloseTab);
  connect(Tree, &QTreeWidget::itemActivated, this, &TVymMainWindow::TreeItemActivated);

  BuildMenu();
  FillTree();
  statusBar()->showMessage(QStringLiteral("Готово"));
  SetApplicationMainForm(this);
}

TVymMainWindow::~TVymMainWindow() {
  // Cleared first, so that nothing finds a half-destroyed window through ApplicationMainForm while
  // the pages close. The loop below relies on CloseTab removing a tab each time, which it does for
  // THostPageTab widgets only.
  if (ApplicationMainForm() == this) SetApplicationMainForm(nullptr);
  // Pages go while the window and its menu still exist.
  while (PageTabs->count() > 0) CloseTab(0);
}

void TVymMainWindow::BuildMenu() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu(QStringLiteral("&Файл"));
  file->addAction(QStringLiteral("Открыть страницу..."), this, &TVymMainWindow::AskUrl);
  file->addSeparator();
  // Closing the windows, not quitting outright, sends the exit through closeEvent with its
  // question and the saving of tabs.
  file->addAction(QStringLiteral("Выход"), qApp, &QApplication::closeAllWindows);
  // Positions 1 and 2: the host's own items, hidden while a page merges its menu over them.
  QMenu* view = bar->addMenu(QStringLiteral("&Вид"));
  view->setObjectName(QStringLiteral("HostViewMenu"));
  QAction* showTree = findChild<QDockWidget*>(QStringLiteral("SectionDock"))->toggleViewAction();
  showTree->setText(QStringLiteral("Разделы"));
  view->addAction(showTree);
  QMenu* service = bar->addMenu(QStringLiteral("&Сервис"));
  service->setObjectName(QStringLiteral("HostServiceMenu"));
  service->addAction(QStringLiteral("Учётная запись..."), this, Guarded([this] { EditAccount(this); }));
  QMenu* help = bar->addMenu(QStringLiteral("&Справка"));
  help->addAction(QStringLiteral("О программе"), this, [this] {
    ShowInfo(QStringLiteral("TolVAR5: поиск и публикация объявлений о недвижимости"),
             QStringLiteral("О программе"), this);
  });
}

void TVymMainWindow::FillTree() {
  // A std::function, because the lambda calls itself for child sections. A null parent makes a
  // top-level item; a section's pages come before its child sections.
  std::function<void(const THostSection&, QTreeWidgetItem*)> add = [&](const THostSection& section,
                                                                       QTreeWidgetItem* parent) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Tree);
    item->setText(0, section.Caption);
    for (const THostPage& page : section.Pages) {
      auto* pageItem = new QTreeWidgetItem(item);
      pageItem->setText(0, page.Title);
      pageItem->setData(0, kUrlRole, page.Url);
      // The tree is often narrower than a title: the tip shows it whole.
      pageItem->setToolTip(0, page.Title + QLatin1Char('\n') + page.Url);
    }
    for (const THostSection& child : section.Children) add(child, item);
  };
  for (const THostSection& section : Def->Sections()) add(section, nullptr);
  Tree->expandAll();
}

void TVymMainWindow::closeEvent(QCloseEvent* event) {
  if (ConfirmOnExit() &&
      !AskYesNo(QStringLiteral("Выйти из программы?"), QStringLiteral("Подтверждение"), this)) {
    event->ignore();
    return;
  }
  // Collected while the tabs still exist, in tab order. Pages opened in place are not tabs of
  // PageTabs and are not listed.
  QStringList urls;
  for (int i = 0; i < PageTabs->count(); ++i)
    if (auto* tab = qobject_cast<THostPageTab*>(PageTabs->widget(i))) urls << tab->Page().Url;
  // Guarded, so that a failed write does not keep the window from closing.
  GuardedCall([&] { SaveLastTabs(urls); });
  QMainWindow::closeEvent(event);
}

void TVymMainWindow::OfferToOpenLastTabs() {
  const QStringList urls = LastTabs();
  if (urls.isEmpty() || !OfferLastTabs()) return;
  if (!AskYesNo(QStringLiteral("Открыть все вкладки, открытые при прошлом выходе из программы?"),
                QStringLiteral("Открыть все вкладки"), this))
    return;
  for (const QString& url : urls) {
    // A page that is no longer in the definition is left out; the others still open.
    if (!Def->FindPage(url)) continue;
    // Caught for each page, so one that fails is reported and the loop goes on to the next.
    try {
      OpenUrl(url);
    } catch (const std::exception& e) {
      ShowError(ExceptionText(e), QStringLiteral("Ошибка"), this);
    }
  }
  // Each OpenUrl leaves its own tab current, so the first one is brought back at the end.
  if (PageTabs->count() > 0) PageTabs->setCurrentIndex(0);
}

bool TVymMainWindow::event(QEvent* event) {
  return DispatchMessageEvent(this, event) || QMainWindow::event(event);
}

void TVymMainWindow::WndProc(TMessage& message) {
  // The publication page is a part of the user's base, which the page opened before itself.
  if (message.Msg != WM_PUBLICATIONPAGE) return;
  if (THostPageTab* tab = CurrentTab(); tab && !tab->Page().Requires.isEmpty()) OpenUrl(tab->Page().Requires);
}

THostPageTab* TVymMainWindow::CurrentTab() const {
  return qobject_cast<THostPageTab*>(PageTabs->currentWidget());
}

THostPageTab* TVymMainWindow::OpenUrl(const QString& url) {
  const THostPage* page = Def->FindPage(url);
  if (!page) throw EVymError(QStringLiteral("Страница не найдена: %1").arg(url));
  // A page that works on what another page makes (the user's base) gets that page first.
  if (!page->Requires.isEmpty() && page->Requires.compare(page->Url, Qt::CaseInsensitive) != 0) {
    // The required page may be open in any tab. The condition above skips a page that names
    // itself, which would otherwise call OpenUrl for itself without end.
    bool open = false;
    for (int i = 0; i < PageTabs->count(); ++i)
      if (auto* tab = qobject_cast<THostPageTab*>(PageTabs->widget(i)))
        open = open || tab->Page().Url.compare(page->Requires, Qt::CaseInsensitive) == 0;
    if (!open) OpenUrl(page->Requires);
  }
  // Searched after the required page has opened, so that the page asked for, not the required one,
  // ends up current.
  for (int i = 0; i < PageTabs->count(); ++i)
    if (auto* tab = qobject_cast<THostPageTab*>(PageTabs->widget(i)); tab && tab->Page().Url == page->Url) {
      PageTabs->setCurrentIndex(i);
      return tab;
    }
  // Built without a parent, since addTab takes it over. If the constructor raises, no tab has been
  // added.
  auto* tab = new THostPageTab(*page, PageDefinition(*page));
  const int index = PageTabs->addTab(tab, CaptionFromText(page->Title));
  PageTabs->setTabToolTip(index, page->Url);
  // Making the tab current runs CurrentTabChanged, which merges the page's menu; the first tab of
  // an empty bar already becomes current in addTab.
  PageTabs->setCurrentIndex(index);
  // The constructor has activated the page by now, so its control can take the saved view and
  // sort, before any search parameters arrive.
  RestorePageState(*tab);
  // A new page hears its path parameters first; a result page prepares its order then.
  if (TComPtr<IPageFrameControl> control = tab->Control())
    control->ApplySearchParams(QString(), QString(), tab->Desc().PathParams);
  return tab;
}

THostPageTab* TVymMainWindow::OpenInPlace(const QString& url, QWidget* parent) {
  const THostPage* page = Def->FindPage(url);
  if (!page) throw EVymError(QStringLiteral("Страница не найдена: %1").arg(url));
  THostPageTab* shown = nullptr;
  // Direct children only: a page nested deeper belongs to another page and keeps its visibility.
  // The loop shows the wanted page if it is already here and hides its siblings.
  for (THostPageTab* tab : parent->findChildren<THostPageTab*>(QString(), Qt::FindDirectChildrenOnly)) {
    const bool same = tab->Page().Url == page->Url;
    tab->setVisible(same);
    if (same) shown = tab;
  }
  if (shown) return shown;
  // Unlike a tab page, this one is given its parent at once. It never becomes MenuTab, so this
  // window does not merge its menu.
  auto* tab = new THostPageTab(*page, PageDefinition(*page), parent);
  if (parent->layout()) parent->layout()->addWidget(tab);
  tab->show();
  RestorePageState(*tab);
  if (TComPtr<IPageFrameControl> control = tab->Control())
    control->ApplySearchParams(QString(), QString(), tab->Desc().PathParams);
  return tab;
}

void TVymMainWindow::CurrentTabChanged(int) {
  THostPageTab* next = CurrentTab();
  // The current index can change while the tab stays the same, as when a tab to its left is
  // closed; merging again would then repeat the work.
  if (MenuTab == next) return;
  // The old menu goes before the new one comes, since both pages merge over the same positions.
  if (MenuTab) MenuTab->SetMenuActive(menuBar(), false);
  MenuTab = next;
  if (MenuTab) MenuTab->SetMenuActive(menuBar(), true);
}

void TVymMainWindow::CloseTab(int index) {
  auto* tab = qobject_cast<THostPageTab*>(PageTabs->widget(index));
  if (!tab) return;
  // The menu is taken back while the page is alive. MenuTab is cleared before removeTab, whose
  // currentChanged signal would otherwise make CurrentTabChanged take the menu back a second time.
  if (tab == MenuTab) {
    tab->SetMenuActive(menuBar(), false);
    MenuTab = nullptr;
  }
  PageTabs->removeTab(index);
  // removeTab only detaches the widget, so the tab must be deleted here.
  delete tab;
  // Usually the signal has already moved MenuTab to the new current tab, and this call returns at
  // once.
  CurrentTabChanged(PageTabs->currentIndex());
}

void TVymMainWindow::TreeItemActivated(QTreeWidgetItem* item) {
  const QString url = item->data(0, kUrlRole).toString();
  // A section item has no URL, so activating it opens nothing.
  if (url.isEmpty()) return;
  try {
    OpenUrl(url);
  } catch (const std::exception& e) {
    ShowError(ExceptionText(e), QStringLiteral("Ошибка"), this);
  }
}

void TVymMainWindow::AskUrl() {
  bool ok = false;
  const QString url =
      QInputDialog::getText(this, QStringLiteral("Открыть страницу"), QStringLiteral("Адрес:"),
                            QLineEdit::Normal, QStringLiteral("tolvar://vym5/"), &ok);
  if (!ok || url.isEmpty()) return;
  try {
    OpenUrl(url);
  } catch (const std::exception& e) {
    ShowError(ExceptionText(e), QStringLiteral("Ошибка"), this);
  }
}

HRESULT TVymMainWindow::QueryInterface(const TGUID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = iid == IVymMainForm::IID || iid == IUnknown::IID ? static_cast<IVymMainForm*>(this) : nullptr;
  return *out ? S_OK : E_NOINTERFACE;
}

void TVymMainWindow::OpenPage(const QString& url, int, const QString& paramsXml, const QString& caption, int,
                              IUnknown** page) {
  // Cleared before OpenUrl, which may raise, so the caller never reads an unset pointer.
  if (page) *page = nullptr;
  // OpenUrl has already applied empty parameters to a new page; the caller's follow as a second
  // call. A page that was already open gets only the caller's.
  THostPageTab* tab = OpenUrl(url);
  if (!paramsXml.isEmpty())
    if (TComPtr<IPageFrameControl> control = tab->Control())
      control->ApplySearchParams(paramsXml, caption, tab->Desc().PathParams);
  // The page itself, so that the caller can tell it more (the advert a mortgage page is opened for);
  // a page answers its other interfaces through its page interface.
  if (page && !VCLSupports(tab->PageWidget(), IPageFrame::IID, reinterpret_cast<void**>(page)))
    tab->QueryInterface(IUnknown::IID, reinterpret_cast<void**>(page));
}

void TVymMainWindow::SetPageTitle(const QString&, const QString& title) {
  if (title.isEmpty()) return;
  // A page's document names it when it has loaded, which may be after the next tab was opened (the
  // user's base opens before the page that needs it): the tab is the one whose browser shows that
  // title, the current one first.
  const auto shows = [&](int index) {
    const QWidget* tab = PageTabs->widget(index);
    if (!tab) return false;
    for (const TWebBrowser* browser : tab->findChildren<TWebBrowser*>())
      if (browser->Title() == title) return true;
    return false;
  };
  int index = PageTabs->currentIndex();
  // For example, with the base in tab 0 and a newer page current in tab 1, a title shown by the
  // base's browser fails for 1, matches 0 and renames tab 0. If no browser shows it, the current
  // tab takes it.
  if (!shows(index))
    for (int i = 0; i < PageTabs->count(); ++i)
      if (shows(i)) {
        index = i;
        break;
      }
  if (index >= 0) PageTabs->setTabText(index, CaptionFromText(title));
}

bool TVymMainWindow::HandleBrowserMessage(TMessage&) {
  return false;
}

void TVymMainWindow::PageStateChanged(TPageDesc* pageDesc) {
  for (int i = 0; i < PageTabs->count(); ++i)
    if (auto* tab = qobject_cast<THostPageTab*>(PageTabs->widget(i)); tab && &tab->Desc() == pageDesc)
      GuardedCall([&] { SavePageState(*tab); });  // the page's call must not end in an exception
}
