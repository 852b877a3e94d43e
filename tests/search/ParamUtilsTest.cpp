/*
 * Checks the helpers that recognise a set of search parameters, take URLs apart, store a session
 * setting and build the help address. Most tests run a table of inputs against expected results
 * and print the input on failure. The parameter sets are small XML texts parsed on the spot, so
 * those tests need no files. The last two touch state outside themselves: one writes to a
 * temporary folder, the other replaces the global definition root and has to put an empty one
 * back.
 */
#include "TestSupport.h"

#include "common/UParamUtils.h"
#include "utils/UUrlUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The document is a temporary, so the tests rely on the returned node staying usable after it is
// gone.
TXmlNode Params(const char* xml) {
  return TXmlDocument::Parse(QString::fromUtf8(xml)).DocumentElement();
}

TEST(ParamUtils, TransformJudgedByTheShapeOfTheSet) {
  struct Case {
    const char* params;
    const char* xsl;
  };
  // The first two sets differ only in the nova element, and that alone turns the cottage transform
  // into the general one. Nova with a placement lacking submoscow gives the Petersburg transform
  // instead. An empty name is the expected answer when the elements don't settle on one transform.
  const Case cases[] = {
      {"<params><placement><area/><metro/><submoscow/></placement><nova/><gas/><water/></params>",
       "Params2Lim.xsl"},
      {"<params><placement><area/><metro/><submoscow/></placement><gas/><water/></params>",
       "MskCottageParams2Lim.xsl"},
      {"<params><minsq_min>10</minsq_min><parking/><placement><metro/></placement></params>",
       "MskCommreParams2Lim.xsl"},
      {"<params><placement><metro/><area/></placement><nova/></params>", "SpbHabitParams2Lim.xsl"},
      {"<params><placement><metro/><submoscow/></placement></params>", ""},
      {"<params><country/><rgn/><placement><area/></placement></params>", "FornReParams2Lim.xsl"},
      {"<params><placement><area/></placement><rgn/></params>", "RegnHabitParams2Lim.xsl"},
      {"<params><placement><area/><submoscow/></placement></params>", ""},
      {"<params><gas/></params>", ""},
      // Only the elements right below "params" count.
      {"<params><x><gas/><water/></x></params>", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetParams2LimXsl(Params(c.params)), QString::fromUtf8(c.xsl)) << c.params;
}

// Leading, trailing and doubled slashes leave no trace, so the first path gives four parts. A path
// of slashes alone gives an empty list, not a list with an empty string in it.
TEST(ParamUtils, SplitUrlPathDropsEmptySegments) {
  struct Case {
    const char* path;
    QStringList parts;
  };
  for (const Case& c : {Case{"/iwant/msk//find-ipoteka/apart", {"iwant", "msk", "find-ipoteka", "apart"}},
                        {"iwant/msk/", {"iwant", "msk"}},
                        {"//", {}},
                        {"", {}}})
    EXPECT_EQ(SplitUrlPath(QString::fromUtf8(c.path)), c.parts) << c.path;
}

// The transform and URL stand for the page, the XML for the set being matched against it. Letter
// case is ignored both in the transform's name and in the URL.
TEST(ParamUtils, SameParamSetComparesTransformAndPage) {
  struct Case {
    const char* xsl;
    const char* checkUrl;
    const char* params;
    bool same;
    // True only for neighbouring pages: same transform, scheme, host, port and number of segments,
    // with just the last segment different. Pages ending in a and b qualify, but a difference in
    // msk and spb, an extra segment, or ports 8080 and 8081 do not.
    bool lastSegmentDiffers;
  };
  const char* msk = "tolvar://vym5/iwant/msk/a/";
  const Case cases[] = {
      // A set that names no page fits every page of its transform.
      {"SpbHabitParams2Lim.xsl", msk,
       "<params><xsl-file-name>spbhabitparams2lim.XSL</xsl-file-name></params>", true, false},
      {"SpbHabitParams2Lim.xsl", msk, "<params><placement><metro/></placement></params>", true, false},
      {"Params2Lim.xsl", msk,
       "<params><xsl-file-name>SpbHabitParams2Lim.xsl</xsl-file-name><check-url>tolvar://vym5/iwant/msk/a/"
       "</check-url></params>",
       false, false},
      {"X.xsl", msk,
       "<params><xsl-file-name>x.xsl</xsl-file-name><check-url>TOLVAR://VYM5/iwant/MSK/a/</check-url></"
       "params>",
       true, false},
      {"X.xsl", "tolvar://vym5/iwant/msk/b/",
       "<params><xsl-file-name>X.xsl</xsl-file-name><check-url>tolvar://vym5/iwant/msk/a/</check-url></"
       "params>",
       false, true},
      {"X.xsl", "tolvar://vym5/iwant/msk/a/",
       "<params><xsl-file-name>X.xsl</xsl-file-name><check-url>tolvar://vym5/iwant/spb/a/</check-url></"
       "params>",
       false, false},
      {"X.xsl", "tolvar://vym5/iwant/msk/a/b",
       "<params><xsl-file-name>X.xsl</xsl-file-name><check-url>tolvar://vym5/iwant/msk/a/</check-url></"
       "params>",
       false, false},
      {"X.xsl", "tolvar://other/iwant/msk/b/",
       "<params><xsl-file-name>X.xsl</xsl-file-name><check-url>tolvar://vym5/iwant/msk/a/</check-url></"
       "params>",
       false, false},
      {"X.xsl", "http://vym5:8080/iwant/msk/b/",
       "<params><xsl-file-name>X.xsl</xsl-file-name><check-url>http://vym5:8081/iwant/msk/a/</check-url></"
       "params>",
       false, false},
      // The same segments, written differently, are not a neighbouring page.
      {"X.xsl", "tolvar://vym5/iwant//msk/a",
       "<params><xsl-file-name>X.xsl</xsl-file-name><check-url>tolvar://vym5/iwant/msk/a/</check-url></"
       "params>",
       false, false},
  };
  for (const Case& c : cases) {
    const TParamSetMatch match =
        SameParamSet(QString::fromUtf8(c.xsl), QString::fromUtf8(c.checkUrl), Params(c.params));
    EXPECT_EQ(match.Same, c.same) << c.checkUrl << " " << c.params;
    // Checked apart from Same, because a false Same has two meanings: a neighbouring page or an
    // unrelated one.
    EXPECT_EQ(match.LastSegmentDiffers, c.lastSegmentDiffers) << c.checkUrl << " " << c.params;
  }
}

TEST(ParamUtils, ParseUrlTakesAUrlApart) {
  struct Case {
    const char* url;
    TUrlParts parts;
  };
  // Scheme and host come out in lower case, while the path keeps its case and its doubled slashes.
  // A URL without a port gives -1. Params holds the query together with the fragment, question
  // mark included and percent codes decoded, so %D0%B0 becomes one Cyrillic letter. A URL that
  // can't be parsed gives the same parts as a default TUrlParts.
  const Case cases[] = {
      {"tolvar://vym5/iwant/msk//a/?x=1&y=%D0%B0#top",
       {"tolvar", "vym5", -1, "/iwant/msk//a/", "?x=1&y=а#top"}},
      {"HTTP://Help.Vym.Invalid:8080/Help/", {"http", "help.vym.invalid", 8080, "/Help/", ""}},
      {"tolvar://vym5", {"tolvar", "vym5", -1, "", ""}},
      {"about:blank", {"about", "", -1, "blank", ""}},
      {"http://[bad", {}},
  };
  for (const Case& c : cases) {
    const TUrlParts parts = ParseUrl(QString::fromUtf8(c.url));
    EXPECT_EQ(parts.Scheme, c.parts.Scheme) << c.url;
    EXPECT_EQ(parts.Host, c.parts.Host) << c.url;
    EXPECT_EQ(parts.Port, c.parts.Port) << c.url;
    EXPECT_EQ(parts.Path, c.parts.Path) << c.url;
    EXPECT_EQ(parts.Params, c.parts.Params) << c.url;
  }
}

TEST(ParamUtils, SetCeSessionTypeStoresTheValue) {
  TTempFolder folder;
  // Only the vendor file exists at first, so nol.xml, read back below, has to be created by
  // storing the value.
  folder.Write(QStringLiteral("nol.xml.vendor"), "<nol-params><login>me</login></nol-params>");
  const QString file = folder.Write(QStringLiteral("def.xml"),
                                    "<vym><nol-params><mount src='nol.xml.vendor'/></nol-params></vym>");
  const TXmlNode node =
      MountableNodeOrDie(TXmlDocument::Load(file).DocumentElement(), QStringLiteral("//nol-params"));
  SetCeSessionType(node, QStringLiteral("summary"));
  EXPECT_EQ(NodeAsStr(node, QStringLiteral("ce-session-type")), QStringLiteral("summary"));
  // Loaded anew from disk, since the check on the node alone would pass even if nothing had been
  // written. The login must be there too: the stored file carries over the vendor's settings and
  // not just the changed one.
  const TXmlNode stored = TXmlDocument::Load(folder.File(QStringLiteral("nol.xml"))).DocumentElement();
  EXPECT_EQ(NodeAsStr(stored, QStringLiteral("ce-session-type")), QStringLiteral("summary"));
  EXPECT_EQ(NodeAsStr(stored, QStringLiteral("login")), QStringLiteral("me"));
}

TEST(ParamUtils, HelpUrlFromTheSettingAndTheBranch) {
  // With an empty root there is neither a site nor a branch setting, so the built-in site and the
  // stable branch are expected.
  SetXMLDefRootNode(TXmlNode());
  EXPECT_EQ(GetHelpUrl(), QStringLiteral("http://help.vym.invalid/help/tolvar5/stable"));
  const TXmlDocument root = TXmlDocument::Parse(QStringLiteral(
      "<vym><help-site>http://127.0.0.1:8765/</help-site><branch-name>beta</branch-name></vym>"));
  SetXMLDefRootNode(root.DocumentElement());
  // The site in the setting ends with a slash, yet the result has just one before "help".
  EXPECT_EQ(GetHelpUrl(), QStringLiteral("http://127.0.0.1:8765/help/tolvar5/beta"));
  // The root is global, so it is emptied again; otherwise tests run later in the same process
  // would see the beta branch.
  SetXMLDefRootNode(TXmlNode());
}

}  // namespace
