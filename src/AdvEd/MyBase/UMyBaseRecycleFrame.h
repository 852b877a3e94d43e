#pragma once
// The recycle bin: the user's archived adverts, which go back to the base or are deleted for good.
// Which records it shows (archived and not deleted) is its layer's definition.

#include "common/UBasePageFrame.h"

class TMyBaseRecycleFrame : public TBasePageFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMyBaseRecycleFrame(QWidget* owner);
  ~TMyBaseRecycleFrame() override;

  void Activate(TPageDesc* pageDesc) override;
  void UpdateMenu(QMenuBar* mainMenu, bool active) override;

  void DeleteRec(int recId, bool restore, bool markModified);
  void NotifyBaseChanged();
  void ActionRestoreFromRecycleExecute();
  void ActionDeleteExecute();

  QFrame* Panel2;
  QPushButton* ButtonRestoreMarkedFromArchive;
  QPushButton* ButtonDelete;
  TAction* ActionRestoreFromRecycle;
  TAction* ActionDelete;

 protected:
  void WndProc(TMessage& message) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool CanPrintWithHistory() override { return false; }
  bool UserMemoPanelAllowed() override { return false; }
  QString CreateDataModule() override;
  void AfterOpenDL() override;
  void OpenDLError(const std::exception& e) override;
  void GetDetailPar2DepXsl(QString& alias) override { alias = QStringLiteral("AdvDetailPar2Dep.xsl"); }
  void GetDetailDep2ParXsl(QString& alias) override { alias = QStringLiteral("AdvDetailDep2Par.xsl"); }

 private:
  // Restores or deletes the marked records, or the current one.
  void RunOnRecords(bool restore, TAction* action);
  void OwnActionListUpdate();
  void FormResize();
  void ApplyView();
  bool GridKeyDown(QKeyEvent* event);
};
