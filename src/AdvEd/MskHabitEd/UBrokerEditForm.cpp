/*
 * Shows a modal form for the name and phones of one agent and writes the result to the agents'
 * data layer. EditBroker runs it: LoadData turns the record into XML, and SetParams transforms
 * that for the depot, which is tied to the fields. OK calls SaveData, which validates, transforms
 * the depot's node back and posts it; the form closes only when that succeeds. Record id -2 stands
 * for a new agent until PostChanges returns the real one.
 */
#include "UBrokerEditForm.h"

#include "AdvEd/common/UAdvUtils.h"

#include "com/UDomObject.h"
#include "datalayer/IDataLayer.h"
#include "datalayer/URecordXml.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UGuard.h"
#include "ui/UUserDialogs.h"
#include "ui/UXMLDepot.h"
#include "utils/UPhoneUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelXml.h"
#include "vantrel/UVantrelXsl.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Another live agent of the layer has this name, in any letter case.
bool NameTaken(IDataLayer* agents, const QString& name) {
  const int nameId = agents->FieldIdByName(QStringLiteral("name"));
  // The dead field is optional: in a layer without it every record counts as live. Where it
  // exists, a missing value or 0 also means live.
  const std::optional<int> deadId = agents->GetFieldIdByName(QStringLiteral("dead"));
  for (int i = 0, n = agents->RecordCount(); i < n; ++i) {
    const std::optional<int> recId = agents->RecIdByIdx(i);
    if (!recId) continue;
    if (deadId) {
      const std::optional<QVariant> dead = agents->GetFieldValue(*recId, *deadId, vkInteger);
      if (dead && dead->toInt() != 0) continue;
    }
    const std::optional<QVariant> value = agents->GetFieldValue(*recId, nameId);
    // The whole name is compared, not a part of it, and a record without a name matches nothing.
    if (value && value->toString().compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}
}  // namespace

TBrokerEditForm::TBrokerEditForm(IDataLayer* agents, int recId, TDataLayerGrid* grid, QWidget* owner)
    : TBaseModalForm(owner), Agents(agents), EditRecId(recId), Grid(grid) {
  // The layer is required, since loading and saving use it unchecked. The grid may be null, and
  // SaveData tests it.
  VYM_ASSERT(agents);
  setObjectName(QStringLiteral("BrokerEditForm"));
  setWindowTitle(QStringLiteral("Редактирование агента"));
  SetPosition(TPosition::MainFormCenter);
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  eName = new QLineEdit(this);
  eName->setObjectName(QStringLiteral("eName"));
  lName = new QLabel(QStringLiteral("&Агент"), this);
  lName->setBuddy(eName);
  ePhones = new QLineEdit(this);
  ePhones->setObjectName(QStringLiteral("ePhones"));
  ePhones->setMinimumWidth(260);
  lPhones = new QLabel(QStringLiteral("&Телефоны"), this);
  lPhones->setBuddy(ePhones);
  PhoneEditKeyPress(ePhones);
  form->addRow(lName, eName);
  form->addRow(lPhones, ePhones);
  root->addLayout(form);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  OkButton = new QPushButton(QStringLiteral("ОК"), this);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  root->addLayout(buttons);
  // A refused or failed save leaves the form open with the typed text still in it.
  connect(OkButton, &QPushButton::clicked, this, Guarded([this] {
            if (SaveData()) accept();
          }));
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  Depot = new TXMLDepot(this);
  FormStorage().SetSection(QStringLiteral("BrokerEditForm"));
}

TBrokerEditForm::~TBrokerEditForm() {
  // Runs before Qt deletes the child widgets, so the depot is switched off while the fields still
  // exist.
  Depot->SetActive(false);
}

HRESULT TBrokerEditForm::QueryInterface(const TGUID& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IParamDepot::IID) {
    *out = static_cast<IParamDepot*>(this);
    return S_OK;
  }
  return TBaseModalForm::QueryInterface(iid, out);
}

HRESULT TBrokerEditForm::SetParams(const QString& xml) {
  return ComGuard([&] {
    WithErrorContext(QStringLiteral("TBrokerEditForm.SetParams"), [&] {
      const TXmlDocument record = TXmlDocument::Parse(xml, QStringLiteral("agent"));
      // The depot is inactive while its node is replaced. Switching it on again brings the new
      // values to the fields, which is why LoadedName can be read only after that.
      Depot->SetActive(false);
      Depot->SetNode(TransformWithHelper(record.DocumentElement(), QStringLiteral("BrokerPar2Dep.xsl")));
      Depot->SetActive(true);
      LoadedName = eName->text();
    });
  });
}

