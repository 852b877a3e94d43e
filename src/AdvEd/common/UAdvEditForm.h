#pragma once
// The modal dialog in which one advert is edited: it hosts the market's edit frame, saves through it,
// moves to the previous or next record of the page's list, starts another new advert after saving
// one, and shows failures in an error panel of its own with a retry button. The advert's fields are
// the frame's business. TGoogleMapForm shows one object of an own-adverts page on the web map.

#include "VymFrameLib/TPageDesc.h"
#include "VymFrameLib/VymInterfaces.h"

#include "ui/UBaseModalForm.h"

#include <QPointer>

#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QFrame;
class TBaseEditFrame;
class TDataLayerGrid;
class TFormStorage;
class TGoogleMapFrame;

// The own-adverts page that opens the dialog.
class IAdvEditPage {
 public:
  virtual ~IAdvEditPage();
  // The dialog's owner.
  virtual QWidget* PageWidget() = 0;
  // A record was posted: the page recounts and marks the base modified.
  virtual void NotifyBaseChanged() = 0;
  // Records of one kind share an editor; moving onto a record of another kind needs its own.
  virtual int EditorKindOf(int recId);
  // The editor for a record, made as when the dialog opens on it; the caller owns it. Null: none.
  virtual TBaseEditFrame* CreateEditorFor(int recId);
};

class TAdvEditForm : public TBaseModalForm, public IErrorControl {
  Q_OBJECT
 public:
  // All four must be given; the dialog is owned by the page's widget. The frame is not owned.
  TAdvEditForm(IAdvEditPage* pageFrame, TBaseEditFrame* editFrame, TPageDesc* pageDesc, TDataLayerGrid* grid);
  ~TAdvEditForm() override;

  // IErrorControl
  void ShowError(const QString& text) override;
  HRESULT QueryInterface(const TGUID& iid, void** out) override;
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }

  void WndProc(TMessage& message) override;

  // True once any record was posted through the dialog, whatever its result.
  bool SavedAny() const { return Saved; }
  TBaseEditFrame* EditFrame() const;

  QFrame* PanelError;
  QPushButton* ButtonClosePanelProgramUpdateAvailable;
  QLabel* ErrorLabel;
  QPushButton* RestartButton;
  QWidget* PanelEditFrame;
  QFrame* PanelButtons;
  QPushButton* prevButton;
  QPushButton* nextButton;
  QPushButton* addButton;
  QPushButton* OKButton;
  QPushButton* Button1;
  QAction* PreviousAction;
  QAction* NextAction;
  QAction* AddAction;
  QAction* OkAction;
  QAction* InitAction;

  void FormShow();
  void OKButtonClick();
  void NextActionExecute() { Navigate(+1); }
  void PreviousActionExecute() { Navigate(-1); }
  void AddActionExecute() { Navigate(0); }
  void PreviousActionUpdate();
  void NextActionUpdate();
  void ButtonClosePanelProgramUpdateAvailableClick();
  void RestartButtonClick();
  void OkActionExecute() { OKButtonClick(); }
  void InitActionExecute();
  void ShowErrorPanel(bool show, const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Navigate(int delta);
  void ShowFailure(const std::exception& e);
  // The frame's position in the layer, or -1.
  int FramePosition() const;
  bool FormCloseQuery();
  void UpdateHeight();
  void KeepEnterInFields();
  // The frame's width, within the screen.
  int WantedWidth() const;

  IAdvEditPage* Page;
  // Moving onto a record of another kind puts that kind's editor in the frame's place.
  void PlaceFrame(TBaseEditFrame* frame);
  void UseEditorFor(int recId);

  // The page may free the frame first.
  QPointer<TBaseEditFrame> Frame;
  // An editor the dialog made for a record of another kind than the first; the page owns the first.
  std::unique_ptr<TBaseEditFrame> OwnFrame;
  int FrameKind = 0;
  QPointer<TDataLayerGrid> Grid;
  QAction* StoredAction = nullptr;
  // The controls hold no record after a failed load: nothing may be saved from them.
  bool Loaded = false;
  bool Saved = false;
  bool ShownOnce = false;
};

class TGoogleMapForm : public TBaseModalForm {
  Q_OBJECT
 public:
  explicit TGoogleMapForm(QWidget* owner);

  TGoogleMapFrame* MapFrame;
  QString StrId;
  QString BldAddr;
  QString Text;

 protected:
  void showEvent(QShowEvent* event) override;
};

void ShowGoogleMapForm(const QString& strId, const QString& bldAddr, const QString& text);
