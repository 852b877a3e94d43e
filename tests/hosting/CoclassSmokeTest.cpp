// Every coclass of the real shared library, as the sample host loads it: the process holds none of the
// library's code, so each class, page and object comes through the library's entry points.
#include "TestDialogs.h"
#include "TestSupport.h"

#include "THostInstall.h"
#include "THostPageTab.h"
#include "TLoopbackService.h"
#include "TVymMainWindow.h"
#include "UGeoSample.h"
#include "USampleData.h"

#include "VymFrameLib/VymCoclasses.h"
#include "VymFrameLib/VymInterfaces.h"

#include "com/UComRuntime.h"
#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelFactory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

const QString kLibrary = QFileInfo(QStringLiteral(VYM_LIBRARY_FILE)).absoluteFilePath();

void Settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString ProgIdOf(const TCoclassInfo& info) {
  return QStringLiteral("VymFrameLib.") + QString::fromLatin1(info.Coclass);
}

// The factory straight from the library's DllGetClassObject, the object from it, and its class.
// Empty when all is well, else what went wrong.
std::string CreateThroughFactory(const TCoclassInfo& info) {
  const std::optional<TComClassEntry> entry = TComRegistry::FindClass(info.ClsId);
  if (!entry) return "not registered";
  if (QFileInfo(entry->Server).absoluteFilePath() != kLibrary)
    return "served by " + entry->Server.toStdString();
  TComPtr<IClassFactory> factory;
  HRESULT hr = CoGetClassObject(info.ClsId, IClassFactory::IID, factory.PutVoid());
  if (Failed(hr) || !factory) return "DllGetClassObject failed: " + std::to_string(hr);
  TComPtr<IVCLClass> object;
  hr = factory->CreateInstance(nullptr, IVCLClass::IID, object.PutVoid());
  if (Failed(hr) || !object) return "CreateInstance failed: " + TakeComErrorInfo().toStdString();
  const QMetaObject* pageClass = nullptr;
  hr = object->GetClass(&pageClass);
  if (Failed(hr)) return "GetClass failed: " + TakeComErrorInfo().toStdString();
  // A coclass that serves no page answers no class; every other answers the class it names.
  const QString expected = QString::fromLatin1(info.PageClass);
  const QString answered = pageClass ? QString::fromLatin1(pageClass->className()) : QString();
  if (answered != expected)
    return "GetClass answered \"" + answered.toStdString() + "\", not \"" + expected.toStdString() + "\"";
  return {};
}

TEST(CoclassSmoke, EveryCoclassAndEveryPageOfTheHostComeFromTheLibraryAndItUnloads) {
  UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
  ASSERT_EQ(CallLibraryEntry(kLibrary, "DllRegisterServer"), S_OK) << TakeComErrorInfo().toStdString();
  RegisterHostClasses();
  TLoopbackService service;
  service.Start();
  PublishServiceAddresses(service);
  {
    const QString data = ExePath() + QStringLiteral("data/");
    if (!SampleGeographyPresent(data)) WriteSampleGeography(data);
    EnsureSampleDictionaries(data);
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = options.MoscowRentals = options.SpbFlats = 200;
    options.FornRe = options.MoscowCommre = options.SpbCommre = options.KlgdFlats = 100;
    options.KlgdFlatsNoPrc = options.IpotekaProgrammes = options.Demands = 100;
    options.MoscowCottages = options.SpbCottages = 100;
    GenerateSampleData(options);
  }

  // Every coclass with a factory, page or not.
  int factories = 0;
  for (const TCoclassInfo& info : kVymCoclasses) {
    if (info.Model == TCoclassModel::NoFactory) continue;
    ++factories;
    const std::string fault = CreateThroughFactory(info);
    EXPECT_TRUE(fault.empty()) << info.Coclass << ": " << fault;
  }
  EXPECT_EQ(factories, 51);

  // Every page of the shipped tree, built in the host's tab with its definition, activated, settled and
  // destroyed. A page that fails says so in a dialog or by raising; either fails with its address.
  QString current;
  QStringList errors;
  {
    TTestDialogs dialogs;
    dialogs.OnUnexpected = [&](const QString& what) {
      errors << current + QStringLiteral(": dialog ") + what;
    };
    const QMetaObject::Connection logged =
        QObject::connect(&TLogger::Instance(), &TLogger::MessageLogged, [&](int type, const QString& text) {
          if (type == lmtError) errors << current + QStringLiteral(": logged ") + text;
        });
    std::set<QString> pageCoclasses;
    {
      TVymMainWindow window(LoadHostDefinition());
      window.show();
      const std::vector<const THostPage*> pages = window.Definition().Pages();
      ASSERT_FALSE(pages.empty());
      for (const THostPage* page : pages) {
        current = page->Url;
        try {
          THostPageTab* tab = window.OpenUrl(page->Url);
          if (!tab || !tab->PageWidget()) {
            errors << current + QStringLiteral(": no page");
          } else {
            pageCoclasses.insert(page->ProgId.toLower());
            Settle(300);
            // An open page holds the library: the answer at the end means something.
            if (page == pages.front()) {
              EXPECT_NE(CallLibraryEntry(kLibrary, "DllCanUnloadNow"), S_OK)
                  << "unloadable under an open page";
            }
          }
        } catch (const std::exception& e) {
          errors << current + QStringLiteral(": ") + ExceptionText(e);
        }
        // The page goes, and the pages it needed with it: the next starts from an empty host.
        while (window.Tabs()->count() > 0) window.CloseTab(window.Tabs()->count() - 1);
        Settle(50);
      }
    }
    QObject::disconnect(logged);
    EXPECT_TRUE(errors.empty()) << errors.join(u'\n').toStdString();
    // The coclasses the tree names are all in the table with a factory, and served by the library.
    for (const QString& progId : pageCoclasses) {
      EXPECT_TRUE(std::any_of(kVymCoclasses.begin(), kVymCoclasses.end(), [&](const TCoclassInfo& info) {
        return info.Model != TCoclassModel::NoFactory && progId == ProgIdOf(info).toLower();
      })) << progId.toStdString();
      TGUID clsid;
      EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK) << progId.toStdString();
      EXPECT_EQ(QFileInfo(TComRegistry::FindClass(clsid)->Server).absoluteFilePath(), kLibrary);
    }
    ASSERT_FALSE(pageCoclasses.empty());
  }

  // With the window gone and the host's registry emptied, nothing of the library is held.
  VantrelFactory()->ClearObjects();
  Settle(100);
  EXPECT_EQ(CallLibraryEntry(kLibrary, "DllCanUnloadNow"), S_OK);
}

}  // namespace
