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
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelFactory.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

QString ProgramDir() {
  return NormalDir(QCoreApplication::applicationDirPath());
}

namespace {
// Beside the program in the build tree; installed, in the prefix's folder that Installed names
// relative to the program's.
QString ShippedPath(const QString& name, const QString& installed) {
  const QString beside = ProgramDir() + name;
  if (QFileInfo::exists(beside)) return beside;
  return QFileInfo(ProgramDir() + installed).absoluteFilePath();
}
}  // namespace

void InstallVendorFiles() {
  UpdateVendorFiles(
      ShippedPath(QStringLiteral("definition"), QStringLiteral(VYM_DEFINITION_DIR_FROM_BINDIR)));
}

void RegisterFrameLibrary() {
  const QString library = QFileInfo(ShippedPath(QStringLiteral("libVymFrameLib.so"),
                                                QStringLiteral(VYM_LIBDIR_FROM_BINDIR "/libVymFrameLib.so")))
                              .absoluteFilePath();
  if (TComRegistry::TypeLibServer(LIBID_VymFrameLib) == library) return;
  OleCheck(CallLibraryEntry(library, "DllRegisterServer"));
  LogMsgFmt(lmtSuccess, QStringLiteral("Зарегистрирована библиотека %1"), library);
}

std::shared_ptr<THostDefinition> LoadHostDefinition() {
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

void PublishServiceAddresses(const TLoopbackService& service) {
  EditIniFile(ExePath() + QStringLiteral("Vym.ini"), [&](QSettings& ini) {
    ini.setValue(QStringLiteral("loopback/site"), service.BaseUrl());
    ini.setValue(QStringLiteral("loopback/log-send-url"), service.LogSendUrl());
    ini.setValue(QStringLiteral("loopback/upload-url"), service.UploadUrl());
    ini.setValue(QStringLiteral("loopback/photo-url"), service.PhotoPrefixUrl());
    ini.setValue(QStringLiteral("loopback/map-url"), service.MapUrl());
    ini.setValue(QStringLiteral("loopback/map-download-url"), service.MapUrl() + QStringLiteral("/download"));
    ini.setValue(QStringLiteral("loopback/photo-viewer-url"), service.PhotoViewerUrl());
    ini.setValue(QStringLiteral("loopback/photo-server-url"), service.PhotoViewerUrl());
    ini.setValue(QStringLiteral("loopback/port"), service.Port());
    ini.setValue(QStringLiteral("loopback/cabinet-url"), service.CabinetUrl());
    ini.setValue(QStringLiteral("programs/nconvert"), ProgramDir() + QStringLiteral("vymconvert"));
  });
}

quint16 PublishedServicePort() {
  return quint16(QSettings(ExePath() + QStringLiteral("Vym.ini"), QSettings::IniFormat)
                     .value(QStringLiteral("loopback/port"))
                     .toUInt());
}

void EnsureSampleData() {
  const QString data = ExePath() + QStringLiteral("data/");
  if (!SampleGeographyPresent(data)) WriteSampleGeography(data);
  if (SampleDataPresent(ExePath())) return;
  TLogJob job(252, QStringLiteral("Подготовка демонстрационных данных..."), 100);
  TSampleOptions options;
  options.Folder = ExePath();
  options.PhotoServer = QSettings(ExePath() + QStringLiteral("Vym.ini"), QSettings::IniFormat)
                            .value(QStringLiteral("loopback/photo-server-url"), options.PhotoServer)
                            .toString();
  options.Progress = [](int done, int total) {
    const int percent = total > 0 ? done * 100 / total : 100;
    TSplashForm::LogStr(QStringLiteral("Подготовка демонстрационных данных: %1 из %2").arg(done).arg(total),
                        percent);
    QCoreApplication::processEvents();
  };
  GenerateSampleData(options);
  WriteSampleUpdateWindow(ExePath());
  TSplashForm::Clear();
  job.Finish(lmtSuccess, QStringLiteral("Демонстрационные данные готовы"));
}
