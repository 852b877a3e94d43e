/*
 * Prepares the program folder and the process for the host's start. Shipped files are looked for
 * beside the program first and then in the installed layout; from them come the vendor files of
 * the definition and the page library that gets registered. The loopback service is started on the
 * port kept in Vym.ini, and its addresses are then published there for the definition's settings.
 * Sample data is made only where it is absent, and its photo address is read from the same
 * Vym.ini, so on a first start the service has to be published before the data is made.
 */
#include "THostInstall.h"

#include "VymFrameLib/VymCoclasses.h"

#include "THostComponents.h"
#include "THostSettings.h"
#include "THostUrlActions.h"
#include "TLoopbackService.h"
#include "com/UComRuntime.h"

#include "UGeoSample.h"
#include "USampleData.h"

#include "log/ULog.h"
#include "ui/USplashForm.h"
#include "utils/UFileUtils.h"
#include "utils/UIniFile.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

// Callers append file names straight to this result, so it has to end with a separator.
QString ProgramDir() {
  return NormalDir(QCoreApplication::applicationDirPath());
}

namespace {
// Beside the program in the build tree; installed, in the prefix's folder that Installed names
// relative to the program's.
QString ShippedPath(const QString& name, const QString& installed) {
  // The copy beside the program wins when both exist. The installed path is returned without a
  // check that it exists, so a missing file shows up only when the caller uses it.
  const QString beside = ProgramDir() + name;
  if (QFileInfo::exists(beside)) return beside;
  return QFileInfo(ProgramDir() + installed).absoluteFilePath();
}

// A service host that the user wrote into the program folder's vym.xml, where the setting lived
// before it had a file of its own, goes into that file's user copy before the update replaces
// vym.xml.
void KeepRealtoServiceHost() {
  const QString userCopy = ExePath() + QStringLiteral("setup/realto-import.xml");
  // An existing user copy is never overwritten, which also makes later starts skip this step.
  // Without a vym.xml there is no earlier setting to carry over.
  if (QFileInfo::exists(userCopy) || !QFileInfo::exists(ExePath() + QStringLiteral("vym.xml"))) return;
  try {
    const TXmlDocument old = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
    const TXmlNode host =
        old.DocumentElement().SelectSingleNode(QStringLiteral("realto-import/service-host"));
    if (!host || host.Text().trimmed().isEmpty()) return;
    TXmlDocument copy = TXmlDocument::WithRoot(QStringLiteral("realto-import"));
    copy.DocumentElement().AppendElement(QStringLiteral("service-host"), host.Text().trimmed());
    ForceDirectories(ExePath() + QStringLiteral("setup"));
    BytesToFile(copy.Bytes(), userCopy);
    LogMsgFmt(lmtInfo, QStringLiteral("Сервис преобразования \"REALTO\" перенесён в %1"), userCopy);
  } catch (const std::exception& e) {
    // A vym.xml that can't be read costs only this one setting: the error is logged and the update
    // of the vendor files goes on.
    LogMsg(lmtWarning, ExceptionText(e));
  }
}
}  // namespace

void InstallVendorFiles(const QString& shipped) {
  KeepRealtoServiceHost();
  UpdateVendorFiles(shipped.isEmpty() ? ShippedPath(QStringLiteral("definition"),
                                                    QStringLiteral(VYM_DEFINITION_DIR_FROM_BINDIR))
                                      : shipped);
}

void RegisterFrameLibrary() {
  const QString library = QFileInfo(ShippedPath(QStringLiteral("libVymFrameLib.so"),
                                                QStringLiteral(VYM_LIBDIR_FROM_BINDIR "/libVymFrameLib.so")))
                              .absoluteFilePath();
  // The comparison is by full path, so a program started from another folder registers its own
  // library in place of the one recorded before.
  if (TComRegistry::TypeLibServer(LIBID_VymFrameLib) == library) return;
  OleCheck(CallLibraryEntry(library, "DllRegisterServer"));
  LogMsgFmt(lmtSuccess, QStringLiteral("Зарегистрирована библиотека %1"), library);
}

std::shared_ptr<THostDefinition> LoadHostDefinition() {
  // The main file has to be in the program folder by now, so the vendor files are installed before
  // this call.
  auto definition = std::make_shared<THostDefinition>(TXmlDocument::Load(THostDefinition::MainFileName()));
  const TXmlNode root = definition->Document().DocumentElement();
  SetXMLDefRootNode(root);  // registers the definition's file aliases too
  // The pages find the web account through the object registry.
  VantrelFactory()->RegisterObject(
      QStringLiteral("AccountStore"),
      TComPtr<IUnknown>(static_cast<IAccountStore*>(&TAccountStore::Instance())));
  return definition;
}

void RegisterHostClasses() {
  RegisterHostComponents();
  RegisterHostUrlActions();
}

