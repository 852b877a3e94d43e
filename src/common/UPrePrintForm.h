#pragma once
// The print and export dialog of a list page: the person picks a report template, may print only
// the marked records, change every price by a sum or a percentage, and add his notes and the
// publication history to the comments. OK builds the print data and hands it to the print-form
// component that the definition names; that component prints or writes the file.

#include "ui/UBaseModalForm.h"
#include "xml/UXmlDom.h"

#include <QHash>
#include <QStringList>

#include <exception>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTimer;
class TBasePageFrame;
class TDataLayerGrid;
class TDataLayerWrap;
class TLinkLabel;
class TUpDown;
class TWebBrowser;

class TPrePrintForm : public TBaseModalForm {
  Q_OBJECT
 public:
  explicit TPrePrintForm(TBasePageFrame* owner);
  ~TPrePrintForm() override;

  // Kind: 0 print, 1 "rtf", 2 "xls", 3 "html", 4 "txt", 5 "mak". Count: the records the page shows.
  // Failures of the export reach the caller after the dialog has closed.
  void Execute(const TXmlNode& settings, const TXmlNode& viewsNode, const QString& viewTypes, int kind,
               int count, TDataLayerGrid* grid, int prcUnitIndex);
  // The page's permission for the history box; the layer must also have the history field.
  void SetHistoryAllowed(bool allowed) { HistoryAllowed = allowed; }
  // The price text as the person would see it and the up-down step of each box.
  static QString PrcUnitName(int index);
  static QString PrcUnitCode(int index);
  // The key filter of the price boxes: whether a typed character goes into the box.
  static bool PriceKeyAllowed(const QString& text, int cursor, const QString& selected, QChar key);
  // The change rule of the price boxes: what the box holds after an edit.
  static QString NormalizePriceText(const QString& text);
  static TXmlDocument LoadXmlWithBasePath(const QString& fileName);
  int GetBannerIndex() const { return BannerIndex; }
  bool IsCancelled() const { return Cancelled; }

 protected:
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  void FormShow();
  void FormClose(int result);
  void Generate(int viewIndex);
  bool BuildTable(TXmlNode& table, const TXmlNode& view);
  void PrepareBanner();
  void ShowBanner();
  void ReportListBoxDblClick();
  void CancelButtonClick();
  void TabSetChange(int index);
  void LabelPrc1Click();
  void pmPrcUnitPopup();
  void Timer1Timer();
  void MarkedOnlyCheckBoxClick();
  void UpdatePrcLabel();
  void StepPrice(QComboBox* box, int step, bool up);
  void PriceBoxChange(QComboBox* box);

 public:
  // The form, by the names the person sees in tests.
  QCheckBox* MarkedOnlyCheckBox;
  QCheckBox* WithUserNoteCheckBox;
  QCheckBox* WithAnnHistCheckBox;
  QWidget* PanelModifyPrice;
  QTabBar* TabSet;
  QStackedWidget* PriceControlNotebook;
  TLinkLabel* LabelPrc1;
  QComboBox* sumIncrementComboBox;
  QComboBox* percentIncrementComboBox;
  QWidget* ReportPanel;
  QListWidget* ReportListBox;
  QWidget* WebPanel;
  TWebBrowser* WB;
  QPushButton* OKButton;
  QPushButton* Button2;
  QProgressBar* ProgressBarLog2;
  QTimer* Timer1;
  QMenu* pmPrcUnit;
  TDataLayerWrap* VymDLWForPrint;

 private:
  TBasePageFrame* OwnerPage;
  int PrcUnitIndex = 0;
  TXmlNode Settings;
  TXmlNode ViewsNode;
  int Kind = 0;
  bool SavedShowOnlyMarked = false;
  TDataLayerGrid* Grid = nullptr;
  int CurrentItem = -1;
  bool ModifyPrice = false;
  TXmlNode LastFileIndexNode;
  int BannerIndex = 0;
  QStringList BannerFiles;
  QString BannerDir;
  QString BannerUseOnly;
  QWidget* PrintForm = nullptr;
  bool Cancelled = false;
  bool HistoryAllowed = true;
  bool Generating = false;
  std::exception_ptr Failure;
  QHash<QWidget*, QCheckBox*> CheckCaptions;
};
