#include "UPrePrintForm.h"

#include "UBanerUtils.h"
#include "UBasePageFrame.h"
#include "UUpDown.h"
#include "VymSetupView/libVymSetupView_TLB_Prepared.h"

#include "VymFrameLib/VymInterfaces.h"
#include "VymFrameLib/VymMessages.h"

#include "browser/UWebBrowser.h"
#include "com/UDomObject.h"
#include "datalayer/UDataLayerWrap.h"
#include "datalayer/URecordXml.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "ui/UGuard.h"
#include "ui/ULinkLabel.h"
#include "ui/UUserDialogs.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UHtmlPackage.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelXml.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kBuildJob = 1;
constexpr int kFieldsJob = 2;
const char* const kExtensions[] = {"", "rtf", "xls", "html", "txt", "mak"};

QString JoinTexts(const QString& a, const QString& b, const QString& separator) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  return a + separator + b;
}

QString ReplaceNoCase(QString text, const QString& what, const QString& with) {
  return text.replace(what, with, Qt::CaseInsensitive);
}

}  // namespace

TPrePrintForm::TPrePrintForm(TBasePageFrame* owner) : TBaseModalForm(owner), OwnerPage(owner) {
  setObjectName(QStringLiteral("PrePrintForm"));
  BuildForm();
  SetPosition(TPosition::ScreenCenter);
}

TPrePrintForm::~TPrePrintForm() = default;

QString TPrePrintForm::PrcUnitName(int index) {
  static const QString names[] = {QStringLiteral("руб."), QStringLiteral("$"), QStringLiteral("€")};
  return index >= 0 && index < 3 ? names[index] : names[0];
}

QString TPrePrintForm::PrcUnitCode(int index) {
  static const QString codes[] = {QStringLiteral("RUR"), QStringLiteral("USD"), QStringLiteral("EUR")};
  return index >= 0 && index < 3 ? codes[index] : codes[0];
}

