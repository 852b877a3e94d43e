/*
 * Builds the search form for regional new buildings on top of the general sale-or-rent form and
 * keeps its area choice. Both ShowParams and the area button end in SetAreaList, which writes the
 * list to the binder, remembers it for the next opening of the picker and updates the button. The
 * area layer is opened on first need and serves both the picker and the hint's captions.
 * SetAreaList sends no change notice itself; the button's handler does so after an accepted
 * choice.
 */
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

TRegnNovaSearchFrame::TRegnNovaSearchFrame(QWidget* owner) : TSaleOrRentSearchFrame(owner) {
  // New buildings are only sold, by their builders: no operation, source or withdrawn ones.
  Label8->hide();
  optp->hide();
  mm->hide();
  // This label is looked up by object name, and a form without it is accepted.
  if (auto* mmLabel = findChild<QLabel*>(QStringLiteral("LabelMm"))) mmLabel->hide();
  ExceptSoldCheckBox->hide();

  ButtonArea = Named(new QPushButton(QStringLiteral("Регион/Область"), this), QStringLiteral("ButtonArea"));
  connect(ButtonArea, &QPushButton::clicked, this, Guarded([this] { ButtonAreaClick(); }));
  auto* place = new QHBoxLayout;
  place->addWidget(ButtonArea);
  place->addStretch(1);
  // Index 0 puts the area button above the inherited rows.
  FormLayout->insertLayout(0, place);

  AddRangeRow(QStringLiteral("&Подъездов"), QStringLiteral("entrance_count"),
              {.Items = Steps(1, 6, 1), .UpDownMax = 100});
  AddRangeRow(QStringLiteral("Этажност&ь"), QStringLiteral("bldht"),
              {.Items = Steps(5, 30, 5), .UpDownMax = 200});
  AddRangeRow(QStringLiteral("&Лифтов"), QStringLiteral("lift_count"),
              {.Items = Steps(1, 6, 1), .UpDownMax = 100});

  auto* house = new QGridLayout;
  auto* bldtpLabel = Named(new QLabel(QStringLiteral("Тип дома"), this), QStringLiteral("LabelBldtp"));
  bldtp = Named(new TCheckListBox(this), QStringLiteral("bldtp"));
  // Room for four rows and 8 pixels more: a row hint of 17 gives 76.
  bldtp->setMinimumHeight(bldtp->sizeHintForRow(0) * 4 + 8);
  bldtpLabel->setBuddy(bldtp);
  house->addWidget(bldtpLabel, 0, 0);
  // The list spans grid rows 1 to 4 under its label, beside the choices, which take rows 0 to 6 of
  // the next two columns.
  house->addWidget(bldtp, 1, 0, 4, 1);
  AddChoice(house, 0, 1, QStringLiteral("&Отделка"), QStringLiteral("decor"));
  AddChoice(house, 1, 1, QStringLiteral("&Стены"), QStringLiteral("wall"));
  AddChoice(house, 2, 1, QStringLiteral("По&лы"), QStringLiteral("floor"));
  AddChoice(house, 3, 1, QStringLiteral("&Окна"), QStringLiteral("window"));
  AddChoice(house, 4, 1, QStringLiteral("&Двери"), QStringLiteral("door"));
  AddChoice(house, 5, 1, QStringLiteral("&Плита"), QStringLiteral("stove"));
  AddChoice(house, 6, 1, QStringLiteral("Сан&узел"), QStringLiteral("wc"));
  // The list and the choice boxes share the spare width; the column of labels between them gets
  // none.
  house->setColumnStretch(0, 1);
  house->setColumnStretch(2, 1);
  FormLayout->insertLayout(FormLayout->indexOf(RangesLayout) + 1, house);

  // The layer stays closed here; OpenAreaLayer gives it its definition and opens it.
  dlwArea = new TDataLayerWrap(this, QStringLiteral("dlwArea"));
}

// Fills two neighbouring cells, the label at the given column and the box to its right. As the
// label's buddy, the box gets the focus through the caption's "&" letter.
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
  // Repeated calls return here, so callers may ask for the layer whenever they need it.
  if (dlwArea->GetActive()) return;
  dlwArea->SetInitNode(MountableNodeOrDie(XmlDef, QStringLiteral("//search-frame/dlwArea")));
  dlwArea->SetActive(true);
}

void TRegnNovaSearchFrame::ShowParams(const QString& xml) {
  TSaleOrRentSearchFrame::ShowParams(xml);
  const TXmlNode root = Depot->Node();
  // A null document node gives an empty list, which still goes through SetAreaList and so resets
  // the hint and the bold face.
  SetAreaList(root.IsNull() ? QString() : NodeAsStr(root, QStringLiteral("//placement/area")).trimmed());
}

void TRegnNovaSearchFrame::SetAreaList(const QString& areaList) {
  SetNodeValue(PlacementNode(), QStringLiteral("area"), areaList);
  CurrentAreaList = areaList;
  // The captions below are looked up in the layer, so it has to be open by now.
  OpenAreaLayer();
  ButtonArea->setToolTip(GetRegnAreaListCaption(*dlwArea, areaList));
  VYM_ASSERT(PageDesc);
  SetButtonBold(ButtonArea, !areaList.isEmpty() && areaList != PageDesc->DefaultAreaList);
}

void TRegnNovaSearchFrame::ButtonAreaClick() {
  WithErrorContext(QLatin1String(metaObject()->className()) + QStringLiteral(".ButtonAreaClick"), [this] {
    // The picker asserts that the layer it gets is active.
    OpenAreaLayer();
    // A cancelled dialog gives no value and changes nothing, while an empty string is an accepted
    // answer that clears the area.
    if (const std::optional<QString> chosen =
            TRegnPlacementQueryForm::Query(XmlDef, *dlwArea, CurrentAreaList)) {
      SetAreaList(*chosen);
      NotifyParamsChanged(true);
    }
  });
}

VYM_COCLASS(TRegnNovaSearchClass, "RegnNovaSearchFrameClass", TRegnNovaSearchFrame)
