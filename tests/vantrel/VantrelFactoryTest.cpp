/*
 * Exercises the factory that turns XML definitions into COM objects, keeps objects under names and
 * resolves file aliases. The fixture registers two small classes in the process, one that accepts
 * a definition and one that does not, and the tests tell them apart by the text they echo. The
 * factory is shared by the whole process, so each test has to leave it as it found it.
 */
#include "TestSupport.h"
#include "VantrelTestUtil.h"

#include "com/UComObject.h"
#include "com/UComRuntime.h"
#include "com/UDomObject.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXsl.h"

#include <atomic>
#include <future>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The tests' view of a created object. The destructor is protected, so an object cannot be deleted
// through this interface and has to go through its reference count.
class ITestEcho : public IUnknown {
 public:
  VYM_INTERFACE_ID("{8A1E0C52-6B47-4F0A-9D13-5C2E7B9F4A61}");
  virtual QString Defined() = 0;

 protected:
  ~ITestEcho() = default;
};

// Counts living TEcho objects only, which lets a test see when the factory drops its last
// reference.
std::atomic<int> gAlive{0};

// Does not implement IXMLDefinable, so creating it from a node must succeed without an Init call
// and leave Name at its starting text.
class TEcho : public TComObject<ITestEcho> {
 public:
  TEcho() { ++gAlive; }
  ~TEcho() override { --gAlive; }
  QString Defined() override { return Name; }

 protected:
  QString Name = QStringLiteral("<not defined>");
};

class TDefinableEcho : public TComObject<ITestEcho, IXMLDefinable> {
 public:
  QString Defined() override { return Name; }
  // The exception is raised inside ComGuard so that it leaves this method as an HRESULT. The name
  // "fail" triggers it, and a test then expects the message text to come back out of the factory's
  // own error.
  HRESULT Init(IUnknown* xmlDef) override {
    return ComGuard([&] {
      const TXmlNode node = DomNodeOf(xmlDef);
      if (node.Attr(QStringLiteral("name")) == QLatin1String("fail"))
        throw EVymError(QStringLiteral("нет данных"));
      Name = node.Attr(QStringLiteral("name"));
    });
  }

 private:
  QString Name;
};

constexpr TGUID kEcho = TGUID::FromString("{1F0C9E71-2B3A-4C5D-8E6F-7A8B9C0D1E2F}");
constexpr TGUID kDefinable = TGUID::FromString("{1F0C9E71-2B3A-4C5D-8E6F-7A8B9C0D1E30}");

// The fixture has the same name as the global function, which is why the tests write
// ::VantrelFactory(); without the colons the name would mean this class.
class VantrelFactory : public testing::Test {
 protected:
  void SetUp() override {
    RegisterInProcessClass(kEcho, QStringLiteral("Test.Echo"),
                           [] { return static_cast<ITestEcho*>(new TEcho); });
    RegisterInProcessClass(kDefinable, QStringLiteral("Test.Definable"),
                           [] { return static_cast<ITestEcho*>(new TDefinableEcho); });
  }
  // Class registrations and named objects outlive a single test, so both are cleared here;
  // otherwise the next test could find objects left by this one.
  void TearDown() override {
    UnregisterInProcessClass(kEcho);
    UnregisterInProcessClass(kDefinable);
    ::VantrelFactory()->ClearObjects();
  }
  // Keeps two failures apart: an object without the interface gives a different text from an
  // object that was never given a definition.
  static QString EchoOf(const TComPtr<IUnknown>& object) {
    auto echo = object.As<ITestEcho>();
    return echo ? echo->Defined() : QStringLiteral("<no interface>");
  }
};

