/*
 * Adapts the Moscow flat search form to the regions: the constructor puts its own place button
 * beside the inherited one and hides the controls that the regions do without. A click runs the
 * place picker over the binder's document, and the same document then decides how the button
 * looks.
 */
#include "URegnHabitSearchFrame.h"

#include "RegnCommre/SearchFrame/URegnPlaceList.h"
#include "main/UComServer.h"

#include "ui/UGuard.h"
#include "ui/UXMLDepot.h"
#include "utils/UVymError.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

TRegnHabitSearchFrame::TRegnHabitSearchFrame(QWidget* owner) : TMskHabitSearchFrame(owner) {
  ButtonArea = new QPushButton(QStringLiteral("Регион/Область"), this);
  ButtonArea->setObjectName(QStringLiteral("ButtonArea"));
  // In the row of the Moscow-style button, which the regions do not use.
  for (int i = 0; i < FormLayout->count(); ++i)
    if (auto* row = qobject_cast<QBoxLayout*>(FormLayout->itemAt(i)->layout());
        row && row->indexOf(PlcButton) >= 0) {
      // Taking the old button's index puts the new one in its place; the old one is hidden below
      // and leaves no gap.
      row->insertWidget(row->indexOf(PlcButton), ButtonArea);
      row->addStretch(1);
      break;
    }
  connect(ButtonArea, &QPushButton::clicked, this, Guarded([this] { ButtonAreaClick(); }));
  for (QWidget* control :
       std::initializer_list<QWidget*>{PlcButton, cbNova, footfar, IpotekaCheckBox, FreeOnlyCheckBox})
    control->hide();
}

void TRegnHabitSearchFrame::UpdatePlacementButton() {
  ShowPlaceListOn(ButtonArea, Depot->Node());
}

void TRegnHabitSearchFrame::ButtonAreaClick() {
  WithErrorContext(QLatin1String(metaObject()->className()) + QStringLiteral(".ButtonAreaClick"), [this] {
    VYM_ASSERT(PageDesc);
    // A false answer leaves before the refresh, so no change is reported.
    if (!QueryPlaceList(XmlDef, PageDesc, Depot->Node(), true)) return;
    UpdateStateGuarded();
    NotifyParamsChanged(true);
  });
}

VYM_COCLASS(TRegnHabitSearchClass, "RegnHabitSearchFrameClass", TRegnHabitSearchFrame)
