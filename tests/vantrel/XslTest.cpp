/*
 * Tests XSL transformations from stylesheet files and strings, including what a stylesheet is not
 * allowed to do. Most inputs are built by a small wrapper that adds the stylesheet element and its
 * namespaces. Beyond plain results, the tests check error texts, refused file writes and network
 * access, external entities, the reuse of compiled files, and one processor shared between
 * threads.
 */
#include "TestSupport.h"
#include "VantrelTestUtil.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelXml.h"
#include "vantrel/UVantrelXsl.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

#include <future>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The extra text comes before the body because XSLT requires imports to be the first children of
// the stylesheet element. Declaring exsl as an extension prefix makes exsl:document an
// instruction; without that it would be copied out as an ordinary element.
QByteArray Stylesheet(const QByteArray& body, const QByteArray& extra = QByteArray()) {
  return "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
         " xmlns:exsl='http://exslt.org/common' xmlns:str='http://exslt.org/strings'"
         " extension-element-prefixes='exsl' exclude-result-prefixes='str'>" +
         extra + body + "</xsl:stylesheet>";
}

TEST(Xsl, TransformsACopyOfTheNodeOnly) {
  TTempFolder folder;
  const QString xsl = folder.Write(
      QStringLiteral("Count.xsl"),
      Stylesheet("<xsl:template match='/'><r n='{count(//x)}' first='{name(/*)}'>"
                 "<xsl:for-each select='str:tokenize(/*/@list, \",\")'><t><xsl:value-of select='.'/></t>"
                 "</xsl:for-each></r></xsl:template>"));
  const TXmlDocument doc =
      TXmlDocument::Load(folder.Write(QStringLiteral("def.xml"), "<d><x/><p list='а,б'><x/></p><x/></d>"));
  const TXmlNode p = doc.DocumentElement().SelectSingleNode(QStringLiteral("p"));
  // A bare name resolves against the node's folder, in any letter case.
  const TXmlDocument result = TransformWithHelper(p, QStringLiteral("count.xsl"));
  // The transform sees a copy in which p is the root, so //x finds only the one x inside p.
  // Passing the document node instead gives all three.
  EXPECT_EQ(result.Xml(), QStringLiteral("<r n=\"1\" first=\"p\"><t>а</t><t>б</t></r>"));
  EXPECT_EQ(TransformWithHelper(doc.AsNode(), xsl).DocumentElement().Attr(QStringLiteral("n")),
            QStringLiteral("3"));
  EXPECT_EQ(doc.DocumentElement().SelectNodes(QStringLiteral("//x")).size(), 3u);  // the input stays
}

TEST(Xsl, LocalImportsAndDocumentsWork) {
  TTempFolder folder;
  // The document("data.xml") call is relative to the stylesheet that contains it, so data.xml has
  // to lie in lib beside common.xsl and not beside main.xsl.
  folder.Write(
      QStringLiteral("lib/common.xsl"),
      Stylesheet("<xsl:template name='caption'>Заказ: <xsl:value-of select='document(\"data.xml\")/d/@v'/>"
                 "</xsl:template>"));
  folder.Write(QStringLiteral("lib/data.xml"), "<d v='квартиры'/>");
  const QString main = folder.Write(
      QStringLiteral("main.xsl"),
      Stylesheet("<xsl:output method='text'/><xsl:template match='/'><xsl:call-template name='caption'/>"
                 "<xsl:text> </xsl:text><xsl:value-of select='/params/@n'/></xsl:template>",
                 "<xsl:import href='lib/common.xsl'/>"));
  const TXmlDocument params = TXmlDocument::Parse(QStringLiteral("<params n='2'/>"));
  // A stylesheet given as a string has no location, so the second argument supplies the path
  // against which its import of lib/common.xsl is resolved.
  const TXslProcessorPtr processor = CreateXSLProcessorFromXMLStr(FileToStr(main), main);
  EXPECT_EQ(TransformWithHelperToStreamImpl(processor, params.DocumentElement()),
            QStringLiteral("Заказ: квартиры 2"));
  EXPECT_EQ(XslProcessorForFile(main)->TransformToText(params.DocumentElement()),
            QStringLiteral("Заказ: квартиры 2"));
}