void TPrePrintForm::BuildForm() {
  setWindowTitle(QStringLiteral("Печать"));
  setFixedSize(352, 470);
  auto* layout = new QVBoxLayout(this);

  // The captions are long: each box has a wrapping label beside it that clicks the box too.
  auto check = [this, layout](QCheckBox*& box, const char* name, const QString& text) {
    box = new QCheckBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(text);
    auto* caption = new QLabel(text, this);
    caption->setWordWrap(true);
    caption->setBuddy(box);
    caption->installEventFilter(this);
    CheckCaptions.insert(caption, box);
    box->installEventFilter(this);
    auto* row = new QHBoxLayout;
    row->addWidget(box, 0, Qt::AlignTop);
    row->addWidget(caption, 1);
    layout->addLayout(row);
  };
  check(MarkedOnlyCheckBox, "MarkedOnlyCheckBox", QStringLiteral("Только отмеченные"));
  check(WithUserNoteCheckBox, "WithUserNoteCheckBox",
        QStringLiteral("Добавить собственные примечания к основным примечаниям"));
  check(WithAnnHistCheckBox, "WithAnnHistCheckBox",
        QStringLiteral("Добавить историю публикации к основным примечаниям"));
  connect(MarkedOnlyCheckBox, &QCheckBox::clicked, this, Guarded([this] { MarkedOnlyCheckBoxClick(); }));

  PanelModifyPrice = new QWidget(this);
  PanelModifyPrice->setObjectName(QStringLiteral("PanelModifyPrice"));
  auto* price = new QVBoxLayout(PanelModifyPrice);
  price->setContentsMargins(0, 0, 0, 0);
  TabSet = new QTabBar(PanelModifyPrice);
  TabSet->setObjectName(QStringLiteral("TabSet"));
  TabSet->addTab(QStringLiteral("Изменить на сумму"));
  TabSet->addTab(QStringLiteral("Изменить в процентах"));
  PriceControlNotebook = new QStackedWidget(PanelModifyPrice);
  PriceControlNotebook->setObjectName(QStringLiteral("PriceControlNotebook"));
  price->addWidget(TabSet);
  price->addWidget(PriceControlNotebook);

  auto priceBox = [this](QComboBox*& box, const char* name, const QStringList& items, int step) {
    box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->addItems(items);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setEditText(QStringLiteral("0"));
    box->lineEdit()->installEventFilter(this);
    connect(box->lineEdit(), &QLineEdit::textEdited, this, Guarded([this, box] { PriceBoxChange(box); }));
    auto* arrows = new TUpDown(this);
    arrows->setObjectName(QString::fromLatin1(name) + QStringLiteral("UpDown"));
    arrows->SetRange(-32768, 32767);
    arrows->SetIncrement(step);
    connect(arrows, &TUpDown::Click, this, Guarded([this, box, step](bool up) { StepPrice(box, step, up); }));
    auto* row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(arrows);
    return row;
  };
  auto* sumPage = new QWidget(PriceControlNotebook);
  auto* sum = new QVBoxLayout(sumPage);
  auto* sumCaption = new QHBoxLayout;
  sumCaption->addWidget(new QLabel(QStringLiteral("Изменить цену при печати"), sumPage));
  LabelPrc1 = new TLinkLabel(sumPage);
  LabelPrc1->setObjectName(QStringLiteral("LabelPrc1"));
  LabelPrc1->SetCaption(QStringLiteral("<link>на (руб)</link>"));
  connect(LabelPrc1, &TLinkLabel::LinkClicked, this, Guarded([this] { LabelPrc1Click(); }));
  sumCaption->addWidget(LabelPrc1);
  sumCaption->addStretch();
  sum->addLayout(sumCaption);
  sum->addLayout(priceBox(
      sumIncrementComboBox, "sumIncrementComboBox",
      {QStringLiteral("+500"), QStringLiteral("+1000"), QStringLiteral("+1500"), QStringLiteral("+2000"),
       QStringLiteral("+2500"), QStringLiteral("0"), QStringLiteral("-500"), QStringLiteral("-1000"),
       QStringLiteral("-1500"), QStringLiteral("-2000"), QStringLiteral("-2500")},
      100));
  auto* percentPage = new QWidget(PriceControlNotebook);
  auto* percent = new QVBoxLayout(percentPage);
  percent->addWidget(new QLabel(QStringLiteral("Изменить цену при печати на (%)"), percentPage));
  percent->addLayout(
      priceBox(percentIncrementComboBox, "percentIncrementComboBox",
               {QStringLiteral("+4"), QStringLiteral("+5"), QStringLiteral("+6"), QStringLiteral("+7"),
                QStringLiteral("+10"), QStringLiteral("0"), QStringLiteral("-4"), QStringLiteral("-5"),
                QStringLiteral("-6"), QStringLiteral("-7"), QStringLiteral("-10")},
               1));
  PriceControlNotebook->addWidget(sumPage);
  PriceControlNotebook->addWidget(percentPage);
  connect(TabSet, &QTabBar::currentChanged, this, Guarded([this](int index) { TabSetChange(index); }));
  layout->addWidget(PanelModifyPrice);

  ReportPanel = new QWidget(this);
  ReportPanel->setObjectName(QStringLiteral("ReportPanel"));
  auto* report = new QVBoxLayout(ReportPanel);
  report->setContentsMargins(0, 0, 0, 0);
  report->addWidget(new QLabel(QStringLiteral("Шаблон отчета"), ReportPanel));
  ReportListBox = new QListWidget(ReportPanel);
  ReportListBox->setObjectName(QStringLiteral("ReportListBox"));
  connect(ReportListBox, &QListWidget::itemDoubleClicked, this, Guarded([this] { ReportListBoxDblClick(); }));
  report->addWidget(ReportListBox, 1);
  WebPanel = new QWidget(ReportPanel);
  WebPanel->setObjectName(QStringLiteral("WebPanel"));
  WebPanel->setFixedHeight(40);
  auto* web = new QVBoxLayout(WebPanel);
  web->setContentsMargins(0, 0, 0, 0);
  WB = new TWebBrowser(WebPanel);
  WB->setObjectName(QStringLiteral("WB"));
  web->addWidget(WB);
  WebPanel->hide();
  report->addWidget(WebPanel);
  layout->addWidget(ReportPanel, 1);

  auto* buttons = new QHBoxLayout;
  ProgressBarLog2 = new QProgressBar(this);
  ProgressBarLog2->setObjectName(QStringLiteral("ProgressBarLog2"));
  ProgressBarLog2->setRange(0, 100);
  ProgressBarLog2->setValue(0);
  buttons->addWidget(ProgressBarLog2, 1);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("Отмена"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  buttons->addWidget(OKButton);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);
  connect(OKButton, &QPushButton::clicked, this, [this] { accept(); });
  connect(Button2, &QPushButton::clicked, this, [this] { CancelButtonClick(); });

  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, Guarded([this] { Timer1Timer(); }));
  pmPrcUnit = new QMenu(this);
  pmPrcUnit->setObjectName(QStringLiteral("pmPrcUnit"));
  connect(pmPrcUnit, &QMenu::aboutToShow, this, Guarded([this] { pmPrcUnitPopup(); }));
  VymDLWForPrint = new TDataLayerWrap(this, QStringLiteral("VymDLWForPrint"));

  // The progress of the data being built: the log's first job.
  connect(&TLogger::Instance(), &TLogger::JobProgressed, this, [this](int job, int position, const QString&) {
    if (job == kBuildJob) ProgressBarLog2->setValue(std::clamp(position, 0, 100));
  });
}

