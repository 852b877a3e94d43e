#include "USearchTabFrame.h"

#include "main/UVymGlobals.h"

#include "VymFrameLib/VymMessages.h"

#include "browser/UWebBrowser.h"
#include "com/UDomObject.h"
#include "ui/UGuard.h"
#include "utils/UVymError.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXml.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kAutoSearchDelayMs = 1000;
const QString kAutoHint =
    QStringLiteral("Показывать количество найденых объектов\r\nпо мере уточнения условий поиска");
const QString kNoAutoHint = QStringLiteral("Автопоиск будет доступен после первого поиска");

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(hint);
  return button;
}

// The default order's unit keeps its last one for the library's life, beside the registry.
TXmlNode& LastDefault() {
  static TXmlNode node;
  return node;
}

}  // namespace

TSearchTabFrame::TSearchTabFrame(QWidget* owner, const TXmlNode& pageDef)
    : TParamDepotFrame(owner, pageDef), OwnerPage(owner) {
  setObjectName(QStringLiteral("SearchTab"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  column->addLayout(row, 1);
  PanelFrame = new QFrame(this);
  PanelFrame->setObjectName(QStringLiteral("PanelFrame"));
  auto* frameBox = new QVBoxLayout(PanelFrame);
  frameBox->setContentsMargins(0, 0, 0, 0);
  row->addWidget(PanelFrame, 1);
  PanelButtons = new QFrame(this);
  PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
  PanelButtons->setFixedWidth(99);
  auto* buttons = new QVBoxLayout(PanelButtons);
  buttons->setContentsMargins(4, 4, 4, 4);
  OkBtn = Button(PanelButtons, "OkBtn", QStringLiteral("Найти"), QString());
  QFont font = OkBtn->font();
  font.setUnderline(true);
  OkBtn->setFont(font);
  OkBtn->setStyleSheet(QStringLiteral("color: blue;"));
  OkBtn->setDefault(true);
  chkAutoUpdate = new QCheckBox(QStringLiteral("Автопоиск"), PanelButtons);
  chkAutoUpdate->setObjectName(QStringLiteral("chkAutoUpdate"));
  NewBtn = Button(PanelButtons, "NewBtn", QStringLiteral("Новый"), QStringLiteral("Новый заказ"));
  AllBtn = Button(PanelButtons, "AllBtn", QStringLiteral("Вся база"), QStringLiteral("Вся база"));
  for (QWidget* w : {static_cast<QWidget*>(OkBtn), static_cast<QWidget*>(chkAutoUpdate),
                     static_cast<QWidget*>(NewBtn), static_cast<QWidget*>(AllBtn)})
    buttons->addWidget(w);
  BuildOrderControls(buttons);
  buttons->addStretch(1);
  RightWebPanel = new QFrame(PanelButtons);
  RightWebPanel->setObjectName(QStringLiteral("RightWebPanel"));
  RightWebPanel->setFixedHeight(201);
  RightWebBrowser = new TWebBrowser(RightWebPanel);
  RightWebBrowser->setObjectName(QStringLiteral("RightWebBrowser"));
  (new QVBoxLayout(RightWebPanel))->addWidget(RightWebBrowser);
  RightWebPanel->hide();
  buttons->addWidget(RightWebPanel);
  row->addWidget(PanelButtons);
  WebPanel = new QFrame(this);
  WebPanel->setObjectName(QStringLiteral("WebPanel"));
  WebPanel->setFixedHeight(60);
  WebBrowser = new TWebBrowser(WebPanel);
  WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
  (new QVBoxLayout(WebPanel))->addWidget(WebBrowser);
  WebPanel->hide();
  column->addWidget(WebPanel);

  DataChangeTimer = new QTimer(this);
  DataChangeTimer->setObjectName(QStringLiteral("DataChangeTimer"));
  DataChangeTimer->setInterval(kAutoSearchDelayMs);
  DataChangeTimer->setSingleShot(true);

  connect(OkBtn, &QPushButton::clicked, this, Guarded([this] { OkBtnClick(); }));
  connect(NewBtn, &QPushButton::clicked, this, Guarded([this] { NewBtnClick(); }));
  connect(AllBtn, &QPushButton::clicked, this, Guarded([this] { AllBtnClick(); }));
  AllBtn->installEventFilter(this);
  // The click event also fires when SetDataActive changes the box: Suppress tells the two apart.
  connect(chkAutoUpdate, &QCheckBox::toggled, this, Guarded([this] { chkAutoUpdateClick(); }));
  connect(DataChangeTimer, &QTimer::timeout, this, Guarded([this] { DataChangeTimerTimer(); }));
  PageDesc = LoadPtrFromAttr<TPageDesc>(pageDef, QStringLiteral("page-desc"));
  SetDataActive(false);
  RebuildDirFilesMenu();
}

TSearchTabFrame* TSearchTabFrame::Create(QWidget* owner, const TXmlNode& pageDef, const TXmlNode& settings,
                                         IVCLClass* searchClass) {
  TSearchTabFrame* tab = Make<TSearchTabFrame>(owner, pageDef, searchClass);
  tab->Settings = settings;
  tab->LoadBanner();
  return tab;
}

TVantrelFrame* TSearchTabFrame::CreateFrame(IVCLClass* frameClass) {
  VYM_ASSERT(frameClass);
  const QMetaObject* cls = nullptr;
  OleCheck(frameClass->GetClass(&cls));
  VYM_ASSERT(cls);
  TVantrelFrame* frame = TVantrelFrame::Create(*cls, this);
  auto definable = VCLSupports<IXMLDefinable>(frame);
  VYM_ASSERT(definable);
  OleCheck(definable->Init(MakeDomObject(XmlDef()).Get()));
  // Named after the page, so that two pages' frames never share a name.
  const QString page = parentWidget() ? parentWidget()->objectName() : QString();
  frame->setObjectName(page + u'_' + frame->objectName());
  frame->setParent(PanelFrame);
  PanelFrame->layout()->addWidget(frame);
  frame->show();
  return frame;
}

QString TSearchTabFrame::PageKey() const {
  VYM_ASSERT(PageDesc);
  const QObject* page = OwnerPage ? static_cast<QObject*>(OwnerPage.data()) : this;
  return MakeFrameKey(page, PageDesc, false);
}

void TSearchTabFrame::SetParams(const QString& xml) {
  TXmlDocument order = TXmlDocument::Parse(xml);
  TXmlNode params = order.DocumentElement();
  // Every order carries the data's current update range, whatever it was saved with.
  const TXmlNode def = GetDefSearchParams(PageKey());
  SetNodeValue(params, QStringLiteral("min-updt"), NodeAsStr(def, QStringLiteral("min-updt"), QString()));
  SetNodeValue(params, QStringLiteral("max-updt"), NodeAsStr(def, QStringLiteral("max-updt"), QString()));
  if (PageDesc && !PageDesc->PathParams.trimmed().isEmpty())
    MergePathParams(params, TXmlDocument::Parse(PageDesc->PathParams).DocumentElement());
  TParamDepotFrame::SetParams(order.Xml());
}

void MergePathParams(TXmlNode order, const TXmlNode& pathParams) {
  for (const TXmlNode& element : pathParams.ChildElements()) {
    if (!element.ChildElements().empty()) {
      MergePathParams(order, element);
      continue;
    }
    const QString name = element.Name();
    const QString value = element.Text();
    if (name.isEmpty()) continue;
    TXmlNode target;
    for (const TXmlNode& candidate : order.OwnerDocument().AsNode().SelectNodes(QStringLiteral("//*")))
      if (candidate.Name() == name) {
        target = candidate;
        break;
      }
    if (!target || target.Text() == value) continue;
    if (name == QLatin1String("area") && value == QLatin1String("2-") && !target.Text().isEmpty()) continue;
    target.SetText(value);
  }
}

void TSearchTabFrame::SetDataActive(bool active) {
  const bool was = std::exchange(Suppress, true);
  try {
    DataActive = active;
    chkAutoUpdate->setEnabled(active);
    if (active) {
      chkAutoUpdate->setChecked(!Settings || NodeAsBoolean(Settings, QStringLiteral("//auto-update"), true));
      chkAutoUpdate->setToolTip(kAutoHint);
    } else {
      chkAutoUpdate->setChecked(false);
      chkAutoUpdate->setToolTip(kNoAutoHint);
    }
  } catch (...) {
    Suppress = was;
    throw;
  }
  Suppress = was;
}

bool TSearchTabFrame::RefreshSearchFrame() {
  VYM_ASSERT(InnerFrame());
  auto refresh = VCLSupports<IPageRefresh>(InnerFrame());
  VYM_ASSERT(refresh);
  refresh->Refresh();
  return true;
}

void TSearchTabFrame::WndProc(TMessage& message) {
  if (message.Msg == WM_REOPENORDERFILE) {
    ActionOpenExecute();
    return;
  }
  if (message.Msg == WM_DEPOTCHANGED && message.LParam == 0) {
    if (!chkAutoUpdate->isChecked()) return;
    if ((message.WParam & 0xFF) != 0) {
      CallAutoSearch();
    } else {
      DataChangeTimer->stop();
      DataChangeTimer->start();
    }
    return;
  }
  TParamDepotFrame::WndProc(message);
}

bool TSearchTabFrame::eventFilter(QObject* watched, QEvent* event) {
  // A double click on "Вся база" finds at once.
  if (watched == AllBtn && event->type() == QEvent::MouseButtonDblClick)
    GuardedCall([this] { OkBtnClick(); });
  return TParamDepotFrame::eventFilter(watched, event);
}

void TSearchTabFrame::OkBtnClick() {
  VYM_ASSERT(OnFind);
  OnFind(this);
}

void TSearchTabFrame::NewBtnClick() {
  SetParams(GetDefSearchParams(PageKey()).Xml());
  if (chkAutoUpdate->isChecked()) CallAutoSearch();
}

void TSearchTabFrame::AllBtnClick() {
  SetParams(GetAllBaseSearchParams(PageKey()).Xml());
  if (chkAutoUpdate->isChecked()) CallAutoSearch();
}

void TSearchTabFrame::chkAutoUpdateClick() {
  if (chkAutoUpdate->isChecked() && !Suppress) CallAutoSearch();
  if (Settings)
    UpdateValueInStorage(Settings, QStringLiteral("auto-update"),
                         chkAutoUpdate->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
}

void TSearchTabFrame::DataChangeTimerTimer() {
  DataChangeTimer->stop();
  CallAutoSearch();
}

void TSearchTabFrame::CallAutoSearch() {
  if (OnAutoSearch) OnAutoSearch(this);
}

QString DefaultOrderAlias(const QString& pageKey) {
  // The key ends with the page's address; what follows "iwant" names the market's own order.
  static const QString kMarker = QStringLiteral("_iwant_");
  const qsizetype at = pageKey.lastIndexOf(kMarker, -1, Qt::CaseInsensitive);
  if (at >= 0) {
    QString market = pageKey.mid(at + kMarker.size());
    while (market.endsWith(u'_')) market.chop(1);
    const QString alias = market + QStringLiteral(".zk5.vendor");
    if (!market.isEmpty() && FindFileSpecByAlias(alias)) return alias;
  }
  return QStringLiteral("def.zk5.vendor");
}

void SetDefSearchParams(const TXmlNode& params, const QString& pageKey) {
  VantrelFactory()->RegisterObject(pageKey + QStringLiteral("DefSearchParams"), MakeDomObject(params));
  LastDefault() = params;
}

TXmlNode GetDefSearchParams(const QString& pageKey) {
  if (const TXmlNode registered =
          DomNodeOf(VantrelFactory()->FindObject(pageKey + QStringLiteral("DefSearchParams")).Get()))
    return registered;
  const std::optional<QString> file = FindFileSpecByAlias(DefaultOrderAlias(pageKey));
  VYM_ASSERT(file.has_value());
  return TXmlDocument::Load(GetRealSettingsFileName(*file, QStringLiteral(".vendor"))).DocumentElement();
}

void SetPathSearchParams(const TXmlNode& params, const QString& pageKey) {
  VantrelFactory()->RegisterObject(pageKey + QStringLiteral("PathSearchParams"), MakeDomObject(params));
}

TXmlNode GetPathSearchParams(const QString& pageKey) {
  return DomNodeOf(VantrelFactory()->FindObject(pageKey + QStringLiteral("PathSearchParams")).Get());
}

TXmlNode GetAllBaseSearchParams(const QString& pageKey) {
  const TXmlNode def = GetDefSearchParams(pageKey);
  const QString minUpdt = QString::number(NodeAsInt(def, QStringLiteral("min-updt"), 0));
  const QString maxUpdt = QString::number(NodeAsInt(def, QStringLiteral("max-updt"), 0));
  TXmlDocument doc = TXmlDocument::WithRoot(QStringLiteral("params"));
  TXmlNode params = doc.DocumentElement();
  params.AppendElement(QStringLiteral("min-updt"), minUpdt);
  params.AppendElement(QStringLiteral("max-updt"), maxUpdt);
  params.AppendElement(QStringLiteral("deep"), minUpdt);
  params.AppendElement(QStringLiteral("not-null-meets"), QStringLiteral("1"));
  if (const TXmlNode path = GetPathSearchParams(pageKey))
    for (const TXmlNode& child : path.ChildElements()) params.AppendChild(child);
  return params;
}
