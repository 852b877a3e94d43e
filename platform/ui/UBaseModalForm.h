#pragma once
// Base of the library's dialogs: a QDialog that takes window messages, answers interfaces, and
// keeps its placement in "VymGUI.ini" from one showing to the next.

#include "UApplication.h"
#include "UFormStorage.h"
#include "UMessages.h"

#include <QDialog>

class QEventLoop;

class TBaseModalForm : public QDialog, public TMessageTarget, public IInterfaceProvider {
  Q_OBJECT
 public:
  // Where a form shows when nothing is stored for it.
  enum class TPosition { Designed, ScreenCenter, MainFormCenter };

  explicit TBaseModalForm(QWidget* owner = nullptr);

  TFormStorage& FormStorage() { return Storage; }
  void SetPosition(TPosition position) { Position = position; }

  void WndProc(TMessage& message) override;
  HRESULT QueryInterface(const TGUID& iid, void** out) override;

  // The modal loop starts before the form shows: a form's show handlers may run events, and a close
  // that comes then ends the form, where QDialog's own loop would miss it and never end.
  int exec() override;
  void done(int result) override;
  // A form hidden by other means than done ends its loop too, as QDialog's own does.
  void setVisible(bool visible) override;

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void PlaceByPosition();
  void KeepModal();

  TFormStorage Storage;
  TPosition Position = TPosition::Designed;
  bool Placed = false;
  QEventLoop* Loop = nullptr;
  bool Ended = false;
  // The platform window went while the form showed: the application forgot it was modal.
  bool ModalityLost = false;
  bool Reshowing = false;
};