void TPrePrintForm::Execute(const TXmlNode& settings, const TXmlNode& viewsNode, const QString& viewTypes,
                            int kind, int count, TDataLayerGrid* grid, int prcUnitIndex) {
  VYM_ASSERT(grid && grid->GetContent());
  Kind = kind;
  Grid = grid;
  Settings = settings;
  ViewsNode = viewsNode;
  PrcUnitIndex = prcUnitIndex;
  UpdatePrcLabel();

  const TXmlNode printForm = MountableNodeOrDie(Settings, QStringLiteral("//print-form"));
  // The limits are the user's, from the settings every page shares (the settings dialog writes them
  // there); a definition's own limits hold where those settings have none.
  const TXmlNode common = OwnerPage ? OwnerPage->CommonSetupNode() : TXmlNode();
  const auto limit = [&](const QString& key, int def) {
    return NodeAsInt(common, key, NodeAsInt(printForm, key, def));
  };
  const int warnLimit = limit(QStringLiteral("print-warn-limit"), 100);
  const int failLimit = limit(QStringLiteral("print-fail-limit"), 300);
  ModifyPrice = NodeAsBoolean(printForm, QStringLiteral("modify-price"), false);
  TDataLayerWrap* content = Grid->GetContent();
  WithAnnHistCheckBox->setEnabled(HistoryAllowed &&
                                  content->GetFieldIdByName(QStringLiteral("ann-hist-unpacked")).has_value());
  if (!ModifyPrice) {
    const int height = PanelModifyPrice->sizeHint().height();
    PanelModifyPrice->hide();
    setFixedSize(width(), height > 0 && height < this->height() ? this->height() - height : this->height());
  }

  const int marked = content->MarkedCount();
  const int n = marked > 0 ? marked : count;
  if (n > failLimit) {
    ShowError(QStringLiteral("Невозможно напечатать такое огромное количество объявлений (больше %1).\r\n"
                             "Попробуйте сначала отметить только некоторые из них.")
                  .arg(failLimit),
              QGuiApplication::applicationDisplayName(), OwnerPage);
    return;
  }
  if (n > warnLimit &&
      !AskYesNo(
          QStringLiteral("Печать такого большого количества объявлений может занять значительное время. "
                         "Печатать несмотря на это?\r\nДля того, чтобы уменьшить количество печатаемых "
                         "объявлений, попробуйте сначала отметить только некоторые из них."),
          QGuiApplication::applicationDisplayName(), OwnerPage))
    return;

  SavedShowOnlyMarked = Grid->GetShowOnlyMarked();
  MarkedOnlyCheckBox->setEnabled(marked > 0 && count <= failLimit && n <= failLimit);
  if (marked > 0) {
    MarkedOnlyCheckBox->setChecked(true);
    MarkedOnlyCheckBoxClick();
  }

  ReportListBox->clear();
  for (const TViewItem& view : ListViews(ViewsNode, QStringLiteral("//views"), viewTypes)) {
    auto* item = new QListWidgetItem(view.Name, ReportListBox);
    item->setData(Qt::UserRole, view.Index);
  }
  // The grid's view is usually no report template: then the first template is the current one.
  const int current = CurrentViewIndex(ViewsNode);
  CurrentItem = ReportListBox->count() > 0 ? 0 : -1;
  for (int i = 0; i < ReportListBox->count(); ++i)
    if (ReportListBox->item(i)->data(Qt::UserRole).toInt() == current) CurrentItem = i;

  static const QString captions[] = {QStringLiteral("Печать"),
                                     QStringLiteral("Экспорт в MSWord"),
                                     QStringLiteral("Экспорт в MSExcel"),
                                     QStringLiteral("Экспорт в HTML"),
                                     QStringLiteral("Экспорт в TXT формат"),
                                     QStringLiteral("Экспорт в MAK формат")};
  setWindowTitle(captions[std::clamp(Kind, 0, 5)]);

  if (ReportListBox->count() > 0) ReportListBox->setCurrentRow(0);
  OKButton->setEnabled(ReportListBox->count() > 0);
  WebPanel->hide();
  try {
    WB->Navigate(QUrl(QStringLiteral("about:blank")));
  } catch (const std::exception&) {
  }
  PrepareBanner();
  exec();
  if (Failure) std::rethrow_exception(std::exchange(Failure, nullptr));
}

