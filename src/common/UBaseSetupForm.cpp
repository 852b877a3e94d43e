/*
 * Builds the settings dialog, fills it from a settings document, runs it modally and writes
 * accepted values back. The constructor makes the controls and a depot without a node; ShowSetup
 * then adds the shortcuts frame, loads the depot and activates it, in that order, and reads the
 * edited document back before the depot is let go. The print-limit boxes are guarded twice: the
 * dialog's event filter stops typed characters that are not digits, and TSpinEdit::validate
 * repairs text that arrives whole, as a paste does. Cancelling writes nothing.
 */
#include "UBaseSetupForm.h"

#include "VymFrameLib/VymInterfaces.h"

#include "com/UDomObject.h"
#include "ui/UApplication.h"
#include "ui/UComboEdit.h"
#include "ui/UGuard.h"
#include "ui/UUserDialogs.h"
#include "ui/UVantrelFrame.h"
#include "ui/UXMLDepot.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"
#include "vantrel/UVantrelXsl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {}

// Empty text and a lone sign count as unfinished input and are left alone. The rest must fit an
// int after trimming: "12a" and "99999999999" both give "0", while " 42 " and "-5" give nothing.
// The range of the box is not looked at here.
std::optional<QString> TSpinEdit::CorrectedText(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty() || t == QLatin1String("+") || t == QLatin1String("-")) return std::nullopt;
  bool ok = false;
  t.toInt(&ok);
  return ok ? std::nullopt : std::optional<QString>(QStringLiteral("0"));
}

QValidator::State TSpinEdit::validate(QString& input, int& pos) const {
  // Qt takes the text and cursor back through these references, so a bad paste is replaced in
  // place. The cursor goes to the end because the old position may lie beyond the one-character
  // "0".
  if (const std::optional<QString> corrected = CorrectedText(input)) {
    input = *corrected;
    pos = int(input.size());
  }
  const QString t = input.trimmed();
  // Answered before QSpinBox is asked, since with a minimum of 0 it would refuse a lone minus.
  // Intermediate lets the text stay while it is not yet a value.
  if (t.isEmpty() || t == QLatin1String("+") || t == QLatin1String("-")) return QValidator::Intermediate;
  return QSpinBox::validate(input, pos);
}

