#include "URegnHabitSearchFrame.h"

#include "UGeoPlacementQueryForm.h"
#include "main/UComServer.h"

#include "ui/UGuard.h"
#include "ui/UXMLDepot.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXml.h"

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
      row->insertWidget(row->indexOf(PlcButton), ButtonArea);
      row->addStretch(1);
      break;
    }
  connect(ButtonArea, &QPushButton::clicked, this, Guarded([this] { ButtonAreaClick(); }));
  for (QWidget* control :
       std::initializer_list<QWidget*>{PlcButton, cbNova, footfar, IpotekaCheckBox, FreeOnlyCheckBox})
    control->hide();
}

void UpdateRegionalPlacementButton(QPushButton* button, const TXmlNode& root) {
  const bool chosen =
      !root.IsNull() && !root.SelectSingleNode(QStringLiteral("//placement-list/placement/*")).IsNull();
  QFont font = button->font();
  font.setBold(chosen);
  button->setFont(font);
  button->setToolTip(root.IsNull() ? QString() : NodeAsStr(root, QStringLiteral("//placement-list/caption")));
}

void TRegnHabitSearchFrame::UpdatePlacementButton() {
  UpdateRegionalPlacementButton(ButtonArea, Depot->Node());
}

bool QueryRegionalPlacement(const TXmlNode& frameDef, TPageDesc* pageDesc, const TXmlNode& depotRoot,
                            bool showStreets) {
  if (depotRoot.IsNull())
    throw EVymError(QStringLiteral("Нет документа условий: элемент \"adapters\" не найден"));
  TXmlNode adapters =
      depotRoot.Name() == u"adapters" ? depotRoot : NodeOrDie(depotRoot, QStringLiteral("adapters"));
  const TXmlNode current = NodeOrDie(adapters, QStringLiteral("placement-list"));
  const TXmlNode geoDics = NodeOrDie(frameDef, QStringLiteral("//geo-dics"));
  SavePtrToAttr(geoDics, QStringLiteral("page-desc"), pageDesc);
  TXmlNode list = current;
  if (!TGeoPlacementQueryForm::Query(geoDics, list, showStreets)) return false;
  adapters.ReplaceChild(list.Clone(), current);
  return true;
}

void TRegnHabitSearchFrame::ButtonAreaClick() {
  WithErrorContext(QLatin1String(metaObject()->className()) + QStringLiteral(".ButtonAreaClick"), [this] {
    VYM_ASSERT(PageDesc);
    if (!QueryRegionalPlacement(XmlDef, PageDesc, Depot->Node(), true)) return;
    UpdateStateGuarded();
    NotifyParamsChanged(true);
  });
}

VYM_COCLASS(TRegnHabitSearchClass, "RegnHabitSearchFrameClass", TRegnHabitSearchFrame)
