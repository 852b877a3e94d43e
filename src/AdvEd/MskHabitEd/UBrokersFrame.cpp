#include "UBrokersFrame.h"

#include "AdvEd/MskHabitEd/UBrokerEditForm.h"
#include "AdvEd/common/UAdvUtils.h"

#include "com/UDomObject.h"
#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UActions.h"
#include "ui/UGuard.h"
#include "ui/USpeedButton.h"
#include "ui/UUserDialogs.h"
#include "ui/UXMLDepot.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"
#include "vantrel/UVantrelXsl.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <vector>

namespace {
const QString kLiveOnly = QStringLiteral("<lim><limit class=\"DL.IntLimit\" field=\"dead\" eq=\"0\"/></lim>");

QString BrokersViewXml() {
  TXmlDocument doc = TXmlDocument::WithRoot(QStringLiteral("data-layer"));
  TXmlNode root = doc.DocumentElement();
  root.SetAttr(QStringLiteral("class"), QStringLiteral("DL.DataLayer"));
  TXmlNode table = root.AppendElement(QStringLiteral("table"));
  table.SetAttr(QStringLiteral("class"), QStringLiteral("DL.XMLTable"));
  TXmlNode records = table.AppendElement(QStringLiteral("records"));
  int order = 0;
  for (const auto& [field, caption] : {std::pair{QStringLiteral("name"), QStringLiteral("Агент")},
                                       std::pair{QStringLiteral("phones"), QStringLiteral("Телефоны")}}) {
    TXmlNode r = records.AppendElement(QStringLiteral("record"));
    r.SetAttr(QStringLiteral("order"), QString::number(order++));
    r.SetAttr(QStringLiteral("fieldname"), field);
    r.SetAttr(QStringLiteral("caption"), caption);
    r.SetAttr(QStringLiteral("width"), QStringLiteral("180"));
  }
  return doc.Xml();
}

TSpeedButton* ButtonFor(TAction* action, QWidget* parent, const char* name) {
  auto* button = new TSpeedButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setDefaultAction(action);
  return button;
}
}  // namespace

TBrokersFrame::TBrokersFrame(QWidget* owner) : TVantrelFrame(owner) {
  setObjectName(QStringLiteral("BrokersFrame"));
  DLW = new TDataLayerWrap(this, QStringLiteral("DLW"));
  Depot = new TXMLDepot(this);
  Grid = new TDataLayerGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->SetViewXML(BrokersViewXml());
  Grid->SetContent(DLW);
  Grid->OnDrawCellText = [](int col, int row, TCellPaint& paint) {
    if (col == 2 && row > 0 && paint.Text.isEmpty()) paint.Text = QStringLiteral("<телефоны не указаны>");
  };

  Actions = new TActionList(this);
  ActionAdd = Actions->Add(QStringLiteral("ActionAdd"), QStringLiteral("Добавить"));
  ActionAdd->SetHint(QStringLiteral("Добавить"));
  ActionAdd->SetShortCut(QStringLiteral("Ins"));
  ActionAdd->OnExecute = [this] { ActionAddExecute(); };
  ActionEdit = Actions->Add(QStringLiteral("ActionEdit"), QStringLiteral("Изменить"));
  ActionEdit->SetHint(QStringLiteral("Изменить"));
  ActionEdit->SetShortCut(QStringLiteral("F4"));
  ActionEdit->OnExecute = [this] { ActionEditExecute(); };
  ActionDelete = Actions->Add(QStringLiteral("ActionDelete"), QStringLiteral("Удалить"));
  ActionDelete->SetHint(QStringLiteral("Удалить"));
  ActionDelete->SetShortCut(QStringLiteral("Del"));
  ActionDelete->OnExecute = [this] { ActionDeleteExecute(); };
  Actions->OnUpdate = [this] {
    const bool any = DLW->GetActive() && DLW->RecordCount() > 0;
    ActionEdit->setEnabled(any);
    ActionDelete->setEnabled(any);
  };
  connect(Grid, &QAbstractItemView::doubleClicked, this, Guarded([this] { ActionEdit->Execute(); }));

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Grid, 1);
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("ButtonsPanel"));
  auto* buttons = new QVBoxLayout(panel);
  buttons->setContentsMargins(2, 0, 0, 0);
  AddButton = ButtonFor(ActionAdd, panel, "AddButton");
  EditButton = ButtonFor(ActionEdit, panel, "EditButton");
  DeleteButton = ButtonFor(ActionDelete, panel, "DeleteButton");
  buttons->addWidget(AddButton);
  buttons->addWidget(EditButton);
  buttons->addWidget(DeleteButton);
  buttons->addStretch(1);
  layout->addWidget(panel);

  const TXmlNode definition = MountableNodeOrDie(GetAdvSetup().Def, QStringLiteral("//brokers-frame"));
  // As text the node keeps its folder, so that what it mounts and names still resolves.
  OleCheck(SetParams(NodeWithBasePath(definition).Xml()));
  Grid->SetCurRecId(-2);
}