TBaseSetupForm::TBaseSetupForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("BaseSetupForm"));
  setWindowTitle(QStringLiteral("Настройки TolVAR5"));
  resize(470, 390);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  TabSheet1 = new QWidget(PageControl);
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  PageControl->addTab(TabSheet1, QStringLiteral("&Общие настройки"));

  // The object name is what the depot binds a control by, so renaming one here also means changing
  // the setup stylesheets.
  const auto named = [](auto* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
  };
  eSharedPath = named(new TComboEdit(TabSheet1), "eSharedPath");
  // The path can't be typed; it changes through the folder dialog of the button or from code.
  eSharedPath->setReadOnly(true);
  eSharedPath->setToolTip(QStringLiteral("общедоступная (для чтения) папка"));
  connect(eSharedPath, &TComboEdit::ButtonClick, this, Guarded([this] { eSharedPathBeforeDialog(); }));
  auto* sharedLabel = new QLabel(QStringLiteral("&Папка Shared"), TabSheet1);
  sharedLabel->setBuddy(eSharedPath);
  sharedLabel->setToolTip(eSharedPath->toolTip());

  const auto limit = [&](const char* name) {
    TSpinEdit* box = named(new TSpinEdit(TabSheet1), name);
    box->setRange(0, 999999);
    box->setSingleStep(10);
    // Routes the key presses of the box through eventFilter of the dialog before the box sees
    // them.
    box->installEventFilter(this);
    return box;
  };
  sePrintFailLimit = limit("sePrintFailLimit");
  sePrintWarnLimit = limit("sePrintWarnLimit");
  auto* failLabel =
      new QLabel(QStringLiteral("&Максимальное кол-во объявлений в отчете для печати"), TabSheet1);
  failLabel->setBuddy(sePrintFailLimit);
  auto* warnLabel = new QLabel(
      QStringLiteral(
          "&Кол-во объявлений в отчете для печати, при превышении \nкоторого будет выдано предупреждение"),
      TabSheet1);
  warnLabel->setBuddy(sePrintWarnLimit);

  cbPrintDefaultMethod = named(new QComboBox(TabSheet1), "cbPrintDefaultMethod");
  // Each item carries its position as text, from "0" for the first caption to "5" for the last. A
  // caption inserted in the middle would renumber those after it.
  int kind = 0;
  for (const char* caption : {"Печать", "Экспорт в MSWord", "Экспорт в MSExcel", "Экспорт в HTML формат",
                              "Экспорт в TXT формат", "Экспорт в МАК формат"})
    cbPrintDefaultMethod->addItem(QString::fromUtf8(caption), QString::number(kind++));
  auto* methodLabel = new QLabel(QStringLiteral("О&сновной способ печати"), TabSheet1);
  methodLabel->setBuddy(cbPrintDefaultMethod);

  const auto check = [&](const char* name, const QString& caption) {
    return named(new QCheckBox(caption, TabSheet1), name);
  };
  chkConfirmOnExit =
      check("chkConfirmOnExit", QStringLiteral("Запрашивать подтверждение при выходе из программы"));
  chkShowUserMemo = check("chkShowUserMemo", QStringLiteral("Показывать окно собственной информации"));
  chkShowStatusBar = check("chkShowStatusBar", QStringLiteral("Показывать строку со служебной информацией"));
  chkUseTolVARMap = check("chkUseTolVARMap", QStringLiteral("Использовать предыдущую версию карты"));
  chkUseTolVARMap->setToolTip(QStringLiteral("Использовать карту от TolVAR, а не google-карту"));
  chkSingleton = check("chkSingleton", QStringLiteral("Запускать только один  экземпляр программы"));
  chkSingleton->setEnabled(false);
  chkSingleton->hide();
  chkHideLoadTabs =
      check("chkHideLoadTabs",
            QStringLiteral("Не показывать сообщение \"Открыть все вкладки\" при старте программы"));
  PanelShortcuts = named(new QFrame(TabSheet1), "PanelShortcuts");
  // ShowSetup adds the shortcuts frame to this layout, so the panel must have one before that.
  PanelShortcuts->setLayout(new QVBoxLayout);
  PanelShortcuts->layout()->setContentsMargins(0, 0, 0, 0);

  auto* page = new QVBoxLayout(TabSheet1);
  auto* shared = new QHBoxLayout;
  shared->addWidget(sharedLabel);
  shared->addWidget(eSharedPath, 1);
  page->addLayout(shared);
  auto* numbers = new QFormLayout;
  numbers->addRow(failLabel, sePrintFailLimit);
  numbers->addRow(warnLabel, sePrintWarnLimit);
  numbers->addRow(methodLabel, cbPrintDefaultMethod);
  page->addLayout(numbers);
  for (QCheckBox* box :
       {chkConfirmOnExit, chkShowUserMemo, chkShowStatusBar, chkUseTolVARMap, chkSingleton, chkHideLoadTabs})
    page->addWidget(box);
  page->addWidget(PanelShortcuts);
  page->addStretch();

  OkButton = named(new QPushButton(QStringLiteral("ОК"), this), "OkButton");
  OkButton->setDefault(true);
  CancelButton = named(new QPushButton(QStringLiteral("Отмена"), this), "CancelButton");
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl, 1);
  layout->addLayout(buttons);

  Depot = new TXMLDepot(this);
}

// True lets the key through. Ctrl+V types the control character 0x16, which is below 0x20 and
// comes with Ctrl, so pasting passes and its text is left to TSpinEdit::validate; a letter or a
// minus is refused.
bool TBaseSetupForm::PrintLimitKeyPasses(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty()) return true;  // keys that type nothing: arrows, shortcuts
  const QChar c = text.front();
  return c.isDigit() || c == u'\b' || (c.unicode() < 0x20 && event.modifiers() & Qt::ControlModifier);
}

// Returning true swallows the key, hence the negation. Other events and other objects take the
// default path.
bool TBaseSetupForm::eventFilter(QObject* watched, QEvent* event) {
  // sePrintFailLimitKeyPress and sePrintWarnLimitKeyPress
  if ((watched == sePrintFailLimit || watched == sePrintWarnLimit) && event->type() == QEvent::KeyPress)
    return !PrintLimitKeyPasses(*static_cast<QKeyEvent*>(event));
  return QDialog::eventFilter(watched, event);
}

void TBaseSetupForm::eSharedPathBeforeDialog() {
  // A cancelled dialog gives no folder, and the old path stays.
  if (std::optional<QString> folder = SelectFolder(QStringLiteral("Папка Shared"), eSharedPath->text(), this))
    eSharedPath->setText(NormalDir(*folder));
}

