// The real shared library, loaded as a host loads it.
#include "TestSupport.h"

#include "VymFrameLib/VymCoclasses.h"
#include "VymFrameLib/VymInterfaces.h"

#include "com/UComRuntime.h"
#include "main/UComServer.h"
#include "utils/UVymError.h"
#include "xml/UXmlDom.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <algorithm>

namespace {
const QString kLibrary = QStringLiteral(VYM_LIBRARY_FILE);

TEST(ComServer, RegistersAndUnregistersIntoTheProgramFolder) {
  // Registration is judged by the file it writes: the library enters its classes, and the test
  // loads that file itself instead of asking the library again.
  ASSERT_EQ(CallLibraryEntry(kLibrary, "DllRegisterServer"), S_OK) << TakeComErrorInfo().toStdString();
  EXPECT_TRUE(TComRegistry::HasTypeLib(LIBID_VymFrameLib));
  const TXmlDocument registry = TXmlDocument::Load(TComRegistry::FileName());
  const TXmlNode typelib = registry.DocumentElement().SelectSingleNode(QStringLiteral("typelib"));
  EXPECT_EQ(typelib.Attr(QStringLiteral("name")), QStringLiteral("VymFrameLib"));
  // Just the file names are compared, so a relative path on one side and an absolute one on the
  // other still match. The class entries below must repeat the type library's server text exactly.
  EXPECT_EQ(QFileInfo(typelib.Attr(QStringLiteral("server"))).fileName(), QFileInfo(kLibrary).fileName());
  // Every registered class is served by the library and named after the type library.
  for (const TXmlNode& cls : registry.DocumentElement().ChildElements(QStringLiteral("class"))) {
    EXPECT_TRUE(cls.Attr(QStringLiteral("progid")).startsWith(QStringLiteral("VymFrameLib.")));
    EXPECT_EQ(cls.Attr(QStringLiteral("server")), typelib.Attr(QStringLiteral("server")));
  }

  ASSERT_EQ(CallLibraryEntry(kLibrary, "DllUnregisterServer"), S_OK);
  EXPECT_FALSE(TComRegistry::HasTypeLib(LIBID_VymFrameLib));
  // The file is loaded anew, because the document read above still shows the state before
  // unregistering. It must still be there and parse, with no class elements left in it.
  EXPECT_TRUE(TXmlDocument::Load(TComRegistry::FileName())
                  .DocumentElement()
                  .ChildElements(QStringLiteral("class"))
                  .empty());
}

TEST(ComServer, CoclassesWithoutFactoryAreNotRegistered) {
  ASSERT_EQ(CallLibraryEntry(kLibrary, "DllRegisterServer"), S_OK);
  // Each class without a factory is asked for by class id, by registry lookup and by program id,
  // and all three must refuse it.
  int withoutFactory = 0;
  for (const TCoclassInfo& info : kVymCoclasses) {
    if (info.Model != TCoclassModel::NoFactory) continue;
    ++withoutFactory;
    TComPtr<IVCLClass> object;
    EXPECT_EQ(CoCreateInstance(info.ClsId, IVCLClass::IID, object.PutVoid()), REGDB_E_CLASSNOTREG)
        << info.Coclass;
    EXPECT_FALSE(TComRegistry::FindClass(info.ClsId).has_value()) << info.Coclass;
    TGUID clsid;
    EXPECT_EQ(CLSIDFromProgID(QStringLiteral("VymFrameLib.") + QString::fromLatin1(info.Coclass), &clsid),
              REGDB_E_CLASSNOTREG);
  }
  // These 6 and the 51 with a factory make up the 57 entries that the last test counts in the
  // table.
  EXPECT_EQ(withoutFactory, 6);
  // This call reports the refusal by raising, where CoCreateInstance returns a code. ADD_FAILURE
  // lets the test run on to the unregistration below; FAIL would return at once and leave the
  // classes registered.
  try {
    CreateComObject<IVCLClass>(CLASS_VymFrameClass);
    ADD_FAILURE() << "created a class without a factory";
  } catch (const EVymError& e) {
    EXPECT_EQ(e.text(), QStringLiteral("Класс не зарегистрирован"));
  }
  CallLibraryEntry(kLibrary, "DllUnregisterServer");
}

// A host that installed no translations of its own: the first class it creates brings Qt's
// Russian texts, for the standard buttons and the browser's menu alike.
TEST(ComServer, TheFirstClassCreatedPutsQtsOwnTextsIntoRussian) {
  // A new box is built on each call, so its button texts are looked up under the translations
  // installed at that moment.
  const auto buttonTexts = [] {
    QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    return QStringList{box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text()};
  };
  // The English texts are the starting point, so no class may have been created in this process
  // yet. A test that creates one belongs after this test.
  EXPECT_EQ(buttonTexts(), QStringList({QStringLiteral("&Yes"), QStringLiteral("&No")}));
  ASSERT_EQ(CallLibraryEntry(kLibrary, "DllRegisterServer"), S_OK);
  // Whichever coclass with a factory comes first will do, and the check for end() below keeps the
  // iterator from being dereferenced when there is none.
  const auto page = std::find_if(kVymCoclasses.begin(), kVymCoclasses.end(), [](const TCoclassInfo& info) {
    return info.Model != TCoclassModel::NoFactory;
  });
  ASSERT_NE(page, kVymCoclasses.end());
  {
    // IUnknown is the interface every COM object answers, so it fits whichever coclass was found.
    // The object is released at the end of the block: the Russian texts must outlast it.
    TComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(page->ClsId, IUnknown::IID, object.PutVoid()), S_OK) << page->Coclass;
  }
  EXPECT_EQ(buttonTexts(), QStringList({QStringLiteral("&Да"), QStringLiteral("&Нет")}));
  EXPECT_EQ(QCoreApplication::translate("RenderViewContextMenuQt", "Back"), QStringLiteral("Назад"));
  CallLibraryEntry(kLibrary, "DllUnregisterServer");
}

