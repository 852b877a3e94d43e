/*
 * Pins down what callers of the XML classes rely on when they load, change, search and save
 * documents. Most tests parse a small text or a file in a temporary folder, change or query its
 * nodes, and compare the resulting text or XML. Failures are expected as EVymError, never as an
 * empty result.
 */
#include "TestSupport.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "xml/UXmlDom.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlDom, MalformedTextNamesTheFileAndLine) {
  TTempFolder folder;
  // The parser meets the mismatch at </a>, while <b> is still open. That is the third line,
  // counted from 1, hence "строка 3" below.
  const QString file = folder.Write(QStringLiteral("bad.xml"), "<a>\n<b>\n</a>");
  try {
    TXmlDocument::Load(file);
    FAIL();
  } catch (const EVymError& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("bad.xml"))) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains(QStringLiteral("строка 3"))) << e.text().toStdString();
  }
}

TEST(XmlDom, NoExternalEntities) {
  TTempFolder folder;
  // The entity names a file that exists beside the document, so a parser that follows it would
  // find the text.
  folder.Write(QStringLiteral("secret.txt"), "SECRET");
  const QString file =
      folder.Write(QStringLiteral("xxe.xml"),
                   "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e SYSTEM \"secret.txt\">]><a>&e;</a>");
  try {
    const TXmlDocument doc = TXmlDocument::Load(file);
    EXPECT_FALSE(doc.DocumentElement().Text().contains(QStringLiteral("SECRET")));
  } catch (const EVymError&) {
    // refusing the document is as good
  }
}

TEST(XmlDom, WindowsCyrillicFileAndRawText) {
  TTempFolder folder;
  // In windows-1251 the bytes CA E2 are the two letters "Кв".
  const QByteArray cp1251 = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a v=\"\xCA\xE2\"/>";
  const TXmlDocument doc = TXmlDocument::Load(folder.Write(QStringLiteral("a.xml"), cp1251));
  EXPECT_EQ(doc.DocumentElement().Attr(QStringLiteral("v")), QStringLiteral("Кв"));
  TXmlNode b = doc.DocumentElement().AppendElement(QStringLiteral("b"));
  // The text is taken literally, not as markup: "&amp;" stays five characters and <b> makes no
  // element. Saving has to escape both, or the reloaded text would differ.
  b.SetText(QStringLiteral("a &amp; <b>"));
  EXPECT_EQ(b.Text(), QStringLiteral("a &amp; <b>"));
  doc.Save(folder.File(QStringLiteral("b.xml")));
  // Saving keeps the encoding the document declares; in UTF-8 the same letters would be D0 9A D0
  // B2.
  EXPECT_TRUE(FileToBytes(folder.File(QStringLiteral("b.xml"))).contains("\xCA\xE2"));
  EXPECT_EQ(TXmlDocument::Load(folder.File(QStringLiteral("b.xml")))
                .DocumentElement()
                .SelectSingleNode(QStringLiteral("b"))
                .Text(),
            QStringLiteral("a &amp; <b>"));
}

TEST(XmlDom, NodesMoveWithinAndCopyAcrossDocuments) {
  TXmlDocument a = TXmlDocument::Parse(QStringLiteral("<a><x id='1'/><y/></a>"));
  TXmlDocument b = TXmlDocument::Parse(QStringLiteral("<b/>"));
  TXmlNode x = a.DocumentElement().SelectSingleNode(QStringLiteral("x"));
  // After the copy x still refers to the node in the first document, so the next line moves the
  // original and leaves the copy alone.
  b.DocumentElement().AppendChild(x);                                        // copied
  a.DocumentElement().SelectSingleNode(QStringLiteral("y")).AppendChild(x);  // moved
  EXPECT_EQ(a.Xml(), QStringLiteral("<a><y><x id=\"1\"/></y></a>"));
  EXPECT_EQ(b.Xml(), QStringLiteral("<b><x id=\"1\"/></b>"));
  // A removed node stays usable until its document goes.
  TXmlNode y = a.DocumentElement().SelectSingleNode(QStringLiteral("y"));
  y.Remove();
  EXPECT_EQ(y.Xml(), QStringLiteral("<y><x id=\"1\"/></y>"));
  EXPECT_EQ(a.Xml(), QStringLiteral("<a/>"));
  // "//x" from a copy searches only the copy.
  TXmlDocument c = TXmlDocument::Parse(QStringLiteral("<r><p><x/></p><q/></r>"));
  // The only x lies under p, outside the copied q. A search that still reached the source document
  // would find 1 node, not 0.
  EXPECT_EQ(c.DocumentElement()
                .SelectSingleNode(QStringLiteral("q"))
                .ToDocument()
                .AsNode()
                .SelectNodes(QStringLiteral("//x"))
                .size(),
            0u);
}

TEST(XmlDom, BadXPathIsAnError) {
  const TXmlDocument doc = TXmlDocument::Parse(QStringLiteral("<a/>"));
  // The predicate is never closed. An empty list here would look to a caller like a search without
  // matches.
  EXPECT_THROW(doc.DocumentElement().SelectNodes(QStringLiteral("//[")), EVymError);
}
}  // namespace