QWidget* CreateVantrelComponentFromXMLNode(const TXmlNode& node, QWidget* owner) {
  const TComPtr<IUnknown> object = VantrelFactory()->CreateObjectFromXMLNode(node);
  const TComPtr<IVCLClass> component = object.As<IVCLClass>();
  if (!component)
    throw EVymError(QStringLiteral("Компонент \"%1\" не дает класса окна").arg(node.Attr("class")));
  // The component hands out a meta-object rather than a widget. It is checked to be a frame class
  // before anything is created from it, and a null one is refused by the same test.
  const QMetaObject* cls = nullptr;
  OleCheck(component->GetClass(&cls));
  if (!cls || !cls->inherits(&TVantrelFrame::staticMetaObject))
    throw EVymError(
        QStringLiteral("Компонент \"%1\" не является фреймом").arg(node.Attr(QStringLiteral("class"))));
  TVantrelFrame* frame = TVantrelFrame::Create(*cls, owner);
  // Taking a definition is optional: a frame without IXMLDefinable is returned as created,
  // otherwise it gets the node wrapped as a DOM object.
  TComPtr<IXMLDefinable> definable;
  if (frame->QueryInterface(IXMLDefinable::IID, definable.PutVoid()) == S_OK && definable)
    OleCheck(definable->Init(MakeDomObject(node).Get()));
  return frame;
}

int ShowSetup(const QMetaObject& formClass, const TXmlNode& settingsNode, int pageIndex) {
  VYM_ASSERT(formClass.inherits(&TBaseSetupForm::staticMetaObject));
  // newInstance finds only a Q_INVOKABLE constructor taking exactly a QWidget*, so each descendant
  // must declare its own. Without one it gives null, which the assertion after the cast catches.
  std::unique_ptr<QObject> made(formClass.newInstance(Q_ARG(QWidget*, ApplicationMainForm())));
  auto* form = qobject_cast<TBaseSetupForm*>(made.get());
  VYM_ASSERT(form);
  form->setWindowTitle(QStringLiteral("Настройки ") + QApplication::applicationDisplayName());
  form->PageControl->setCurrentIndex(pageIndex);
  // The depot lets its controls go whatever happens.
  struct TDeactivate {
    TXMLDepot* Depot;
    // Declared after the pointer that owns the form, so it is destroyed first and the depot still
    // exists here, also when an exception leaves the function.
    ~TDeactivate() { Depot->SetActive(false); }
  } deactivate{form->Depot};

  const TXmlNode shortcutsNode = MountableNodeOrDie(settingsNode, QStringLiteral("//shortcuts-frame"));
  QWidget* shortcuts = CreateVantrelComponentFromXMLNode(shortcutsNode, form->PanelShortcuts);
  shortcuts->setParent(form->PanelShortcuts);
  form->PanelShortcuts->layout()->addWidget(shortcuts);
  const int frameHeight = shortcuts->sizeHint().height();
  // The dialog grows only by what the panel lacks: a frame of 200 over a panel of 30 adds 170, and
  // a frame lower than the panel adds nothing.
  form->resize(form->width(), form->height() + qMax(0, frameHeight - form->PanelShortcuts->height()));
  form->PanelShortcuts->setMinimumHeight(frameHeight + 4);

  form->Depot->SetNode(TransformWithHelper(settingsNode, QStringLiteral("SetupPar2Dep.xsl")));
  form->Depot->SetActive(true);
  // Must follow the activation, which puts the stored path into the box; only then can it be
  // resolved against the base path of the settings.
  form->eSharedPath->setText(ResolveFileName(form->eSharedPath->text(), GetNodeBasePath(settingsNode)));

  const int result = form->exec();
  if (result == QDialog::Accepted) {
    const TXmlDocument back =
        TransformWithHelper(form->Depot->Document().DocumentElement(),
                            ResolveDefinitionFile(settingsNode, QStringLiteral("SetupDep2Par.xsl")));
    // Raises before the first write when the transform gave no root of that name.
    const TXmlNode params = NodeOrDie(back.AsNode(), QStringLiteral("/params"));
    // Each section goes to the file it came from; values the dialog does not show stay there.
    for (const TXmlNode& section : params.ChildElements()) {
      // The stylesheet's section names must match elements of the settings document: a section
      // "print" is looked up as "//print" anywhere in it, and a name not found raises.
      const TXmlNode target = NodeOrDie(settingsNode, QStringLiteral("//") + section.Name());
      for (const TXmlNode& value : section.ChildElements())
        UpdateValueInStorage(target, value.Name(), value.Text());
    }
  }
  return result;
}