void TPrePrintForm::showEvent(QShowEvent* event) {
  TBaseModalForm::showEvent(event);
  GuardedCall([this] { FormShow(); });
}

void TPrePrintForm::FormShow() {
  ReportListBox->setFocus();
  if (CurrentItem >= 0) ReportListBox->setCurrentRow(CurrentItem);
  ShowBanner();
}

void TPrePrintForm::done(int result) {
  // While the data are built or exported, closing only asks to stop.
  if (Generating) {
    Cancelled = true;
    return;
  }
  if (result == QDialog::Accepted && !ReportListBox->currentItem()) return;
  FormClose(result);
  TBaseModalForm::done(result);
}

void TPrePrintForm::FormClose(int result) {
  try {
    if (result == QDialog::Accepted) {
      Generating = true;
      OKButton->setEnabled(false);
      const int viewIndex = ReportListBox->currentItem()->data(Qt::UserRole).toInt();
      Generate(viewIndex);
    }
  } catch (...) {
    Failure = std::current_exception();
  }
  Generating = false;
  Timer1->stop();
  if (Grid) Grid->SetShowOnlyMarked(SavedShowOnlyMarked);
}

void TPrePrintForm::keyPressEvent(QKeyEvent* event) {
  // Once cancelled stays cancelled: another key does not take it back.
  if (event->key() == Qt::Key_Escape) Cancelled = true;
  TBaseModalForm::keyPressEvent(event);
}

void TPrePrintForm::ReportListBoxDblClick() {
  accept();
}

void TPrePrintForm::CancelButtonClick() {
  Cancelled = true;
  reject();
}

void TPrePrintForm::MarkedOnlyCheckBoxClick() {
  Grid->SetShowOnlyMarked(MarkedOnlyCheckBox->isChecked());
}

void TPrePrintForm::TabSetChange(int index) {
  QComboBox* box = index == 0 ? sumIncrementComboBox : percentIncrementComboBox;
  box->setEditText(QStringLiteral("0"));
  PriceControlNotebook->setCurrentIndex(index);
}

void TPrePrintForm::UpdatePrcLabel() {
  LabelPrc1->SetCaption(QStringLiteral("<link>на (") + PrcUnitName(PrcUnitIndex) +
                        QStringLiteral(")</link>"));
}

void TPrePrintForm::LabelPrc1Click() {
  pmPrcUnit->popup(LabelPrc1->mapToGlobal(QPoint(0, LabelPrc1->height())));
}

