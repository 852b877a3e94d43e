/*
 * Covers the XML helpers that read values by path, with a default or with an error, and those that
 * write values and copy nodes. Documents are mostly parsed from short strings; real files appear
 * where an error has to name its file or where a value refers to an ini file. The write tests
 * compare the whole serialized document, so a node made in the wrong place shows up too.
 */
#include "TestSupport.h"
#include "VantrelTestUtil.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelXml.h"

#include <gtest/gtest.h>

namespace {

// Holds the awkward spellings on purpose: blanks around a number, digits followed by a letter, a
// decimal comma, and truth words in mixed case.
const char* kDefinition =
    "<def><n>42</n><neg> -7 </neg><bad>4x</bad><empty/><f>3,5</f><g>2.25</g>"
    "<on>YES</on><one>1</one><t>True</t><off>no</off><s v='attr'>text</s></def>";

TEST(VantrelXml, ReadersGiveTheValueOrTheDefault) {
  const TXmlNode def = TXmlDocument::Parse(QString::fromUtf8(kDefinition)).DocumentElement();
  EXPECT_EQ(NodeAsStr(def, QStringLiteral("s")), QStringLiteral("text"));
  EXPECT_EQ(NodeAsStr(def, QStringLiteral("s/@v")), QStringLiteral("attr"));
  EXPECT_EQ(NodeAsStr(def, QStringLiteral("empty"), QStringLiteral("d")), QString());  // present but empty
  EXPECT_EQ(NodeAsStr(def, QStringLiteral("none"), QStringLiteral("d")), QStringLiteral("d"));
  EXPECT_EQ(NodeAsStr(TXmlNode(), QStringLiteral("s"), QStringLiteral("d")), QStringLiteral("d"));

  struct IntCase {
    const char* path;
    int expected;
  };
  // For numbers an empty element and unreadable text both give the default, while an empty element
  // read as a string above stays empty. Blanks around the digits are ignored, so " -7 " reads as
  // -7.
  for (const IntCase& c : {IntCase{"n", 42}, {"neg", -7}, {"bad", 5}, {"empty", 5}, {"none", 5}})
    EXPECT_EQ(NodeAsInt(def, QString::fromLatin1(c.path), 5), c.expected) << c.path;

  // Both the decimal comma and the decimal point are accepted, whichever of them the definition
  // uses.
  EXPECT_DOUBLE_EQ(NodeAsFloat(def, QStringLiteral("f")), 3.5);
  EXPECT_DOUBLE_EQ(NodeAsFloat(def, QStringLiteral("g")), 2.25);
  EXPECT_DOUBLE_EQ(NodeAsFloat(def, QStringLiteral("bad"), 1.5), 1.5);

  struct BoolCase {
    const char* path;
    bool def;
    bool expected;
  };
  // The default applies only to an empty or absent value. The element n holds 42, which is not a
  // true word, and so reads as false although its default is true.
  for (const BoolCase& c : {BoolCase{"on", false, true},
                            {"one", false, true},
                            {"t", false, true},
                            {"off", true, false},
                            {"n", true, false},
                            {"empty", true, true},
                            {"none", true, true}})
    EXPECT_EQ(NodeAsBoolean(def, QString::fromLatin1(c.path), c.def), c.expected) << c.path;
}

TEST(VantrelXml, IniReferencesStandForTheirKey) {
  // The references below are resolved from the program's folder, since a document parsed from a
  // string has no folder of its own. The comma in Name checks that the value is not cut or split
  // there.
  StrToFile(QStringLiteral("[Server]\nHost=127.0.0.1\nPort=8080\nName=Сервер, основной\n"),
            ExePath() + QStringLiteral("conf/Vym.ini"));
  // The references mix slashes, letter case and surrounding blanks, and each of the first three
  // must still reach the same file.
  const TXmlNode def =
      TXmlDocument::Parse(QStringLiteral("<d><host>${conf\\Vym.ini:Server/Host}</host>"
                                         "<port> ${conf/vym.ini:Server/Port} </port>"
                                         "<name>${conf/Vym.ini:Server/Name}</name>"
                                         "<gone>${conf/Vym.ini:Server/None}</gone>"
                                         "<nofile>${conf/Other.ini:Server/Host}</nofile></d>"))
          .DocumentElement();
  EXPECT_EQ(NodeAsStr(def, QStringLiteral("host")), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(NodeAsInt(def, QStringLiteral("port")), 8080);
  EXPECT_EQ(NodeAsStr(def, QStringLiteral("name")), QStringLiteral("Сервер, основной"));
  // An absent key and an absent ini file both count as an absent value: the plain reader falls
  // back to the default and the strict one raises.
  EXPECT_EQ(NodeAsStr(def, QStringLiteral("gone"), QStringLiteral("d")), QStringLiteral("d"));
  EXPECT_EQ(NodeAsStr(def, QStringLiteral("nofile"), QStringLiteral("d")), QStringLiteral("d"));
  EXPECT_NE(ErrorOf([&] { NodeAsStrOrDie(def, QStringLiteral("gone")); }), QString());
}

TEST(VantrelXml, OrDieReadersNameThePathAndTheFile) {
  TTempFolder folder;
  const TXmlDocument doc = TXmlDocument::Load(
      folder.Write(QStringLiteral("page.xml"), "<page><setup><n>x</n><k>12</k></setup><v/><v/></page>"));
  const TXmlNode setup = doc.DocumentElement().SelectSingleNode(QStringLiteral("setup"));
  EXPECT_EQ(NodeAsIntOrDie(setup, QStringLiteral("k")), 12);
  EXPECT_EQ(NodeListOrDie(doc.DocumentElement(), QStringLiteral("v")).size(), 2u);

  // The error must carry three things: the path asked for, the position of the node it was asked
  // from, and the file the document came from.
  const QString missing = ErrorOf([&] { NodeOrDie(setup, QStringLiteral("grid/@height")); });
  EXPECT_TRUE(missing.contains(QStringLiteral("grid/@height"))) << missing.toStdString();
  EXPECT_TRUE(missing.contains(QStringLiteral("/page/setup"))) << missing.toStdString();
  EXPECT_TRUE(missing.contains(QStringLiteral("page.xml"))) << missing.toStdString();

  for (const auto& f : std::vector<std::function<void()>>{
           [&] { NodeAsStrOrDie(setup, QStringLiteral("none")); },
           [&] { NodeListOrDie(setup, QStringLiteral("none")); },
           [&] { NodeAsIntOrDie(setup, QStringLiteral("none")); },
       })
    EXPECT_TRUE(ErrorOf(f).contains(QStringLiteral("\"none\"")));
  const QString notNumber = ErrorOf([&] { NodeAsIntOrDie(setup, QStringLiteral("n")); });
  EXPECT_TRUE(notNumber.contains(QStringLiteral("\"x\"")) && notNumber.contains(QStringLiteral("page.xml")))
      << notNumber.toStdString();

  EXPECT_TRUE(XPathExists(setup, QStringLiteral("n")));
  // The v elements are children of page, so a relative path from setup does not reach them, while
  // the absolute /page/v finds both. With no match GetNodeList gives an empty optional and not an
  // empty list.
  EXPECT_FALSE(XPathExists(setup, QStringLiteral("v")));
  EXPECT_FALSE(GetNodeList(setup, QStringLiteral("v")).has_value());
  EXPECT_EQ(GetNodeList(setup, QStringLiteral("/page/v"))->size(), 2u);
  // A malformed expression raises, so that it cannot be mistaken for a path that merely matches
  // nothing.
  EXPECT_THROW(XPathExists(setup, QStringLiteral("//[")), EVymError);
}

// Missing steps are created only where the path says plainly what to make. The refused paths have
// a position predicate, a second root element, a child below an attribute, and an expression that
// yields a number and not a node.
TEST(VantrelXml, SetNodeValueMakesSimpleMissingPaths) {
  const TXmlDocument doc = TXmlDocument::Parse(QStringLiteral("<d><p><x>old</x></p><q/></d>"));
  const TXmlNode d = doc.DocumentElement();
  struct Case {
    const char* path;
    const char* value;
  };
  // The cases run on one document and add up. A path that begins with // uses a matching element
  // if there is one, so r goes into the existing q; nowhere has no match and is created under d.
  for (const Case& c :
       {Case{"p/x", "new"}, {"p/y/z", "1"}, {"//q/r", "2"}, {"@a", "3"}, {"p/@b", "4"}, {"//nowhere/s", "5"}})
    EXPECT_EQ(SetNodeValue(d, QString::fromLatin1(c.path), QString::fromLatin1(c.value)).Text(),
              QString::fromLatin1(c.value))
        << c.path;
  EXPECT_EQ(doc.Xml(), QStringLiteral("<d a=\"3\"><p b=\"4\"><x>new</x><y><z>1</z></y></p><q><r>2</r></q>"
                                      "<nowhere><s>5</s></nowhere></d>"));
  // What cannot be made raises instead of writing somewhere else.
  for (const char* path : {"p[2]/x", "/other/x", "p/@b/c", "count(p)"})
    EXPECT_THROW(SetNodeValue(d, QString::fromLatin1(path), QStringLiteral("v")), EVymError) << path;
}

TEST(VantrelXml, AppendNodesCopiesAndLeavesTheSource) {
  const TXmlDocument doc = TXmlDocument::Parse(QStringLiteral("<d><from a='1'><x/><y>t</y></from><to/></d>"));
  const TXmlNode from = doc.DocumentElement().SelectSingleNode(QStringLiteral("from"));
  const TXmlNode to = doc.DocumentElement().SelectSingleNode(QStringLiteral("to"));
  // The result is the number of nodes copied: x and y here, then one attribute, then z from
  // another document. The source element must still hold its own children afterwards.
  EXPECT_EQ(AppendNodes(to, from, QStringLiteral("*")), 2);
  EXPECT_EQ(AppendNodes(to, from, QStringLiteral("@a")), 1);
  const TXmlDocument other = TXmlDocument::Parse(QStringLiteral("<o><z/></o>"));
  EXPECT_EQ(AppendNodes(to, other.DocumentElement(), QStringLiteral("*")), 1);
  EXPECT_EQ(doc.Xml(),
            QStringLiteral("<d><from a=\"1\"><x/><y>t</y></from><to a=\"1\"><x/><y>t</y><z/></to></d>"));
  // An attribute set on the document node lands on the root element, since a document node cannot
  // have attributes.
  SetAttr(doc.AsNode(), QStringLiteral("fast-print"), QStringLiteral("1"));
  EXPECT_EQ(doc.DocumentElement().Attr(QStringLiteral("fast-print")), QStringLiteral("1"));
}

}  // namespace
