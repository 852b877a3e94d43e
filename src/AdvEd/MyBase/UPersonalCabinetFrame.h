#pragma once
// The personal cabinet: a local HTML package with the script conventions of the my-base page, without
// counting or publishing. It needs the user's base, which the my-base page makes.

#include "UMyBaseScriptFrame.h"

class TPersonalCabinetFrame : public TMyBaseScriptFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TPersonalCabinetFrame(QWidget* owner);

 protected:
  bool NavigateTolvarURLImpl(const QString& url) override;
  bool RefreshPage() override;
  QString FileSpecAlias() const override { return QStringLiteral("PersonalCabinet.xml"); }
};