TBrokersFrame::~TBrokersFrame() {
  Grid->SetContent(nullptr);
  Depot->SetActive(false);
}

HRESULT TBrokersFrame::SetParams(const QString& xml) {
  return ComGuard(
      [&] { WithErrorContext(QStringLiteral("TBrokersFrame.SetParams"), [&] { ShowParams(xml); }); });
}

HRESULT TBrokersFrame::GetParams(IUnknown** params) {
  if (!params) return E_POINTER;
  *params = nullptr;
  return ComGuard([&] {
    WithErrorContext(QStringLiteral("TBrokersFrame.GetParams"),
                     [&] { *params = MakeDomObject(CurrentParams()).Detach(); });
  });
}

void TBrokersFrame::ShowParams(const QString& xml) {
  TXmlDocument doc = TXmlDocument::Parse(xml, QStringLiteral("brokers-frame"));
  TXmlNode root = doc.DocumentElement();
  const TXmlNode brokers = NodeOrDie(root, QStringLiteral("brokers"));
  const TXmlNode mounted = MountableNodeOrDie(brokers, QStringLiteral("."));
  if (!(mounted == brokers)) brokers.Parent().ReplaceChild(mounted.Clone(), brokers);
  Depot->SetActive(false);
  Depot->SetNode(TransformWithHelper(root, QStringLiteral("BrokersPar2Dep.xsl")));
  Depot->SetActive(true);
  // The depot document names the layer; a frame made before anybody opened it opens it itself.
  if (!DLW->GetActive()) {
    DLW->SetInitNode(NodeOrDie(Depot->Node(), QStringLiteral("//data-layer")));
    DLW->SetActive(true);
  }
  DLW->SetLimXML(kLiveOnly);
}

TXmlDocument TBrokersFrame::CurrentParams() const {
  const TXmlDocument result = TransformWithHelper(Depot->Node(), QStringLiteral("BrokersDep2Par.xsl"));
  return NodeOrDie(result.AsNode(), QStringLiteral("params")).ToDocument();
}

void TBrokersFrame::ActionAddExecute() {
  Changed = EditBroker(DLW->DataLayer(), -2, Grid) || Changed;
}

void TBrokersFrame::ActionEditExecute() {
  const std::optional<int> current = Grid->GetCurRecId();
  if (!current) return;
  if (IsDefaultBroker(DLW->DataLayer(), *current)) {
    ShowWarning(QStringLiteral("Агента \"<по умолчанию>\" редактировать нельзя"),
                QStringLiteral("Предупреждение"), this);
    return;
  }
  Changed = EditBroker(DLW->DataLayer(), *current, Grid) || Changed;
}

void TBrokersFrame::ActionDeleteExecute() {
  IDataLayer* agents = DLW->DataLayer();
  bool only = CountLiveBrokersNamed(agents, kDefaultBrokerName) < 2;
  const bool withMarks = DLW->MarkedCount() > 0;
  const std::optional<int> current = Grid->GetCurRecId();
  QString question = QStringLiteral("Вы действительно хотите удалить отмеченные записи?");
  if (!withMarks) {
    if (!current) return;
    if (only && IsDefaultBroker(agents, *current)) {
      ShowWarning(QStringLiteral("Агента \"<по умолчанию>\" удалить нельзя"),
                  QStringLiteral("Предупреждение"), this);
      return;
    }
    question = QStringLiteral("Вы действительно хотите удалить текущую запись?");
  }
  if (UserDialogs().Ask(this, QStringLiteral("Требуется подтверждение"), question, false,
                        TDialogAnswer::No) != TDialogAnswer::Yes)
    return;
  Changed = true;
  const std::optional<int> deadId = agents->GetFieldIdByName(QStringLiteral("dead"));
  VYM_ASSERT(deadId);
  auto kill = [&](int recId) {
    agents->EditRec(recId);
    agents->SetFieldValue(*deadId, 1);
    agents->PostChanges();
  };
  if (withMarks) {
    // The ids are taken before anything is written: a post may move records in the layer.
    std::vector<int> ids;
    for (int i = 0, n = DLW->RecordCount(); i < n; ++i) {
      const std::optional<int> recId = DLW->RecIdByIdx(i);
      VYM_ASSERT(recId);
      ids.push_back(*recId);
    }
    for (const int recId : ids) {
      if (!DLW->IsMarked(recId)) continue;
      const bool isDefault = IsDefaultBroker(agents, recId);
      DLW->SetMarked(recId, false);
      if (only && isDefault) continue;
      kill(recId);
      if (isDefault) only = CountLiveBrokersNamed(agents, kDefaultBrokerName) < 2;
    }
  } else {
    kill(*current);
  }
  DLW->Refresh();
}