void TPrePrintForm::pmPrcUnitPopup() {
  pmPrcUnit->clear();
  auto* group = new QActionGroup(pmPrcUnit);
  for (int tag = 0; tag < 3; ++tag) {
    QAction* item = pmPrcUnit->addAction(QStringLiteral("на (") + PrcUnitName(tag) + QStringLiteral(")"));
    item->setCheckable(true);
    item->setChecked(tag == PrcUnitIndex);
    item->setData(tag);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [this, tag] {
      PrcUnitIndex = tag;
      UpdatePrcLabel();
    });
  }
}

bool TPrePrintForm::PriceKeyAllowed(const QString& text, int cursor, const QString& selected, QChar key) {
  if (key.isDigit()) return true;
  if (key != u'+' && key != u'-') return false;
  if (cursor != 0) return false;
  const auto hasSign = [](const QString& s) { return s.contains(u'+') || s.contains(u'-'); };
  return !hasSign(text) || selected.isEmpty() || hasSign(selected);
}

QString TPrePrintForm::NormalizePriceText(const QString& text) {
  if (text == u"+" || text == u"-") return text;
  bool ok = false;
  text.toInt(&ok);
  return ok ? text : QStringLiteral("0");
}

bool TPrePrintForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (QCheckBox* box = CheckCaptions.value(static_cast<QWidget*>(watched))) {
      if (box->isEnabled()) box->click();
      return true;
    }
  }
  if (event->type() == QEvent::EnabledChange)
    if (QWidget* caption = CheckCaptions.key(qobject_cast<QCheckBox*>(watched)))
      caption->setEnabled(static_cast<QWidget*>(watched)->isEnabled());
  if (event->type() == QEvent::KeyPress &&
      (watched == sumIncrementComboBox->lineEdit() || watched == percentIncrementComboBox->lineEdit())) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Editing and moving keys carry no printable character; backspace passes too.
    if (text.isEmpty() || text.at(0).category() == QChar::Other_Control) return false;
    auto* edit = static_cast<QLineEdit*>(watched);
    const int cursor = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    return !PriceKeyAllowed(edit->text(), cursor, edit->selectedText(), text.at(0));
  }
  return TBaseModalForm::eventFilter(watched, event);
}

void TPrePrintForm::PriceBoxChange(QComboBox* box) {
  const QString normal = NormalizePriceText(box->currentText());
  if (normal != box->currentText()) box->setEditText(normal);
}

void TPrePrintForm::StepPrice(QComboBox* box, int step, bool up) {
  const int value = std::clamp(box->currentText().toInt() + (up ? step : -step), -32768, 32767);
  box->setEditText(value > 0 ? QStringLiteral("+") + QString::number(value) : QString::number(value));
}

void TPrePrintForm::Timer1Timer() {
  if (Cancelled && PrintForm) {
    PostMessage(PrintForm, WM_CANCELPRINT);
    Timer1->stop();
  }
}

TXmlDocument TPrePrintForm::LoadXmlWithBasePath(const QString& fileName) {
  TXmlDocument doc = TXmlDocument::Load(fileName);
  doc.DocumentElement().SetAttr(QStringLiteral("base-path"), NormalDir(QFileInfo(fileName).absolutePath()));
  return doc;
}