// Each address falls into one of three cases. A key absent from the file is set for this process
// and, if the port allows, written. A value that the host wrote is replaced for this process only.
// Any other value is left alone.
void PublishServiceAddresses(const TLoopbackService& service) {
  const QString file = ExePath() + QStringLiteral("Vym.ini");
  const std::vector<std::pair<QString, QString>> own = {
      {QStringLiteral("site"), service.BaseUrl()},
      {QStringLiteral("log-send-url"), service.LogSendUrl()},
      {QStringLiteral("upload-url"), service.UploadUrl()},
      {QStringLiteral("photo-url"), service.PhotoPrefixUrl()},
      {QStringLiteral("map-url"), service.MapUrl()},
      {QStringLiteral("map-download-url"), service.MapUrl() + QStringLiteral("/download")},
      {QStringLiteral("photo-viewer-url"), service.PhotoViewerUrl()},
      {QStringLiteral("photo-server-url"), service.PhotoViewerUrl()},
      {QStringLiteral("cabinet-url"), service.CabinetUrl()}};
  // What the host wrote is its addresses at the port in the file; any other value is the user's and
  // stands. Another host on the same folder, whose service took another port, reaches its own
  // service without writing the file, so neither loses its service when the other one quits.
  const quint16 published = PublishedServicePort();
  const QString publishedBase = QStringLiteral("http://127.0.0.1:%1").arg(published);
  // True when the file has no port yet or has this service's port. With 5000 in the file and the
  // service on 5001 it is false, and no address is added to the file.
  const bool onPublished = published == 0 || published == service.Port();
  const QSettings current(file, QSettings::IniFormat);
  std::vector<std::pair<QString, QVariant>> missing;
  for (const auto& [key, value] : own) {
    const QString name = QStringLiteral("loopback/") + key;
    const QString set = current.value(name).toString();
    // The address as it would read at the published port: the service's own base is cut off and
    // the published one put in front. With 5000 published and the service on 5001, an address
    // ending in ":5001/x" is compared as ":5000/x". With no published port this is empty, so any
    // address found in the file counts as the user's.
    const QString hostWrote = published ? publishedBase + value.mid(service.BaseUrl().size()) : QString();
    if (!set.isEmpty() && set != hostWrote) continue;
    SetProcessIniValue(QStringLiteral("Vym.ini"), name, hostWrote, value);
    if (set.isEmpty() && onPublished) missing.emplace_back(name, value);
  }
  // The port is written only when the file has none. A host that got another port leaves the
  // published one in place, so it still matches the addresses beside it.
  if (published == 0) missing.emplace_back(QStringLiteral("loopback/port"), service.Port());
  // The converter that comes with the host, unless the user named one that is there.
  const QString converter = ProgramDir() + QStringLiteral("vymconvert");
  const QString setConverter = current.value(QStringLiteral("programs/nconvert")).toString();
  if (setConverter.isEmpty()) missing.emplace_back(QStringLiteral("programs/nconvert"), converter);
  // A named converter that is not an existing file is replaced for this process only; the user's
  // entry stays in the file and counts again once the file is back.
  if (!setConverter.isEmpty() && !QFileInfo(setConverter).isFile())
    SetProcessIniValue(QStringLiteral("Vym.ini"), QStringLiteral("programs/nconvert"), setConverter,
                       converter);
  // With nothing to add, the file is not opened for editing.
  if (missing.empty()) return;
  EditIniFile(file, [&](QSettings& ini) {
    for (const auto& [name, value] : missing) ini.setValue(name, value);
  });
}

// A missing entry or one that is no number reads as 0, which callers take as no port published.
quint16 PublishedServicePort() {
  return quint16(QSettings(ExePath() + QStringLiteral("Vym.ini"), QSettings::IniFormat)
                     .value(QStringLiteral("loopback/port"))
                     .toUInt());
}

void StartLoopbackService(TLoopbackService& service) {
  service.SetStoreFolder(ExePath() + QStringLiteral("loopback"));
  // The old port is read before publishing can write a new one, and publishing follows the start
  // because it needs the port the service really got.
  service.Start(PublishedServicePort());
  PublishServiceAddresses(service);
}

void EnsureSampleData() {
  const QString data = ExePath() + QStringLiteral("data/");
  // Geography is checked apart from the adverts, so it is restored even when the adverts are
  // already there.
  if (!SampleGeographyPresent(data)) WriteSampleGeography(data);
  if (SampleDataPresent(ExePath())) return;
  TLogJob job(252, QStringLiteral("Подготовка демонстрационных данных..."), 100);
  TSampleOptions options;
  options.Folder = ExePath();
  options.PhotoServer = QSettings(ExePath() + QStringLiteral("Vym.ini"), QSettings::IniFormat)
                            .value(QStringLiteral("loopback/photo-server-url"), options.PhotoServer)
                            .toString();
  options.Progress = [](int done, int total) {
    // 50 of 200 gives 25. A total of 0 counts as finished, which avoids dividing by zero.
    const int percent = total > 0 ? done * 100 / total : 100;
    TSplashForm::LogStr(QStringLiteral("Подготовка демонстрационных данных: %1 из %2").arg(done).arg(total),
                        percent);
    // Generation keeps this thread busy, so the splash window can repaint only when events are
    // handled here.
    QCoreApplication::processEvents();
  };
  GenerateSampleData(options);
  WriteSampleUpdateWindow(ExePath());
  TSplashForm::Clear();
  job.Finish(lmtSuccess, QStringLiteral("Демонстрационные данные готовы"));
}
