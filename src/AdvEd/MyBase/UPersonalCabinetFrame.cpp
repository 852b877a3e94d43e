#include "UPersonalCabinetFrame.h"

#include "VymFrameLib/VymMessages.h"

#include "main/UComServer.h"

#include <QCoreApplication>

VYM_COCLASS(TPersonalCabinetFrameClass, "PersonalCabinetFrameClass", TPersonalCabinetFrame)

TPersonalCabinetFrame::TPersonalCabinetFrame(QWidget* owner) : TMyBaseScriptFrame(owner) {}

bool TPersonalCabinetFrame::NavigateTolvarURLImpl(const QString& url) {
  if (!Active || !IsCommandUrl(url)) return false;
  bool handled = false;
  HidePages(url, handled);
  NeedUpdate(url, handled);
  RouteOwn(url, handled);
  HtmlHeight(url, handled);
  QCoreApplication::processEvents();
  return handled;
}

bool TPersonalCabinetFrame::RefreshPage() {
  if (Loaded) BroadcastMessageByControls(this, WM_LITEREFRESH);
  return true;
}