void TPrePrintForm::Generate(int viewIndex) {
  const bool sum = TabSet->currentIndex() == 0;
  const int addValue = (sum ? sumIncrementComboBox : percentIncrementComboBox)->currentText().toInt();

  const QString alias = NodeAsStr(Settings, QStringLiteral("print-form/@PrnModifyPrice"),
                                  QStringLiteral("prn_modify_price.xml"));
  const std::optional<QString> templateFile = FindFileSpecByAlias(alias);
  VYM_ASSERT(templateFile);
  QString text = LoadXmlWithBasePath(*templateFile).Xml();
  text = ReplaceNoCase(text, QStringLiteral("${owner-based-dl}"), GetRegisteredName(*Grid->GetContent()));
  text = ReplaceNoCase(text, QStringLiteral("${prcunit}"), PrcUnitCode(PrcUnitIndex));
  text = ReplaceNoCase(text, QStringLiteral("${modify_type}"),
                       sum ? QStringLiteral("sum") : QStringLiteral("percent"));
  text = ReplaceNoCase(text, QStringLiteral("${add-value}"), QString::number(addValue));
  VymDLWForPrint->SetInitXml(text);
  VymDLWForPrint->SetActive(true);
  struct TClose {
    TDataLayerWrap* Wrap;
    ~TClose() { Wrap->SetActive(false); }
  } close{VymDLWForPrint};

  const TXmlNode view = ViewByIndex(viewIndex, NodeOrDie(Settings, QStringLiteral("//views")));
  TXmlDocument doc = TXmlDocument::WithRoot(QStringLiteral("root"));
  TXmlNode table = doc.DocumentElement().AppendElement(QStringLiteral("table"));
  if (!BuildTable(table, view)) return;

  ProgressJob(kBuildJob, 0);
  const TXmlNode printFormNode = MountableNodeOrDie(Settings, QStringLiteral("//print-form"));
  const TComPtr<IUnknown> component = VantrelFactory()->CreateObjectFromXMLNode(printFormNode);
  const TComPtr<IVCLClass> cls = component.As<IVCLClass>();
  VYM_ASSERT(cls);
  const QMetaObject* formClass = nullptr;
  OleCheck(cls->GetClass(&formClass));
  VYM_ASSERT(formClass);
  std::unique_ptr<QObject> form(formClass->newInstance(Q_ARG(QWidget*, nullptr)));
  VYM_ASSERT(form && form->isWidgetType());

  doc.DocumentElement().AppendChild(view);
  if (Kind >= 1 && Kind <= 5) {
    doc.DocumentElement().AppendElement(QStringLiteral("export"), QString::fromLatin1(kExtensions[Kind]));
    SetAttr(doc.AsNode(), QStringLiteral("fast-print"), QStringLiteral("1"));
  }
  const TComPtr<IXMLDefinable> definable = VCLSupports<IXMLDefinable>(form.get());
  VYM_ASSERT(definable);
  OleCheck(definable->Init(MakeDomObject(printFormNode).Get()));
  const TComPtr<IParamDepot> depot = VCLSupports<IParamDepot>(form.get());
  VYM_ASSERT(depot);
  PrintForm = static_cast<QWidget*>(form.get());
  struct TForget {
    QWidget*& Form;
    ~TForget() { Form = nullptr; }
  } forget{PrintForm};
  if (Kind >= 1 && Kind <= 5) Timer1->start();
  // The base path travels with the document so that the component finds its files.
  doc.DocumentElement().SetAttr(QStringLiteral("base-path"), GetNodeBasePath(printFormNode));
  OleCheck(depot->SetParams(doc.Xml()));
}