TEST(Xsl, MalformedStylesheetsNameTheFileAndLine) {
  TTempFolder folder;
  const QString broken =
      folder.Write(QStringLiteral("Broken.xsl"),
                   "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
                   "<xsl:template match='/'>\n<r>\n</xsl:template>\n</xsl:stylesheet>");
  const QString badXPath =
      folder.Write(QStringLiteral("BadXPath.xsl"),
                   "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
                   "<xsl:template match='/'>\n\n<xsl:value-of select='//['/>\n"
                   "</xsl:template>\n</xsl:stylesheet>");
  const TXmlNode node = TXmlDocument::Parse(QStringLiteral("<a/>")).DocumentElement();
  const QString parse = ErrorOf([&] { TransformWithHelper(node, broken); });
  EXPECT_TRUE(parse.contains(QStringLiteral("Broken.xsl")) && parse.contains(QStringLiteral(":4:")))
      << parse.toStdString();
  const QString compile = ErrorOf([&] { XslProcessorForFile(badXPath); });
  EXPECT_TRUE(compile.contains(QStringLiteral("BadXPath.xsl")) && compile.contains(QStringLiteral("line 4")))
      << compile.toStdString();
  // Well-formed XML whose root is not a stylesheet must be rejected as well.
  EXPECT_TRUE(ErrorOf([&] {
                CreateXSLProcessorFromXMLStr(QStringLiteral("<notxsl/>"));
              }).contains(QStringLiteral("XSL")));
  EXPECT_TRUE(ErrorOf([&] {
                TransformWithHelper(node, folder.File(QStringLiteral("none.xsl")));
              }).contains(QStringLiteral("none.xsl")));
  // A stylesheet that stops itself fails, with its message.
  const QString stopped = ErrorOf([&] {
    TransformWithHelperXML(
        node, QString::fromUtf8(
                  Stylesheet("<xsl:template match='/'><xsl:message terminate='yes'>нет цены</xsl:message>"
                             "</xsl:template>")));
  });
  EXPECT_TRUE(stopped.contains(QStringLiteral("нет цены"))) << stopped.toStdString();
}

TEST(Xsl, WritingFilesAndTheNetworkAreRefused) {
  TTempFolder folder;
  const TXmlNode node = TXmlDocument::Parse(QStringLiteral("<a/>")).DocumentElement();
  // Listens on a port chosen by the system and never accepts, so any connection attempt stays
  // pending and can be detected after the loop.
  QTcpServer server;  // the refused fetch would come here
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  const QByteArray url = "http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/x.xml";
  // The folder out does not exist yet, which lets the loop also notice a refused write that still
  // created the folder.
  const QString written = folder.File(QStringLiteral("out/written.xml"));
  struct Case {
    const char* what;
    QByteArray body;
    QByteArray imports;
  };
  const std::vector<Case> cases = {
      {"exsl:document",
       "<xsl:template match='/'><exsl:document href='" + QFile::encodeName(written) +
           "'><x/></exsl:document><r/></xsl:template>",
       {}},
      {"xsl:document 1.1",
       "<xsl:template match='/'><xsl:document href='" + QFile::encodeName(written) +
           "'><x/></xsl:document><r/></xsl:template>",
       {}},
      {"document() over http",
       "<xsl:template match='/'><r><xsl:copy-of select=\"document('" + url + "')\"/></r></xsl:template>",
       {}},
      {"import over http", "<xsl:template match='/'><r/></xsl:template>", "<xsl:import href='" + url + "'/>"},
  };
  // Each case must end in an error; skipping the forbidden instruction and returning the rest of
  // the result would not be enough.
  for (const Case& c : cases) {
    const QString error =
        ErrorOf([&] { TransformWithHelperXML(node, QString::fromUtf8(Stylesheet(c.body, c.imports))); });
    EXPECT_FALSE(error.isEmpty()) << c.what;
    EXPECT_FALSE(QFileInfo::exists(written)) << c.what;
    EXPECT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("out")))) << c.what;
  }
  // One wait after the loop covers all the cases, because an earlier connection would still be in
  // the queue. It returns false once 100 milliseconds have passed without one.
  EXPECT_FALSE(server.waitForNewConnection(100));
}

