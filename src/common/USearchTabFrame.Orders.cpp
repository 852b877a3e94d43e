// Order files of the search tab: opening and checking them against the page, saving them, the
// page's default order, the folders used for orders and the menu of the orders found there.
#include "USearchTabFrame.h"

#include "UParamUtils.h"

#include "VymFrameLib/VymMessages.h"

#include "ui/UCaptions.h"
#include "ui/UGuard.h"
#include "ui/USpeedButton.h"
#include "ui/UUserDialogs.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"
#include "vantrel/UVantrelXsl.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n");
const QString kOpenFilter = QStringLiteral("TolVAR заказ (*.zk5 *.zkz);;Все файлы (*)");
const QString kSaveFilter = QStringLiteral("TolVAR 5 заказ (*.zk5);;Все файлы (*)");

QString AppTitle() {
  return QApplication::applicationName();
}

bool IsValidFileSpec(const QString& name) {
  const QString file = QFileInfo(name).fileName();
  static const QString kBad = QStringLiteral("<>:\"|?*");
  if (file.isEmpty() || file.trimmed() != file) return false;
  for (const QChar c : file)
    if (c < QChar(u' ') || kBad.contains(c)) return false;
  return true;
}
}  // namespace

QByteArray OrderFileBytes(const QString& xml) {
  const QString text = kDeclaration + xml;
  QByteArray bytes = QStringEncoder("windows-1251")(text);
  // The encoder puts a control character for what the code page lacks, which no XML reader takes:
  // such an order is written in UTF-8 whole.
  if (QString(QStringDecoder("windows-1251")(bytes)) == text) return bytes;
  return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + xml).toUtf8();
}

