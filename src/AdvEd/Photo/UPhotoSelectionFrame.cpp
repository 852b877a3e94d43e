#include "UPhotoSelectionFrame.h"

#include "AdvEd/Photo/UPictureUploadForm.h"

#include "browser/UBrowserPage.h"
#include "browser/UWebBrowser.h"
#include "common/photo/UPhotoUtils.h"
#include "ui/UGuard.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kAdd = QStringLiteral("tolvar://vym4/addfoto/");
const QString kDelete = QStringLiteral("tolvar://vym4/delfoto/");
}  // namespace

int PhotoSlotOfUrl(const QString& url, const QString& prefix) {
  bool ok = false;
  const int n = url.mid(prefix.size()).toInt(&ok);
  return ok ? n : 0;
}

TPhotoSelectionFrame::TPhotoSelectionFrame(QWidget* owner) : TVantrelFrame(owner) {
  setObjectName(QStringLiteral("PhotoSelectionFrame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  WB = new TWebBrowser(this);
  WB->setObjectName(QStringLiteral("WB"));
  layout->addWidget(WB);
  WB->OnBeforeNavigate = [this](const QUrl& url, bool) { return BeforeNavigate(url); };
  connect(WB, &TWebBrowser::DocumentComplete, this,
          Guarded([this](const QUrl& url, bool) { DocumentComplete(url); }));
}

TPhotoSelectionFrame::~TPhotoSelectionFrame() {
  WB->OnBeforeNavigate = nullptr;
  disconnect(WB, nullptr, this, nullptr);
}

void TPhotoSelectionFrame::ResetPhotoSelection() {
  Queue.clear();
  const QString page = PhotoSetup().GetSelectionHtml();
  CheckFileExists(page);
  Slots.fill(0);
  WB->NavigateFile(page);
}

void TPhotoSelectionFrame::SetPhotoIds(const QString& commaText) {
  QStringList ids = commaText.split(u',', Qt::SkipEmptyParts);
  Loaded = int(ids.size());
  while (ids.size() < kSlotCount) ids << QStringLiteral("0");
  for (int i = 1; i <= kSlotCount; ++i) ShowPhotoInSlot(i, ids[i - 1].trimmed().toInt());
}

QString TPhotoSelectionFrame::GetPhotoIds() const {
  QStringList ids;
  for (const int id : Slots)
    if (id > 0) ids << QString::number(id);
  return ids.join(u',');
}

void TPhotoSelectionFrame::DeleteQueuedPhotoFiles() {
  for (const QString& file : Queue)
    if (QFileInfo::exists(file)) CheckDeleteFile(file);
}

void TPhotoSelectionFrame::AddNextPhoto() {
  if (Shown)
    NavigateAddNextPhoto();
  else
    AddPending = true;
}

void TPhotoSelectionFrame::NavigateAddNextPhoto() {
  const QString url = kAdd + QString::number(Loaded + 1);
  QTimer::singleShot(0, this, Guarded([this, url] { BeforeNavigate(QUrl(url)); }));
}

void TPhotoSelectionFrame::ShowPhotoInSlot(int slot, int id) {
  if (slot < 1 || slot > kSlotCount) return;
  Slots[slot - 1] = std::max(id, 0);
  // A photo that cannot be had now stays the advert's: its slot keeps the id and says so.
  ShowSlot(slot, RestorePhotoFile(id));
}

void TPhotoSelectionFrame::ShowSlot(int slot, const std::optional<QString>& file) {
  // The page shows each slot again when it has loaded.
  if (!Shown || WB->Busy()) return;
  WB->ExecScript(QStringLiteral("(function(){var b=document.getElementById('InitBtn');if(!b)return;"
                                "b.setAttribute('name',%1);b.setAttribute('value',%2);"
                                "b.setAttribute('data-photo-id',%3);b.click();})()")
                     .arg(JsString(QString::number(slot)), JsString(file.value_or(QString())),
                          JsString(QString::number(Slots[slot - 1]))));
}

void TPhotoSelectionFrame::QueuePhotoDeletion(int slot) {
  if (slot < 1 || slot > kSlotCount) return;
  const int id = Slots[slot - 1];
  if (id <= 0) return;
  const QString base = PhotoSetup().GetStorePath() + QString::number(id);
  for (const char* suffix : {".jpg", ".jpeg", ".gif", ".png", ""}) {
    const QString file = NormalizeFileName(base + QLatin1String(suffix));
    if (QFileInfo(file).isFile()) {
      Queue << file;
      break;
    }
  }
  // Also a photo without a file leaves the advert.
  Slots[slot - 1] = 0;
  ShowSlot(slot, std::nullopt);
}

std::optional<int> TPhotoSelectionFrame::FreeSlot(int wanted) const {
  if (wanted >= 1 && wanted <= kSlotCount && Slots[wanted - 1] == 0) return wanted;
  for (int i = 0; i < kSlotCount; ++i)
    if (Slots[i] == 0) return i + 1;
  return std::nullopt;
}

void TPhotoSelectionFrame::AddPhoto(int slot) {
  const std::optional<int> target = FreeSlot(slot);
  if (!target) return;  // all eight are taken
  if (const std::optional<int> id = ShowPictureUploadDialog()) ShowPhotoInSlot(*target, *id);
}

bool TPhotoSelectionFrame::BeforeNavigate(const QUrl& url) {
  const QString text = url.toString().toLower();
  if (!text.startsWith(QLatin1String("tolvar://"))) return false;
  QTimer::singleShot(0, this, Guarded([this, text] {
                       if (text.startsWith(kAdd))
                         AddPhoto(PhotoSlotOfUrl(text, kAdd));
                       else if (text.startsWith(kDelete))
                         QueuePhotoDeletion(PhotoSlotOfUrl(text, kDelete));
                     }));
  return true;
}

void TPhotoSelectionFrame::DocumentComplete(const QUrl& url) {
  Shown = true;
  if (AddPending) {
    AddPending = false;
    NavigateAddNextPhoto();
  }
  if (url.toString().toLower().startsWith(QLatin1String("tolvar://"))) return;
  // The new page shows every slot where it was.
  for (int i = 1; i <= kSlotCount; ++i) ShowSlot(i, RestorePhotoFile(Slots[i - 1]));
}