TEST(Xsl, ExternalEntitiesAreNotLoaded) {
  TTempFolder folder;
  folder.Write(QStringLiteral("secret.txt"), "SECRET");
  folder.Write(QStringLiteral("order.zk5"),
               "<!DOCTYPE p [<!ENTITY s SYSTEM 'secret.txt'>]><p>\n  <v>&s;</v>\n  <w>1</w>\n</p>");
  // The external entity is declared both in the stylesheet and in the document it reads, since the
  // two are loaded separately and either could bring the file's text into the result.
  const QString xsl = folder.Write(
      QStringLiteral("read.xsl"),
      "<!DOCTYPE xsl:stylesheet [<!ENTITY nbsp '&#160;'><!ENTITY s SYSTEM 'secret.txt'>]>" +
          Stylesheet("<xsl:strip-space elements='*'/><xsl:template match='/'><r>&nbsp;"
                     "<xsl:value-of select='count(document(\"order.zk5\")/p/node())'/>|"
                     "<xsl:copy-of select='document(\"order.zk5\")//v'/>|&s;</r></xsl:template>"));
  const TXmlNode node = TXmlDocument::Parse(QStringLiteral("<a/>")).DocumentElement();
  QString result;
  try {
    result = TransformWithHelper(node, xsl).Xml();
  } catch (const EVymError& e) {
    result = e.text();  // refusing is as good, as long as nothing was read
  }
  EXPECT_FALSE(result.contains(QStringLiteral("SECRET"))) << result;
  // Internal entities still work, and a document read by the stylesheet loses its blank text.
  folder.Write(QStringLiteral("clean.zk5"),
               "<!DOCTYPE p [<!ENTITY one '1'>]><p>\n  <v>&one;</v>\n  <w/>\n</p>");
  const QString clean =
      folder.Write(QStringLiteral("clean.xsl"),
                   "<!DOCTYPE xsl:stylesheet [<!ENTITY nbsp '&#160;'>]>" +
                       Stylesheet("<xsl:strip-space elements='*'/><xsl:template match='/'><r>&nbsp;"
                                  "<xsl:value-of select='count(document(\"clean.zk5\")/p/node())'/>"
                                  "<xsl:value-of select='document(\"clean.zk5\")/p/v'/></r></xsl:template>"));
  EXPECT_EQ(TransformWithHelper(node, clean).Xml(), QString::fromUtf8("<r>\u00a021</r>"));
}

TEST(Xsl, ACompiledFileIsCompiledAgainWhenItChanges) {
  TTempFolder folder;
  const QString file =
      folder.Write(QStringLiteral("v.xsl"), Stylesheet("<xsl:template match='/'><v1/></xsl:template>"));
  const TXmlNode node = TXmlDocument::Parse(QStringLiteral("<a/>")).DocumentElement();
  const TXslProcessorPtr first = XslProcessorForFile(file);
  // Getting the same pointer back shows that an unchanged file is not compiled twice.
  EXPECT_EQ(XslProcessorForFile(file), first);
  BytesToFile(Stylesheet("<xsl:template match='/'><version2/></xsl:template>"), file);
  // Moves the file time clearly forward, because two writes in quick succession may otherwise
  // carry the same time stamp.
  QFile(file).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
  EXPECT_EQ(TransformWithHelper(node, file).Xml(), QStringLiteral("<version2/>"));
  EXPECT_EQ(first->Transform(node).Xml(), QStringLiteral("<v1/>"));  // a held processor stays usable
}

TEST(Xsl, OneProcessorServesSeveralThreads) {
  // The key makes the processor build an index for each input, so any state shared between running
  // transforms would show up as a wrong count.
  const TXslProcessorPtr processor = CreateXSLProcessorFromXMLStr(
      QString::fromUtf8(Stylesheet("<xsl:key name='k' match='i' use='@g'/><xsl:template match='/'>"
                                   "<r><xsl:value-of select='count(key(\"k\", \"a\"))'/>:<xsl:value-of "
                                   "select='sum(//i)'/></r></xsl:template>")));
  std::vector<std::future<bool>> workers;
  for (int t = 0; t < 8; ++t)
    workers.push_back(std::async(std::launch::async, [processor, t] {
      QString xml = QStringLiteral("<l>");
      // Thread t writes the values 0 to t in group a and a 1 in group b for each of them. For t =
      // 2 that is three items in group a and a sum of 0 + 1 + 2 + 3 = 6, so the expected text is
      // "3:6".
      for (int i = 0; i <= t; ++i) xml += QStringLiteral("<i g='a'>%1</i><i g='b'>1</i>").arg(i);
      const TXmlDocument doc = TXmlDocument::Parse(xml + QStringLiteral("</l>"));
      const QString expected = QStringLiteral("%1:%2").arg(t + 1).arg(t * (t + 1) / 2 + t + 1);
      // The repeated rounds keep the threads overlapping on the shared processor, while each
      // thread works on a document of its own.
      for (int round = 0; round < 50; ++round)
        if (processor->Transform(doc.DocumentElement()).DocumentElement().Text() != expected) return false;
      return true;
    }));
  for (auto& worker : workers) EXPECT_TRUE(worker.get());
}

}  // namespace
