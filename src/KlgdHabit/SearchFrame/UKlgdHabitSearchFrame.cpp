/*
 * Adapts the inherited flat search frame to Kaliningrad: the constructor hides the rows that don't
 * apply, adds the heating list and gives the place button a new click. The chosen place lives
 * twice, as two id lists in KlgdArea and as the "rgn" and "street" nodes of the binder, and
 * SetArea is where both are written. Saved conditions reach it through ShowParams and a person's
 * choice through PlcButtonClick, which first opens the two place layers the picker reads. The
 * coclass at the end takes a definition in Init and then answers from it whether the priced or the
 * no-price frame is to be made.
 */
#include "UKlgdHabitSearchFrame.h"

#include "main/UComServer.h"

#include "com/UDomObject.h"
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
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Searches only the layouts lying directly in "top". Items that are plain widgets or spacers have
// no layout and are passed over; a null answer sends the constructor to its fallback place.
QGridLayout* LayoutHolding(QLayout* top, QWidget* widget) {
  for (int i = 0; i < top->count(); ++i)
    if (auto* grid = qobject_cast<QGridLayout*>(top->itemAt(i)->layout()); grid && grid->indexOf(widget) >= 0)
      return grid;
  return nullptr;
}

}  // namespace

TKlgdHabitSearchFrame::TKlgdHabitSearchFrame(QWidget* owner) : TMskHabitSearchFrame(owner) {
  PlcButton->setText(QStringLiteral("Район/Улица"));
  // The flat frame's own click picks a Moscow place; this one picks districts and streets.
  disconnect(PlcButton, &QPushButton::clicked, this, nullptr);
  // Connected after the disconnect, which drops every link from this signal to the frame and would
  // take the new one with it.
  connect(PlcButton, &QPushButton::clicked, this, Guarded([this] { PlcButtonClick(); }));
  HideRow(findChild<QComboBox*>(QStringLiteral("bldflr_min")));
  HideRow(findChild<QComboBox*>(QStringLiteral("bldht_min")));
  cbNova->hide();
  footfar->hide();
  FreeOnlyCheckBox->hide();

  heat = new TCheckListBox(this);
  heat->setObjectName(QStringLiteral("heat"));
  heat->setMinimumHeight(heat->sizeHintForRow(0) * 4 + 8);
  auto* heatLabel = new QLabel(QStringLiteral("Отопление"), this);
  heatLabel->setObjectName(QStringLiteral("LabelHeat"));
  heatLabel->setBuddy(heat);
  // Beside the house types, whose column the hidden free-sale box leaves room for.
  if (QGridLayout* flags = LayoutHolding(FormLayout, BldtpCheckListBox)) {
    // columnCount() is one past the last column, so a grid of columns 0 and 1 gets the heating in
    // column 2: the label in row 0, the list over rows 1 to 4.
    const int column = flags->columnCount();
    flags->addWidget(heatLabel, 0, column);
    flags->addWidget(heat, 1, column, 4, 1);
    flags->setColumnStretch(column, 1);
  } else {
    // Without such a grid the heating goes below the ranges: with the ranges at index 3 the label
    // lands at 5 and the list at 6.
    FormLayout->insertWidget(FormLayout->indexOf(RangesLayout) + 2, heatLabel);
    FormLayout->insertWidget(FormLayout->indexOf(RangesLayout) + 3, heat);
  }

  // Both layers are only created here; they stay closed until the place button is first clicked.
  DlwRgn = new TDataLayerWrap(this, QStringLiteral("DlwRgn"));
  DlwStreet = new TDataLayerWrap(this, QStringLiteral("DlwStreet"));
}

void TKlgdHabitSearchFrame::OpenPlaceLayers() {
  const std::pair<TDataLayerWrap*, const char*> layers[] = {{DlwRgn, "//search-frame/DlwRgn"},
                                                            {DlwStreet, "//search-frame/DlwStreet"}};
  for (const auto& [layer, path] : layers) {
    // A layer opened by an earlier click is used again as it is.
    if (layer->GetActive()) continue;
    layer->SetInitNode(MountableNodeOrDie(XmlDef, QLatin1String(path)));
    layer->SetActive(true);
  }
}

