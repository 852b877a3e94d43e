#include "URegnCommreSearchFrame.h"

#include "URegnPlaceList.h"

#include "main/UComServer.h"

#include "ui/UGuard.h"
#include "ui/UXMLDepot.h"
#include "utils/UVymError.h"

#include <QComboBox>
#include <QPushButton>

TRegnCommreSearchFrame::TRegnCommreSearchFrame(QWidget* owner) : TMskCommreSearchFrame(owner) {
  PlcButton->setText(QStringLiteral("&Регион/Область"));
  // The regional picker in place of the host's placement form.
  disconnect(PlcButton, &QPushButton::clicked, this, nullptr);
  connect(PlcButton, &QPushButton::clicked, this, Guarded([this] { PlcButtonClick(); }));
}

int TRegnCommreSearchFrame::GetOperation() {
  // The regional items stand in an order of their own; their text tells the operation.
  return optp->currentText().contains(QStringLiteral("Сда")) ? 1 : 2;
}

void TRegnCommreSearchFrame::UpdateState() {
  TMskCommreSearchFrame::UpdateState();
  // After the inherited test of the Moscow place: the place list alone counts.
  ShowPlaceListOn(PlcButton, Depot->Node());
}

void TRegnCommreSearchFrame::PlcButtonClick() {
  WithErrorContext(QLatin1String(metaObject()->className()) + QStringLiteral(".PlcButtonClick"), [this] {
    if (!QueryPlaceList(XmlDef, PageDesc, Depot->Node(), true)) return;
    UpdateStateGuarded();
    NotifyParamsChanged(true);
  });
}

VYM_COCLASS(TRegnCommreSearchClass, "RegnCommreSearchFrameClass", TRegnCommreSearchFrame)
