#include "URegnNovaSearchFrame.h"

#include "RegnHabit/SearchFrame/URegnPlacementQueryForm.h"
#include "common/UUpDown.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "ui/UCheckListBox.h"
#include "ui/UGuard.h"
#include "ui/UXMLDepot.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

template <class T>
T* Named(T* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

QStringList Steps(int from, int to, int step) {
  QStringList result;
  for (int v = from; v <= to; v += step) result << QString::number(v);
  return result;
}

}  // namespace

TRegnNovaSearchFrame::TRegnNovaSearchFrame(QWidget* owner) : TSaleOrRentSearchFrame(owner) {
  // New buildings are only sold, by their builders: no operation, source or withdrawn ones.
  Label8->hide();
  optp->hide();
  mm->hide();
  if (auto* mmLabel = findChild<QLabel*>(QStringLiteral("LabelMm"))) mmLabel->hide();
  ExceptSoldCheckBox->hide();

  ButtonArea = Named(new QPushButton(QStringLiteral("Регион/Область"), this), QStringLiteral("ButtonArea"));
  connect(ButtonArea, &QPushButton::clicked, this, Guarded([this] { ButtonAreaClick(); }));
  auto* place = new QHBoxLayout;
  place->addWidget(ButtonArea);
  place->addStretch(1);
  FormLayout->insertLayout(0, place);

  AddRange(QStringLiteral("&Подъездов"), QStringLiteral("entrance_count"), Steps(1, 6, 1), 100);
  AddRange(QStringLiteral("Этажност&ь"), QStringLiteral("bldht"), Steps(5, 30, 5), 200);
  AddRange(QStringLiteral("&Лифтов"), QStringLiteral("lift_count"), Steps(1, 6, 1), 100);

  auto* house = new QGridLayout;
  auto* bldtpLabel = Named(new QLabel(QStringLiteral("Тип дома"), this), QStringLiteral("LabelBldtp"));
  bldtp = Named(new TCheckListBox(this), QStringLiteral("bldtp"));
  bldtp->setMinimumHeight(bldtp->sizeHintForRow(0) * 4 + 8);
  bldtpLabel->setBuddy(bldtp);
  house->addWidget(bldtpLabel, 0, 0);
  house->addWidget(bldtp, 1, 0, 4, 1);
  AddChoice(house, 0, 1, QStringLiteral("&Отделка"), QStringLiteral("decor"));
  AddChoice(house, 1, 1, QStringLiteral("&Стены"), QStringLiteral("wall"));
  AddChoice(house, 2, 1, QStringLiteral("По&лы"), QStringLiteral("floor"));
  AddChoice(house, 3, 1, QStringLiteral("&Окна"), QStringLiteral("window"));
  AddChoice(house, 4, 1, QStringLiteral("&Двери"), QStringLiteral("door"));
  AddChoice(house, 5, 1, QStringLiteral("&Плита"), QStringLiteral("stove"));
  AddChoice(house, 6, 1, QStringLiteral("Сан&узел"), QStringLiteral("wc"));
  house->setColumnStretch(0, 1);
  house->setColumnStretch(2, 1);
  FormLayout->insertLayout(FormLayout->indexOf(RangesLayout) + 1, house);

  dlwArea = new TDataLayerWrap(this, QStringLiteral("dlwArea"));
}

QComboBox* TRegnNovaSearchFrame::AddRange(const QString& caption, const QString& name,
                                          const QStringList& items, int upDownMax) {
  const int row = RangesLayout->rowCount();
  auto* label = Named(new QLabel(caption, this), QStringLiteral("Label_") + name);
  RangesLayout->addWidget(label, row, 0);
  QComboBox* first = nullptr;
  for (int k = 0; k < 2; ++k) {
    const QString comboName = name + (k == 0 ? QStringLiteral("_min") : QStringLiteral("_max"));
    auto* combo = Named(new QComboBox(this), comboName);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(8);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    auto* upDown = Named(new TUpDown(this), comboName + QStringLiteral("_UpDown"));
    upDown->SetRange(0, upDownMax);
    BindIntEditor(combo);
    RangesLayout->addWidget(combo, row, 1 + 2 * k);
    RangesLayout->addWidget(upDown, row, 2 + 2 * k);
    if (k == 0) first = combo;
  }
  label->setBuddy(first);
  return first;
}

QComboBox* TRegnNovaSearchFrame::AddChoice(QGridLayout* grid, int row, int column, const QString& caption,
                                           const QString& name) {
  auto* label = Named(new QLabel(caption, this), QStringLiteral("Label_") + name);
  auto* combo = Named(new QComboBox(this), name);
  label->setBuddy(combo);
  // Wide enough for the longest choice and for the depth date below.
  combo->setMinimumWidth(220);
  grid->addWidget(label, row, column);
  grid->addWidget(combo, row, column + 1);
  return combo;
}

void TRegnNovaSearchFrame::OpenAreaLayer() {
  if (dlwArea->GetActive()) return;
  dlwArea->SetInitNode(MountableNodeOrDie(XmlDef, QStringLiteral("//search-frame/dlwArea")));
  dlwArea->SetActive(true);
}

void TRegnNovaSearchFrame::ShowParams(const QString& xml) {
  TSaleOrRentSearchFrame::ShowParams(xml);
  const TXmlNode root = Depot->Node();
  SetAreaList(root.IsNull() ? QString() : NodeAsStr(root, QStringLiteral("//placement/area")).trimmed());
}

void TRegnNovaSearchFrame::SetAreaList(const QString& areaList) {
  SetNodeValue(PlacementNode(), QStringLiteral("area"), areaList);
  CurrentAreaList = areaList;
  OpenAreaLayer();
  ButtonArea->setToolTip(GetRegnAreaListCaption(*dlwArea, areaList));
  VYM_ASSERT(PageDesc);
  SetButtonBold(ButtonArea, !areaList.isEmpty() && areaList != PageDesc->DefaultAreaList);
}

void TRegnNovaSearchFrame::ButtonAreaClick() {
  WithErrorContext(QLatin1String(metaObject()->className()) + QStringLiteral(".ButtonAreaClick"), [this] {
    OpenAreaLayer();
    if (const std::optional<QString> chosen =
            TRegnPlacementQueryForm::Query(XmlDef, *dlwArea, CurrentAreaList)) {
      SetAreaList(*chosen);
      NotifyParamsChanged(true);
    }
  });
}

VYM_COCLASS(TRegnNovaSearchClass, "RegnNovaSearchFrameClass", TRegnNovaSearchFrame)