// Without a root node the area stays empty, and SetArea then clears the place of the conditions
// shown before.
void TKlgdHabitSearchFrame::ShowParams(const QString& xml) {
  TMskHabitSearchFrame::ShowParams(xml);
  const TXmlNode root = Depot->Node();
  TKlgdArea area;
  if (!root.IsNull()) {
    area.RgnIds = NodeAsStr(root, QStringLiteral("//placement/rgn")).trimmed();
    area.StreetIds = NodeAsStr(root, QStringLiteral("//placement/street")).trimmed();
  }
  SetArea(area);
}

void TKlgdHabitSearchFrame::SetArea(const TKlgdArea& area) {
  const TXmlNode placement = PlacementNode();
  SetNodeValue(placement, QStringLiteral("rgn"), area.RgnIds);
  SetNodeValue(placement, QStringLiteral("street"), area.StreetIds);
  KlgdArea = area;
  // Comes after the nodes are written, because the button's weight is read from the binder and not
  // from KlgdArea.
  UpdatePlacementButton();
}

void TKlgdHabitSearchFrame::UpdatePlacementButton() {
  SetButtonBold(PlcButton, AnyDepotValue({"//placement/rgn", "//placement/street"}));
}

// The layers must be open before the query, since the picker asserts that both are active.
// Cancelling returns nothing, so the area, the binder and the listeners are left alone; a
// confirmed choice is stored first and announced after.
void TKlgdHabitSearchFrame::PlcButtonClick() {
  WithErrorContext(QLatin1String(metaObject()->className()) + QStringLiteral(".PlcButtonClick"), [this] {
    OpenPlaceLayers();
    const TKlgdArea copy = KlgdArea;
    if (const std::optional<TKlgdArea> chosen =
            TKlgdPlacementQueryForm::Query(XmlDef, *DlwRgn, *DlwStreet, copy)) {
      SetArea(*chosen);
      NotifyParamsChanged(true);
    }
  });
}

TKlgdHabitSearchFrameNoPrc::TKlgdHabitSearchFrameNoPrc(QWidget* owner) : TKlgdHabitSearchFrame(owner) {
  // The page's adverts name no price.
  HideRow(prc_min);
  HideRow(findChild<QComboBox*>(QStringLiteral("prcpersq_min")));
}

namespace {

// The one search coclass of both Kaliningrad pages: the definition it is made from says which frame.
class TKlgdHabitSearchClass final : public TComObject<IVCLClass, IXMLDefinable> {
 public:
  TKlgdHabitSearchClass() : TComObject(&ComServer()) {}
  HRESULT Init(IUnknown* xmlDef) override {
    // Only a definition node says which frame; anything else would silently answer the priced one.
    return ComGuard([&] {
      const TXmlNode def = DomNodeOf(xmlDef);
      if (def.IsNull())
        throw EVymError(QStringLiteral("TKlgdHabitSearchClass.Init: определение не является узлом XML"));
      Def = def;
    });
  }
  HRESULT GetClass(const QMetaObject** result) override {
    if (!result) return E_POINTER;
    // Without a definition, or without the flag in it, the priced frame is the answer.
    const bool noPrc = !Def.IsNull() && NodeAsBoolean(Def, QStringLiteral("//no-prc"), false);
    *result =
        noPrc ? &TKlgdHabitSearchFrameNoPrc::staticMetaObject : &TKlgdHabitSearchFrame::staticMetaObject;
    return S_OK;
  }

 private:
  TXmlNode Def;
};

// The initialiser is there for its side effect, registering the factory. The cast goes through
// IVCLClass because the object inherits IUnknown from two interfaces and a direct conversion would
// be ambiguous.
[[maybe_unused]] const bool RegisteredKlgdHabitSearchClass =
    RegisterCoclassFactory("KlgdHabitSearchFrameClass", "TKlgdHabitSearchClass",
                           []() -> IUnknown* { return static_cast<IVCLClass*>(new TKlgdHabitSearchClass); });

}  // namespace