TEST_F(VantrelFactory, CreatesTheNamedClassAndHandsItTheDefinition) {
  IVantrelFactory* factory = ::VantrelFactory();
  TTempFolder folder;
  // The file is frames/search.xml, but the mount below spells it Frames\Search.xml and the class
  // is in lower case. Creation from node b therefore depends on lenient path and class name
  // matching, and on taking the class from the mounted root.
  folder.Write(QStringLiteral("frames/search.xml"),
               "<search-frame class='test.definable' name='смонтирован'/>");
  const TXmlDocument doc = TXmlDocument::Load(
      folder.Write(QStringLiteral("page.xml"),
                   "<page><a class='Test.Definable' name='прямо'/><b><mount src='Frames\\Search.xml'/></b>"
                   "<c class='Test.Echo'/><none/><unknown class='Test.Missing'/><bad class='Test.Definable' "
                   "name='fail'/></page>"));
  const TXmlNode page = doc.DocumentElement();
  EXPECT_EQ(EchoOf(factory->CreateObjectFromXMLNode(page.SelectSingleNode(QStringLiteral("a")))),
            QStringLiteral("прямо"));
  EXPECT_EQ(EchoOf(factory->CreateObjectFromXMLNode(page.SelectSingleNode(QStringLiteral("b")))),
            QStringLiteral("смонтирован"));
  EXPECT_EQ(EchoOf(factory->CreateObjectFromXMLNode(page.SelectSingleNode(QStringLiteral("c")))),
            QStringLiteral("<not defined>"));
  EXPECT_EQ(
      EchoOf(factory->CreateObjectFromXMLText(QStringLiteral("<x class='Test.Definable' name='текст'/>"))),
      QStringLiteral("текст"));
  EXPECT_EQ(EchoOf(factory->CreateObjectByClassName(QStringLiteral("TEST.ECHO"))),
            QStringLiteral("<not defined>"));

  // Returns the error text for one child of the page, or an empty string if creation succeeds. The
  // path "nothing" matches no element, so it hands the factory a null node.
  const auto create = [&](const char* path) {
    return ErrorOf(
        [&] { factory->CreateObjectFromXMLNode(page.SelectSingleNode(QString::fromLatin1(path))); });
  };
  EXPECT_TRUE(create("none").contains(QStringLiteral("class")) &&
              create("none").contains(QStringLiteral("page.xml")))
      << create("none");
  EXPECT_TRUE(create("unknown").contains(QStringLiteral("Test.Missing"))) << create("unknown");
  EXPECT_TRUE(create("bad").contains(QStringLiteral("нет данных"))) << create("bad");
  EXPECT_TRUE(create("nothing").startsWith(QStringLiteral("TVantrelFactory.CreateObjectFromXMLNode: ")));
  EXPECT_THROW(factory->CreateObjectFromXMLText(QStringLiteral("<x class=")), EVymError);
}

TEST_F(VantrelFactory, TheLastRegistrationWinsAndReleasesTheOneBefore) {
  IVantrelFactory* factory = ::VantrelFactory();
  // Counting from a baseline keeps the test independent of objects alive elsewhere. The first
  // object makes it before + 1 and the second before + 2; replacing the registration releases the
  // first, which gives before + 1 again.
  const int before = gAlive;
  factory->RegisterObject(QStringLiteral("actions"),
                          factory->CreateObjectByClassName(QStringLiteral("Test.Echo")));
  TComPtr<IUnknown> second = factory->CreateObjectByClassName(QStringLiteral("Test.Echo"));
  factory->RegisterObject(QStringLiteral("actions"), second);
  EXPECT_EQ(gAlive, before + 1);
  EXPECT_EQ(factory->FindObject(QStringLiteral("actions")).Get(), second.Get());
  // Registered names are case-sensitive, unlike the class names above.
  EXPECT_FALSE(factory->FindObject(QStringLiteral("Actions")));
  // Registering null removes the name. The object itself lives on until second, the last
  // reference, is reset.
  factory->RegisterObject(QStringLiteral("actions"), nullptr);
  EXPECT_FALSE(factory->FindObject(QStringLiteral("actions")));
  second.Reset();
  EXPECT_EQ(gAlive, before);

  // Threads registering and finding at once each see an object of their own name.
  std::vector<std::future<bool>> workers;
  for (int t = 0; t < 8; ++t)
    workers.push_back(std::async(std::launch::async, [factory, t] {
      // Eight threads share three names, so k0 and k1 are each used by three threads and k2 by
      // two, and replacements of one entry really collide.
      const QString name = QStringLiteral("k%1").arg(t % 3);
      for (int i = 0; i < 200; ++i) {
        factory->RegisterObject(name, MakeDomObject(TXmlDocument::WithRoot(name)));
        const TXmlNode found = DomNodeOf(factory->FindObject(name).Get());
        // The object found may be one that another thread has just registered, so its root name is
        // compared and not its identity.
        if (found.IsNull() || found.Name() != name) return false;
      }
      return true;
    }));
  for (auto& worker : workers) EXPECT_TRUE(worker.get());
}