TEST(ComServer, CanUnloadWhenNoObjectIsLeft) {
  ASSERT_EQ(CallLibraryEntry(kLibrary, "DllCanUnloadNow"), S_OK);
}

// The library's classes offered in the test's own process: the last release ends the object.
TEST(ComServer, AnInProcessObjectEndsWithItsLastReference) {
  RegisterLibraryClassesInProcess();
  // The count is compared with its value before the creation, not with zero, so objects held
  // elsewhere in the process do not upset the test.
  const int before = ComServer().ObjectCount();
  {
    TComPtr<IVCLClass> object;
    ASSERT_EQ(CoCreateInstance(CLASS_MskHabitSearchFrameClass, IVCLClass::IID, object.PutVoid()), S_OK)
        << TakeComErrorInfo().toStdString();
    EXPECT_EQ(ComServer().ObjectCount(), before + 1);
  }
  EXPECT_EQ(ComServer().ObjectCount(), before);
}

TEST(ComServer, TableHasEveryCoclassOnceWithItsIdentifiers) {
  EXPECT_EQ(kVymCoclasses.size(), 57u);
  int factories = 0, single = 0;
  for (size_t i = 0; i < kVymCoclasses.size(); ++i) {
    const TCoclassInfo& a = kVymCoclasses[i];
    EXPECT_FALSE(a.ClsId.IsNull()) << a.Coclass;
    factories += a.Model != TCoclassModel::NoFactory;
    single += a.Model == TCoclassModel::Single;
    // Starting at i + 1 compares each pair once and no entry with itself: 57 entries give 57 * 56
    // / 2 = 1596 comparisons.
    for (size_t j = i + 1; j < kVymCoclasses.size(); ++j) EXPECT_FALSE(a.ClsId == kVymCoclasses[j].ClsId);
  }
  EXPECT_EQ(factories, 51);
  // Single classes have a factory and are counted among the 51 as well, which leaves 34 with a
  // factory of another model.
  EXPECT_EQ(single, 17);
  EXPECT_EQ(CLASS_MskNovaApartFameClass.ToString(), QStringLiteral("{6FB6B2B0-184C-4F9F-B10C-39E715DA94E1}"));
}
}  // namespace