HRESULT TBrokerEditForm::GetParams(IUnknown** params) {
  if (!params) return E_POINTER;
  *params = nullptr;
  return ComGuard([&] {
    // The result was set to null first, so a failure leaves the caller with null. Detach hands the
    // reference over to the caller.
    WithErrorContext(QStringLiteral("TBrokerEditForm.GetParams"),
                     [&] { *params = MakeDomObject(CurrentParams()).Detach(); });
  });
}

// The reverse of the transformation in SetParams. It raises when the stylesheet yields no params
// element, so SaveData can't post an empty result.
TXmlDocument TBrokerEditForm::CurrentParams() const {
  const TXmlDocument result = TransformWithHelper(Depot->Node(), QStringLiteral("BrokerDep2Par.xsl"));
  return NodeOrDie(result.AsNode(), QStringLiteral("params")).ToDocument();
}

void TBrokerEditForm::LoadData() {
  // A new agent (-2) has no record to ask about, so the default-agent test is skipped for it. The
  // default agent's name can't be edited, only the phones, and the name field takes the button
  // colour to show it.
  const bool isDefault = EditRecId != -2 && IsDefaultBroker(Agents, EditRecId);
  eName->setReadOnly(isDefault);
  QPalette palette = eName->palette();
  palette.setColor(QPalette::Base,
                   QApplication::palette().color(isDefault ? QPalette::Button : QPalette::Base));
  eName->setPalette(palette);
  TXmlDocument doc;
  if (EditRecId == -2)
    doc = TXmlDocument::WithRoot(Agents->RecordElementName());
  else
    Record2DOMNode(Agents, doc, EditRecId);
  OleCheck(SetParams(doc.Xml()));
}

// Puts the cursor where typing is likely to start: in the name while it is blank, otherwise in the
// phones.
void TBrokerEditForm::showEvent(QShowEvent* event) {
  TBaseModalForm::showEvent(event);
  (eName->text().trimmed().isEmpty() ? eName : ePhones)->setFocus();
}

bool TBrokerEditForm::ValidateData() {
  // The trimmed text is written back to the fields, so what is checked is also what gets saved,
  // and a field of spaces counts as empty.
  eName->setText(eName->text().trimmed());
  ePhones->setText(ePhones->text().trimmed());
  for (const auto& [edit, caption] :
       {std::pair{eName, QStringLiteral("Агент")}, std::pair{ePhones, QStringLiteral("Телефоны")}}) {
    if (edit->text().isEmpty()) {
      ShowWarning(QStringLiteral("Необходимо заполнить поле \"%1\"").arg(caption),
                  QStringLiteral("Предупреждение"), this);
      edit->setFocus();
      return false;
    }
  }
  const QString name = eName->text();
  if (!IsValidAttributeValue(name) || name.contains(u'>')) {
    ShowWarning(QStringLiteral("Недопустимое имя агента: \"%1\"").arg(name), QStringLiteral("Имя агента"),
                this);
    eName->setFocus();
    return false;
  }
  // A name that differs from the loaded one only in letter case skips the search, which would
  // otherwise find this very record. Changing "Agent" to "AGENT" is therefore accepted.
  if (name.compare(LoadedName, Qt::CaseInsensitive) != 0 && NameTaken(Agents, name)) {
    ShowWarning(QStringLiteral("Агент с именем \"%1\" уже существует").arg(name),
                QStringLiteral("Предупреждение"), this);
    eName->setFocus();
    return false;
  }
  return true;
}

bool TBrokerEditForm::SaveData() {
  if (!ValidateData()) return false;
  try {
    Agents->EditRec(EditRecId);
    DOMNode2Record(Agents, CurrentParams().DocumentElement());
    // For a new agent this replaces -2 with the real id, which the grid needs below. The layer is
    // refreshed before the grid is moved to the record.
    EditRecId = Agents->PostChanges();
    Agents->Refresh();
    if (Grid) Grid->SetCurRecId(EditRecId);
    return true;
  } catch (const std::exception& e) {
    // Drops the half-made edit, so that another press of OK can begin again with EditRec.
    Agents->CancelChanges();
    UserDialogs().Inform(this, TMessageKind::Warning, QStringLiteral("Неверные данные"), ExceptionText(e));
    ePhones->setFocus();
    return false;
  }
}

bool EditBroker(IDataLayer* agents, int recId, TDataLayerGrid* grid) {
  TBrokerEditForm form(agents, recId, grid, DialogParent());
  form.LoadData();
  const bool saved = form.exec() == QDialog::Accepted;
  // Covers a form closed without saving while the layer is still in edit; the layer outlives the
  // form and must not be left that way.
  if (!saved && agents->Editing()) agents->CancelChanges();
  return saved;
}