std::optional<TXmlDocument> LoadOrderDoc(const QString& fileName) {
  // An order is a few kilobytes, a thousand marks included: anything far larger is not one and is
  // not read into memory.
  constexpr qint64 kMaxOrderBytes = 4 * 1024 * 1024;
  if (QFileInfo(fileName).size() > kMaxOrderBytes) return std::nullopt;
  try {
    const QByteArray bytes = FileToBytes(fileName);
    if (!bytes.contains("<?xml")) {
      // An order without a declaration is windows-1251 text.
      QStringDecoder decode("windows-1251");
      return TXmlDocument::Parse(kDeclaration + decode(bytes), fileName);
    }
    return TXmlDocument::ParseBytes(bytes, fileName);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool IsOrderFile(const QString& fileName) {
  const std::optional<TXmlDocument> doc = LoadOrderDoc(fileName);
  return doc && (doc->AsNode().SelectSingleNode(QStringLiteral("//qry")) ||
                 doc->AsNode().SelectSingleNode(QStringLiteral("//params")));
}

bool CheckOrderFile(const QString& fileName) {
  return IsOrderFile(fileName);
}

void TSearchTabFrame::BuildOrderControls(QBoxLayout* buttons) {
  auto* loadRow = new QHBoxLayout;
  loadRow->setSpacing(2);
  LoadBtn = new QPushButton(QStringLiteral("Открыть"), PanelButtons);
  LoadBtn->setObjectName(QStringLiteral("LoadBtn"));
  LoadBtn->setToolTip(QStringLiteral("Открыть заказ"));
  DirFilesButton = new TSpeedButton(PanelButtons);
  DirFilesButton->setObjectName(QStringLiteral("DirFilesButton"));
  DirFilesButton->setFixedWidth(18);
  DirFilesMenu = new QMenu(this);
  DirFilesMenu->setObjectName(QStringLiteral("DirFilesMenu"));
  DirFilesButton->SetDropDownMenu(DirFilesMenu, true);
  loadRow->addWidget(LoadBtn, 1);
  loadRow->addWidget(DirFilesButton);
  buttons->addLayout(loadRow);
  SaveBtn = new QPushButton(QStringLiteral("Сохранить"), PanelButtons);
  SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
  SaveBtn->setToolTip(QStringLiteral("Сохранить заказ"));
  buttons->addWidget(SaveBtn);
  connect(LoadBtn, &QPushButton::clicked, this, Guarded([this] { ActionOpenExecute(); }));
  // Shift held at the click makes the order the page's new default.
  connect(SaveBtn, &QPushButton::clicked, this, Guarded([this] {
            ActionSaveExecute(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
          }));
  connect(DirFilesMenu, &QMenu::aboutToShow, this, Guarded([this] { RebuildDirFilesMenu(); }));
  FolderMonitor = new QFileSystemWatcher({ExePath()}, this);
  connect(FolderMonitor, &QFileSystemWatcher::directoryChanged, this,
          Guarded([this] { RebuildDirFilesMenu(); }));
}

QString TSearchTabFrame::LastOrderFolder() {
  const QString last =
      NormalDir(GetNodeAsFileName(XmlDef(), QStringLiteral("//search-frame/zkz-path/last"), ExePath()));
  return QFileInfo(last).isDir() ? last : ExePath();
}

QStringList TSearchTabFrame::UsedFolders() {
  if (!UsedRead) {
    UsedRead = true;
    const QString text = NodeAsStr(XmlDef(), QStringLiteral("//search-frame/zkz-path/used-paths"), QString());
    QStringList kept;
    for (const QString& folder : text.split(u';', Qt::SkipEmptyParts))
      if (QFileInfo(folder).isDir()) kept << NormalDir(folder);
    const bool dropped = kept.size() != text.split(u';', Qt::SkipEmptyParts).size();
    Used = kept;
    if (dropped) WriteUsedFolders();
  }
  return Used;
}

void TSearchTabFrame::WriteUsedFolders() {
  if (XPathExists(XmlDef(), QStringLiteral("//search-frame")))
    UpdateValueInStorage(XmlDef().SelectSingleNode(QStringLiteral("//search-frame")),
                         QStringLiteral("zkz-path/used-paths"), Used.join(u';'));
}

void TSearchTabFrame::SetLastOrderFolder(const QString& fileName) {
  const QString folder = NormalDir(QFileInfo(fileName).absolutePath());
  if (!XPathExists(XmlDef(), QStringLiteral("//search-frame"))) return;
  const TXmlNode searchFrame = XmlDef().SelectSingleNode(QStringLiteral("//search-frame"));
  if (folder != LastOrderFolder()) UpdateValueInStorage(searchFrame, QStringLiteral("zkz-path/last"), folder);
  if (!UsedFolders().contains(folder)) {
    Used << folder;
    WriteUsedFolders();
  }
}

void TSearchTabFrame::RebuildDirFilesMenu() {
  DirFilesMenu->clear();
  UsedFolders();
  if (!Used.contains(ExePath())) Used << ExePath();  // in memory; written with the next change
  QStringList folders = Used;
  // The orders the office keeps in the shared folder are offered too; it is only read, so it never
  // joins the folders the user saved into.
  const QString shared = SharedFolder ? SharedFolder() : QString();
  if (!shared.isEmpty() && QFileInfo(shared).isDir() && !folders.contains(NormalDir(shared)))
    folders << NormalDir(shared);
  for (const QString& folder : folders) {
    const QDir dir(folder);
    for (const char* pattern : {"*.zkz", "*.zk5"}) {
      QStringList files = dir.entryList({QString::fromLatin1(pattern)}, QDir::Files, QDir::Name);
      files.sort();
      for (const QString& file : files) {
        QAction* item = DirFilesMenu->addAction(CaptionFromText(dir.filePath(file)));
        item->setData(dir.filePath(file));
        connect(item, &QAction::triggered, this, Guarded([this, item] { DirFilesMenuItemClick(item); }));
      }
    }
  }
  DirFilesButton->setVisible(!DirFilesMenu->isEmpty());
}

void TSearchTabFrame::DirFilesMenuItemClick(QAction* sender) {
  const QString file = sender->data().toString();
  if (QFileInfo::exists(file))
    OpenOrderFile(file);
  else
    ShowInfo(QStringLiteral("Файл \"%1\" не найден").arg(file), QStringLiteral("Выбор файла"), this);
}

void TSearchTabFrame::ActionOpenExecute() {
  const std::optional<QString> chosen = GetOpenFileName(
      {QStringLiteral("Открыть"), LastOrderFolder(), QString(), kOpenFilter, QStringLiteral("zk5")}, this);
  if (!chosen) return;
  const QString file = *chosen;
  if (!QFileInfo::exists(file)) {
    ShowInfo(QStringLiteral("Указан несуществующий файл: %1").arg(file), QStringLiteral("Ошибка"), this);
    return;
  }
  if (!CheckOrderFile(file)) {
    ShowWarning(QStringLiteral("Файл \"%1\" не является файлом заказа TolVAR5").arg(file), AppTitle(), this);
    PostMessage(this, WM_REOPENORDERFILE);  // the open dialog comes back once the warning is closed
    return;
  }
  try {
    OpenOrderFile(file);
  } catch (const std::exception& e) {
    SetLastOrderFolder(file);
    throw EVymError(
        QStringLiteral("При открытии файла \"%1\" возникла ошибка: %2").arg(file, ExceptionText(e)));
  }
  SetLastOrderFolder(file);
}

void TSearchTabFrame::OpenOrderFile(const QString& fileName) {
  VYM_ASSERT(parentWidget());
  std::optional<TXmlDocument> doc = LoadOrderDoc(fileName);
  // Also from the recent-order menu: a file that turned into something else says so.
  if (!doc || !IsOrderFile(fileName)) {
    ShowWarning(QStringLiteral("Файл \"%1\" не является файлом заказа TolVAR5").arg(fileName), AppTitle(),
                this);
    return;
  }
  if (doc->DocumentElement().Name() == QLatin1String("qry")) {
    const QString xsl =
        NodeAsStr(XmlDef(), QStringLiteral("//vym/search-frame/xsl-alias/zkz2zk5"), QString());
    if (xsl.isEmpty()) {
      ShowWarning(QStringLiteral("Файл \"%1\" не является файлом заказа TolVAR5").arg(fileName), AppTitle(),
                  this);
      return;
    }
    doc = TransformWithHelper(doc->DocumentElement(), xsl);
  }
  const QString params2Lim = NodeAsStrOrDie(XmlDef(), QStringLiteral("//search-frame/@Params2LimXSL"));
  const TParamSetMatch same =
      SameParamSet(params2Lim, PageDesc ? PageDesc->Url : QString(), doc->DocumentElement());
  if (!same.Same) {
    if (!same.LastSegmentDiffers) {
      ShowWarning(QStringLiteral("Файл заказа \"%1\" не предназначен для текущей страницы").arg(fileName),
                  QStringLiteral("Заказ"), this);
      return;
    }
    if (!AskYesNo(QStringLiteral(
                      "Фaйл зaкaзa \"%1\" нe пpeднaзнaчeн для тeкyщeй cтpaницы.\r\nПри его открытии часть "
                      "сохранённых параметров не будет отображена.\r\nХотите продолжить?")
                      .arg(fileName),
                  QStringLiteral("Заказ"), this))
      return;
  }
  try {
    SetParams(doc->Xml());
  } catch (const std::exception&) {
    ShowWarning(QStringLiteral("Попытка открыть некорректный файл"), QStringLiteral("Предупреждение"), this);
    NewBtnClick();
    return;
  }
  const QFileInfo info(fileName);
  NextSaveName = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".zk5");
  if (chkAutoUpdate->isChecked()) CallAutoSearch();
}

void TSearchTabFrame::ActionSaveExecute(bool asDefault) {
  if (asDefault) {
    if (AskYesNo(QStringLiteral("Сохранить как новый заказ по умолчанию ?"), QStringLiteral("Подтверждение"),
                 this)) {
      const std::optional<QString> file = FindFileSpecByAlias(DefaultOrderAlias(PageKey()));
      VYM_ASSERT(file.has_value());
      const TXmlNode params = GetParams();
      params.OwnerDocument().Save(GetUserSettingsFileName(*file, QStringLiteral(".vendor")));
      SetDefSearchParams(params, PageKey());
      if (OnDefaultOrderSaved) OnDefaultOrderSaved(params);
    }
    RebuildDirFilesMenu();
    return;
  }
  for (;;) {
    const std::optional<QString> chosen = GetSaveFileName(
        {QStringLiteral("Сохранить"), LastOrderFolder(), NextSaveName, kSaveFilter, QStringLiteral("zk5")},
        this);
    if (!chosen) break;
    const QString file = *chosen;
    if (!IsValidFileSpec(file)) {
      ShowWarning(QStringLiteral("%1 Недопустимое имя файла").arg(file), QStringLiteral("Сохранить"), this);
      continue;
    }
    if (QFileInfo::exists(file) && !AskYesNo(QStringLiteral("Файл уже существует, перезаписать ?"),
                                             QStringLiteral("Подтверждение"), this))
      break;
    TXmlNode params = GetParams();
    SetNodeValue(params, QStringLiteral("xsl-file-name"),
                 NodeAsStr(XmlDef(), QStringLiteral("//search-frame/@Params2LimXSL"), QString()));
    SetNodeValue(params, QStringLiteral("check-url"), PageDesc ? PageDesc->Url : QString());
    BytesToFile(OrderFileBytes(params.Xml()), file);
    SetLastOrderFolder(file);
    break;
  }
  RebuildDirFilesMenu();
}
