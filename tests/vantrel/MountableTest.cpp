/*
 * Checks XML definitions in which a mount element stands for the root of another file. Nodes can
 * be asked for one at a time, following mounts on the way, or a tree can be expanded in place;
 * either way, file names inside a mounted part resolve against the folder of the file they were
 * written in. The tests write small files into a temporary folder, load the outer one and follow
 * its mounts from there. Errors must name the files and node paths involved.
 */
#include "TestSupport.h"
#include "VantrelTestUtil.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"

#include <gtest/gtest.h>

namespace {

// root.xml mounts Pages\Setup.XML (named in another case, with "\"), which mounts its views beside it.
struct TMountedDefinition {
  // Declared before Root and so destroyed after it. The folder has to stay, because mounted files
  // are read when they are asked for, not when root.xml is loaded.
  TTempFolder Folder;
  TXmlDocument Root;
  TMountedDefinition() {
    Folder.Write(QStringLiteral("pages/setup.xml"),
                 "<setup><grid-height>120</grid-height><html-file>help\\index.html</html-file>"
                 "<views><mount src='Views.xml'/></views></setup>");
    Folder.Write(QStringLiteral("pages/Views.xml"), "<views><view name='a'/><view name='b'/></views>");
    // Write returns the full path of the new file. Load needs that path, as it gives the document
    // a folder for its relative names.
    Root = TXmlDocument::Load(Folder.Write(
        QStringLiteral("root.xml"),
        "<vym><page><setup><mount src='Pages\\Setup.XML'/></setup><icon>img\\p.png</icon></page></vym>"));
  }
  TXmlNode Page() const { return Root.DocumentElement().SelectSingleNode(QStringLiteral("page")); }
};

TEST(Mountable, MountedNodeStandsForItsFileAndResolvesNamesThere) {
  TMountedDefinition def;
  // The result is the root element of pages/setup.xml, so its children can be read with no sign of
  // the mount.
  const TXmlNode setup = MountableNodeOrDie(def.Page(), QStringLiteral("setup"));
  EXPECT_EQ(NodeAsInt(setup, QStringLiteral("grid-height")), 120);
  // "help\index.html" was written in pages/setup.xml, so it becomes pages/help/index.html. The
  // icon below stands in root.xml itself and resolves without "pages".
  EXPECT_EQ(GetNodeAsFileName(setup, QStringLiteral("html-file")),
            def.Folder.File(QStringLiteral("pages/help/index.html")));
  EXPECT_EQ(GetNodeAsFileName(def.Page(), QStringLiteral("icon")),
            def.Folder.File(QStringLiteral("img/p.png")));
  // The fallback comes back as given, with no folder put before it.
  EXPECT_EQ(GetNodeAsFileName(def.Page(), QStringLiteral("none"), QStringLiteral("d")), QStringLiteral("d"));
  // Not expanded: the inner mount stays until asked for.
  EXPECT_EQ(MountableNodeOrDie(setup, QStringLiteral("views")).ChildElements().size(), 2u);
  // NodeOrDie does not follow mounts: it sees the single mount element where the line above saw
  // the two views.
  EXPECT_EQ(NodeOrDie(setup, QStringLiteral("views")).ChildElements().size(), 1u);
  // A node without a mount is itself.
  EXPECT_TRUE(MountableNodeOrDie(def.Page(), QStringLiteral("icon")) ==
              def.Page().SelectSingleNode(QStringLiteral("icon")));
}

TEST(Mountable, ExpandingReplacesEveryMountRecursively) {
  TMountedDefinition def;
  ExpandMountableNodes(def.Root.AsNode());
  // Covers the mount inside the mounted setup too, so expansion has gone on into what it brought
  // in.
  EXPECT_EQ(def.Root.DocumentElement().SelectNodes(QStringLiteral("//mount")).size(), 0u);
  // An ordinary path now runs through both files, with no mount-aware call on the way.
  EXPECT_EQ(NodeListOrDie(def.Page(), QStringLiteral("setup/views/view")).size(), 2u);
  // Each copy keeps the folder of its own file.
  EXPECT_EQ(GetNodeAsFileName(def.Page(), QStringLiteral("setup/html-file")),
            def.Folder.File(QStringLiteral("pages/help/index.html")));
  EXPECT_EQ(GetNodeBasePath(def.Page().SelectSingleNode(QStringLiteral("setup/views/view"))),
            def.Folder.File(QStringLiteral("pages/")));
  // A copy taken elsewhere as text carries its base.
  const TXmlNode copy = NodeWithBasePath(def.Page().SelectSingleNode(QStringLiteral("setup")));
  // Parsed from text, the copy has no file of its own, so the name below can resolve only because
  // the base path was written into the XML.
  const TXmlNode reparsed = TXmlDocument::Parse(copy.Xml()).DocumentElement();
  EXPECT_EQ(GetNodeAsFileName(reparsed, QStringLiteral("html-file")),
            def.Folder.File(QStringLiteral("pages/help/index.html")));
}

TEST(Mountable, ExpandingAMountingRootReplacesTheDocumentElement) {
  TTempFolder folder;
  folder.Write(QStringLiteral("inner.xml"), "<inner><x>1</x></inner>");
  const TXmlDocument doc = TXmlDocument::Load(
      folder.Write(QStringLiteral("outer.xml"), "<outer><mount src='inner.xml'/></outer>"));
  // Here the mount sits directly under the root, so the document element itself is replaced. Go on
  // with the returned node, not the one passed in.
  const TXmlNode expanded = ExpandMountableNodes(doc.DocumentElement());
  EXPECT_TRUE(expanded == doc.DocumentElement());
  EXPECT_EQ(doc.Xml(), QStringLiteral("<inner><x>1</x></inner>"));
}

TEST(Mountable, CyclesAndMissingFilesNameTheFilesAndThePath) {
  TTempFolder folder;
  folder.Write(QStringLiteral("a.xml"), "<a><part><mount src='b.xml'/></part></a>");
  // Names a.xml in capitals. The cycle is found only if both spellings count as one file.
  folder.Write(QStringLiteral("b.xml"), "<b><back><mount src='A.xml'/></back></b>");
  folder.Write(QStringLiteral("self.xml"), "<s><mount src='self.xml'/></s>");
  folder.Write(QStringLiteral("gap.xml"), "<g><x><mount src='sub\\none.xml'/></x></g>");
  folder.Write(QStringLiteral("broken.xml"), "<g><x><mount src='bad.xml'/></x></g>");
  folder.Write(QStringLiteral("bad.xml"), "<bad>\n<open>\n</bad>");
  folder.Write(QStringLiteral("nosrc.xml"), "<g><x><mount/></x></g>");

  // Loads the file, expands it and returns the text of the error.
  const auto expand = [&](const char* file) {
    return ErrorOf(
        [&] { ExpandMountableNodes(TXmlDocument::Load(folder.File(QString::fromLatin1(file))).AsNode()); });
  };
  const QString cycle = expand("a.xml");
  // The message shows the chain of files and the node whose mount closes the circle: a.xml, then
  // b.xml, at /b/back.
  EXPECT_TRUE(cycle.contains(QStringLiteral("a.xml -> ")) && cycle.contains(QStringLiteral("b.xml -> ")) &&
              cycle.contains(QStringLiteral("/b/back")))
      << cycle.toStdString();
  EXPECT_TRUE(expand("self.xml").contains(QStringLiteral("self.xml")));
  // Asking for one node follows mounts of mounts with the same check.
  folder.Write(QStringLiteral("c.xml"), "<c><mount src='d.xml'/></c>");
  folder.Write(QStringLiteral("d.xml"), "<d><mount src='c.xml'/></d>");
  // x.xml is outside the cycle: it leads to c.xml, which mounts d.xml, which mounts c.xml again.
  const TXmlDocument x =
      TXmlDocument::Load(folder.Write(QStringLiteral("x.xml"), "<x><p><mount src='c.xml'/></p></x>"));
  const QString chain = ErrorOf([&] { MountableNodeOrDie(x.DocumentElement(), QStringLiteral("p")); });
  EXPECT_TRUE(chain.contains(QStringLiteral("c.xml -> ")) && chain.contains(QStringLiteral("d.xml -> ")))
      << chain.toStdString();
  // Loads without complaint although a.xml is part of a cycle, since loading does not follow
  // mounts.
  const TXmlDocument a = TXmlDocument::Load(folder.File(QStringLiteral("a.xml")));

  const QString gap = expand("gap.xml");
  // The reader needs three things here: the file that was not found, the node that asked for it,
  // and the file that node is in.
  EXPECT_TRUE(gap.contains(QStringLiteral("none.xml")) && gap.contains(QStringLiteral("/g/x")) &&
              gap.contains(QStringLiteral("gap.xml")))
      << gap.toStdString();
  const QString broken = expand("broken.xml");
  EXPECT_TRUE(broken.contains(QStringLiteral("bad.xml")) && broken.contains(QStringLiteral("строка 3")))
      << broken.toStdString();
  EXPECT_TRUE(expand("nosrc.xml").contains(QStringLiteral("src")));
  // A node that does not exist is an error as well, and it names the document searched.
  EXPECT_TRUE(ErrorOf([&] {
                MountableNodeOrDie(a.DocumentElement(), QStringLiteral("nothing"));
              }).contains(QStringLiteral("a.xml")));
}

TEST(Mountable, MountedFilesDoNotLoadExternalEntities) {
  TTempFolder folder;
  folder.Write(QStringLiteral("secret.txt"), "SECRET");
  // The entity names a file that really exists beside this one, so its text would show up if
  // external entities were loaded.
  folder.Write(QStringLiteral("evil.xml"),
               "<?xml version='1.0'?><!DOCTYPE e [<!ENTITY s SYSTEM 'secret.txt'>]><e><v>&s;</v></e>");
  const TXmlDocument doc =
      TXmlDocument::Load(folder.Write(QStringLiteral("d.xml"), "<d><e><mount src='evil.xml'/></e></d>"));
  // Stays empty if the file is refused. The test passes both then and when the file loads with the
  // entity left out.
  QString value;
  try {
    value = NodeAsStr(ExpandMountableNodes(doc.AsNode()), QStringLiteral("//v"));
  } catch (const EVymError&) {
    // refusing the file is as good
  }
  EXPECT_FALSE(value.contains(QStringLiteral("SECRET")));
}

TEST(Mountable, FileMountableNodeReadsTheNamedFile) {
  TTempFolder folder;
  folder.Write(QStringLiteral("xsl/Par2Dep.xsl"), "<stylesheet/>");
  const TXmlDocument doc = TXmlDocument::Load(folder.Write(
      QStringLiteral("page.xml"), "<p><xsl-alias><Par2Dep>XSL\\par2dep.xsl</Par2Dep></xsl-alias></p>"));
  // The text of the node is itself the file name, with no mount element. "XSL\par2dep.xsl" differs
  // from the file on disk in case and slash but must still find it, and the result is that file's
  // root element.
  EXPECT_EQ(FileMountableNodeOrDie(doc.DocumentElement(), QStringLiteral("//xsl-alias/Par2Dep")).Name(),
            QStringLiteral("stylesheet"));
  // The alias is absent from the page, so there is no file name to follow and the call throws.
  EXPECT_THROW(FileMountableNodeOrDie(doc.DocumentElement(), QStringLiteral("//xsl-alias/Dep2Par")),
               EVymError);
}

}  // namespace