TEST_F(VantrelFactory, FileAliasesComeFromTheDefinition) {
  TTempFolder folder;
  folder.Write(QStringLiteral("Orders/def.zk5.vendor"), "<params/>");
  // The alias path in this file is relative to the folder more, so it must resolve to
  // more/xsl/detail.xsl and not to an xsl folder beside vym.xml.
  folder.Write(QStringLiteral("more/aliases.xml"),
               "<file-aliases><alias name='Detail.xsl' file='xsl\\detail.xsl'/></file-aliases>");
  folder.Write(QStringLiteral("more/xsl/detail.xsl"),
               "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
               "<xsl:template match='/'><detail/></xsl:template></xsl:stylesheet>");
  const TXmlDocument root = TXmlDocument::Load(folder.Write(
      QStringLiteral("vym.xml"),
      "<vym><file-aliases><alias name='Def.zk5.vendor' file='orders\\DEF.zk5.vendor'/></file-aliases>"
      "<other><file-aliases><mount src='more\\aliases.xml'/></file-aliases></other></vym>"));
  // Setting the root has to collect the aliases from the whole tree, including the mounted list
  // nested under the other element.
  SetXMLDefRootNode(root.DocumentElement());
  EXPECT_TRUE(XMLDefRootNode() == root.DocumentElement());

  EXPECT_EQ(FindFileSpecByAlias(QStringLiteral("DEF.ZK5.VENDOR")),
            folder.File(QStringLiteral("Orders/def.zk5.vendor")));
  EXPECT_EQ(FileSpecByAlias(QStringLiteral("detail.xsl")),
            folder.File(QStringLiteral("more/xsl/detail.xsl")));
  // Stylesheets are named by alias as well.
  EXPECT_EQ(TransformWithHelper(root.DocumentElement(), QStringLiteral("Detail.xsl")).Xml(),
            QStringLiteral("<detail/>"));
  EXPECT_FALSE(FindFileSpecByAlias(QStringLiteral("PhotoNote.html")).has_value());
  EXPECT_TRUE(ErrorOf([] {
                FileSpecByAlias(QStringLiteral("PhotoNote.html"));
              }).contains(QStringLiteral("PhotoNote.html")));
  EXPECT_THROW(::VantrelFactory()->RegisterFileAliases(
                   TXmlDocument::Parse(QStringLiteral("<file-aliases><alias name='x'/></file-aliases>"))
                       .DocumentElement()),
               EVymError);
}

TEST_F(VantrelFactory, TheDeveloperFlagIsTheHosts) {
  EXPECT_FALSE(::VantrelFactory()->DeveloperMode());
  ::VantrelFactory()->SetDeveloperMode(true);
  EXPECT_TRUE(::VantrelFactory()->DeveloperMode());
  ::VantrelFactory()->SetDeveloperMode(false);
  EXPECT_EQ(::VantrelFactory()->QueryInterface(IVantrelFactory::IID, nullptr), E_POINTER);
}

}  // namespace
