#pragma once
// The search tab of a result page: it hosts the market's search-condition frame, brings every order
// the page's update range and path parameters, starts a new or a whole-base order, finds, and
// searches automatically after each change of the conditions.
//
// The class is spread over files by concern: this one and .Orders (order files, their folders and the
// recent-order menu). The tab's banners come with their own unit.

#include "UParamDepotFrame.h"

#include "VymFrameLib/TPageDesc.h"

#include <QPointer>

#include <functional>
#include <optional>

class QCheckBox;
class QFileSystemWatcher;
class QFrame;
class QMenu;
class QPushButton;
class QTimer;
class TSpeedButton;
class TWebBrowser;

class TSearchTabFrame : public TParamDepotFrame {
  Q_OBJECT
 public:
  // Owner is the result page; Settings its "//page-setup" node (where "//auto-update" lives).
  TSearchTabFrame(QWidget* owner, const TXmlNode& pageDef);
  static TSearchTabFrame* Create(QWidget* owner, const TXmlNode& pageDef, const TXmlNode& settings,
                                 IVCLClass* searchClass);

  void SetParams(const QString& xml) override;
  void SetDataActive(bool active);
  bool RefreshSearchFrame();
  // The owner page's key, under which the page registers its default order and path parameters.
  QString PageKey() const;

  std::function<void(TSearchTabFrame*)> OnFind;
  std::function<void(TSearchTabFrame*)> OnAutoSearch;
  // Shift+Save made this order the page's default: it is the page's current order too.
  std::function<void(const TXmlNode& params)> OnDefaultOrderSaved;
  // The shared folder of the settings, whose orders the recent-order menu offers as well.
  std::function<QString()> SharedFolder;

  // The controls, for the page and for tests.
  QPushButton* OkBtn;
  QCheckBox* chkAutoUpdate;
  QPushButton* NewBtn;
  QPushButton* AllBtn;
  QPushButton* LoadBtn;
  TSpeedButton* DirFilesButton;
  QMenu* DirFilesMenu;
  QPushButton* SaveBtn;
  QFrame* PanelButtons;
  QFrame* PanelFrame;
  QTimer* DataChangeTimer;
  QFrame* RightWebPanel;
  TWebBrowser* RightWebBrowser;
  QFrame* WebPanel;
  TWebBrowser* WebBrowser;
  // The banners of "//search-frame/banner" (package, use-only file, next index), shown once.
  void LoadBanner();

 protected:
  TVantrelFrame* CreateFrame(IVCLClass* frameClass) override;
  void WndProc(TMessage& message) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OkBtnClick();
  void NewBtnClick();
  void AllBtnClick();
  void chkAutoUpdateClick();
  void DataChangeTimerTimer();
  void CallAutoSearch();

  // Order files (.Orders)
 public:
  void ActionOpenExecute();
  void ActionSaveExecute(bool asDefault);
  void OpenOrderFile(const QString& fileName);
  void DirFilesMenuItemClick(QAction* sender);
  void RebuildDirFilesMenu();
  QString LastOrderFolder();
  QStringList UsedFolders();

 private:
  void BuildOrderControls(class QBoxLayout* buttons);
  void SetLastOrderFolder(const QString& fileName);
  void WriteUsedFolders();
  QString NextSaveName;
  QStringList Used;
  bool UsedRead = false;
  QFileSystemWatcher* FolderMonitor = nullptr;
  QStringList BannerFiles;
  QString BannerFolder;
  QString BannerUseOnly;
  int BannerIndex = 0;
  TXmlNode BannerIndexNode;

  TPageDesc* PageDesc = nullptr;
  // The result page that made the tab; the tab's parent is the page's search sheet.
  QPointer<QWidget> OwnerPage;
  TXmlNode Settings;
  bool DataActive = false;
  bool Suppress = false;
};

// The alias of the page's default order file: "<market>.zk5.vendor" when the definition declares
// one (the page's address after "iwant/", "/" as "_"), else "def.zk5.vendor".
QString DefaultOrderAlias(const QString& pageKey);
// The page's default order, registered under the page key + "DefSearchParams"; without one the
// default order file (DefaultOrderAlias, the user's copy when there is one).
void SetDefSearchParams(const TXmlNode& params, const QString& pageKey);
TXmlNode GetDefSearchParams(const QString& pageKey);
// The host's path parameters of the page, registered under the page key + "PathSearchParams".
void SetPathSearchParams(const TXmlNode& params, const QString& pageKey);
TXmlNode GetPathSearchParams(const QString& pageKey);
// The whole-base order: the default's update range, no other condition.
TXmlNode GetAllBaseSearchParams(const QString& pageKey);
// An order's text as its file holds it: windows-1251, or UTF-8 when a text has letters outside it.
QByteArray OrderFileBytes(const QString& xml);
// An order file's document, or nothing when it cannot be read or parsed. A text without "<?xml" is
// read as windows-1251.
std::optional<TXmlDocument> LoadOrderDoc(const QString& fileName);
// The document has a "qry" or a "params" element.
bool IsOrderFile(const QString& fileName);
bool CheckOrderFile(const QString& fileName);
// Sets the order's leaf elements named in the path parameters (depth first); adds none.
void MergePathParams(TXmlNode order, const TXmlNode& pathParams);