bool TPrePrintForm::BuildTable(TXmlNode& table, const TXmlNode& view) {
  TLogJob job(kBuildJob, QStringLiteral("Формирую данные для печати"), 100);
  QStringList fields;
  if (Kind != 5) {
    TLogJob fieldsJob(kFieldsJob, QStringLiteral("Получаю список полей"));
    const TXmlNodeList names = ViewDefNode(view).SelectNodes(QStringLiteral("field/@name"));
    VYM_ASSERT(!names.empty());
    QStringList prnFields;
    for (const TXmlNode& name : names) {
      const QString field = name.Text().toLower();
      if (!VymDLWForPrint->GetFieldIdByName(field)) {
        LogMsgFmt(lmtWarning, QStringLiteral("Поле \"%1\" не найдено и будет пропущено"), field);
        continue;
      }
      fields << field;
      if (ModifyPrice && field.startsWith(QStringLiteral("prc_")))
        prnFields << QStringLiteral("prn_") + field;
    }
    if (WithUserNoteCheckBox->isChecked()) fields << QStringLiteral("user_memo");
    if (WithAnnHistCheckBox->isChecked()) fields << QStringLiteral("ann-hist-unpacked");
    if (ModifyPrice) fields << prnFields;
    fieldsJob.Finish(lmtSuccess, QStringLiteral("Успешно получил список полей"));
  }
  const QString comment = Kind == 5 ? QStringLiteral("cm2_mak") : QStringLiteral("cm_fmt");

  IDataLayer* layer = VymDLWForPrint->DataLayer();
  const int count = VymDLWForPrint->RecordCount();
  for (int index = 0; index < count; ++index) {
    const std::optional<int> recId = VymDLWForPrint->RecIdByIdx(index);
    if (!recId) continue;
    TXmlDocument scratch;
    TXmlNode record =
        ParamBin2Text(Record2DOMNodeImpl(layer, scratch, *recId, fields, QStringLiteral("record")));
    auto setComment = [&](const QString& path, const QString& separator) {
      const TXmlNode extra = record.FirstChildElement(path);
      if (!extra || extra.Text().isEmpty()) return;
      TXmlNode target = record.FirstChildElement(comment);
      if (!target) target = record.AppendElement(comment);
      target.SetText(JoinTexts(target.Text(), extra.Text(), separator));
    };
    if (WithUserNoteCheckBox->isChecked()) setComment(QStringLiteral("user_memo"), QStringLiteral(" ::: "));
    if (WithAnnHistCheckBox->isChecked())
      setComment(QStringLiteral("ann-hist-unpacked"), QStringLiteral("; СМИ: "));
    for (const TXmlNode& child : record.ChildElements()) {
      if (!child.Name().startsWith(QStringLiteral("prn_"))) continue;
      const QString name = child.Name().mid(4);
      TXmlNode target = record.FirstChildElement(name);
      if (!target) target = record.AppendElement(name);
      target.SetText(child.Text());
    }
    table.AppendChild(record);
    // Counted from one, so that a short list moves the bar too.
    job.Progress(int(std::lround(100.0 * (index + 1) / count)));
    QCoreApplication::processEvents();
    if (Cancelled) {
      LogMsg(lmtInfo, QStringLiteral("Процесс формирования данных для печати, прервано пользователем"));
      job.Finish(lmtWarning, QStringLiteral("Формирование данных для печати прервано"));
      return false;
    }
  }
  job.Finish(lmtSuccess, QStringLiteral("Формирование данных для печати завершено"));
  return true;
}

void TPrePrintForm::PrepareBanner() {
  const TXmlNode printForm = MountableNodeOrDie(Settings, QStringLiteral("//print-form"));
  const TXmlNode banner = MountableNodeOrDie(printForm, QStringLiteral("banner"));
  LastFileIndexNode = NodeOrDie(banner, QStringLiteral("last-file-index"));
  BannerIndex = NodeAsInt(LastFileIndexNode, QStringLiteral("."), 0);
  BannerUseOnly = NodeAsStr(banner, QStringLiteral("file-name/@use-only"));
  const QString dic = GetNodeAsFileName(banner, QStringLiteral("file-name"),
                                        ResolveDefinitionFile(banner, QStringLiteral("data\\606.dic")));
  const std::optional<QStringList> pages = ExtractHTMLPackageList(dic);
  BannerFiles = pages.value_or(QStringList());
  if (pages) {
    if (BannerIndex >= BannerFiles.size() || BannerIndex < 0) BannerIndex = 0;
    BannerDir = DicPath(dic);
  } else {
    BannerDir.clear();
  }
}

void TPrePrintForm::ShowBanner() {
  QString page;
  if (!BannerUseOnly.isEmpty() && !BannerDir.isEmpty() && QFileInfo::exists(BannerDir + BannerUseOnly))
    page = BannerDir + BannerUseOnly;
  else if (!BannerDir.isEmpty() && BannerIndex >= 0 && BannerIndex < BannerFiles.size())
    page = BannerDir + BannerFiles.at(BannerIndex);
  if (page.isEmpty() || !QFileInfo::exists(page)) return;
  if (GetBannerIntParam(page, QStringLiteral("html-height"), 0) <= 0) return;
  try {
    WB->NavigateFile(page);
    WebPanel->show();
  } catch (const std::exception&) {
    BannerDir.clear();
  }
  BannerIndex = BannerFiles.isEmpty() ? 0 : (BannerIndex + 1) % BannerFiles.size();
  UpdateValueInStorage(LastFileIndexNode, QStringLiteral("."), QString::number(BannerIndex));
}
