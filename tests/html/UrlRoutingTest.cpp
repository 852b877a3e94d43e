// Internal URLs reach the action that the "actions" section names for their host and path.
#include "HtmlTestSupport.h"

#include "main/UTolvarUrl.h"

#include "log/ULog.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelFactory.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The first pattern would match /iwant/msk/ too and leads to the failing action, so a successful
// call proves that an exact url is tried before patterns. The pattern for /x/ accepts zero digits,
// which gives the empty template result tested further down.
const QByteArray kActions = R"xml(<actions>
  <vym5>
    <action url_reg_expr="^/iwant/(msk)/" templ="&amp;never=$1" class="Test.FailingAction"/>
    <action url="/iwant/msk/" extra-info="&amp;b=2" class="Test.RecordingAction"/>
    <action url="/one/" extra-info="&amp;" class="Test.RecordingAction"/>
    <action url="/fails/" class="Test.FailingAction"/>
    <action url="/not-an-action/" class="Test.NotAnAction"/>
    <action url_reg_expr="^/x/(\d*)" templ="$1" class="Test.RecordingAction"/>
    <action url_reg_expr="^/pages/([a-z\-]+)/$" templ="&amp;page=$1"
            url-template="tolvar://vym5/pages/$1/view/" class="Test.RecordingAction"/>
  </vym5>
  <nol5><action url="/update/" class="Test.RecordingAction"/></nol5>
  <empty/>
</actions>)xml";

class UrlRouting : public testing::Test {
 protected:
  void SetUp() override {
    RegisterTestActions();
    Def = InstallDefinition(Folder, "<vym><actions><mount src='actions.xml'/></actions></vym>", kActions);
  }
  void TearDown() override { UnregisterTestActions(); }

  TTempFolder Folder;
  TXmlDocument Def;
  TFakeMainForm Form;
};

// Runs one table through the routing and compares what the action receives. For
// /pages/my-base/?a=1 the pattern captures "my-base", the template adds "&page=my-base" after
// "a=1", and the rewritten URL goes both to the action as its URL and to the end of the parameters
// as "url".
TEST_F(UrlRouting, ActionsGetTheUrlWithoutPortAndTheJoinedParameters) {
  struct TCase {
    const char* Url;
    const char* Extra;
    const char* ExpectedUrl;
    const char* ExpectedParams;
  };
  const TCase cases[] = {
      // exact match: the URL's parameters, then ExtraParams, then the action's extra text
      {"tolvar://vym5/iwant/msk/?a=1", "from=vym5", "tolvar://vym5/iwant/msk/", "a=1&from=vym5&b=2"},
      // nothing before it: the extra text whole, separator included
      {"tolvar://vym5/iwant/msk/", "", "tolvar://vym5/iwant/msk/", "&b=2"},
      // the port is not part of the URL from the parsing on; scheme and host in any case
      {"TOLVAR://VYM5:81/iwant/msk/", "", "tolvar://vym5/iwant/msk/", "&b=2"},
      // an extra text of one character adds nothing
      {"tolvar://vym5/one/?a=1", "", "tolvar://vym5/one/", "a=1"},
      {"tolvar://vym5/one/", "", "tolvar://vym5/one/", ""},
      // a pattern with a template and a URL template: the URL is rewritten and passed as "url"
      {"tolvar://vym5/pages/my-base/?a=1", "", "tolvar://vym5/pages/my-base/view/",
       "a=1&page=my-base&url=tolvar://vym5/pages/my-base/view/"},
      {"tolvar://vym5/x/12", "", "tolvar://vym5/x/12", "12"},
      {"tolvar://nol5/update/", "from=vym5", "tolvar://nol5/update/", "from=vym5"},
  };
  for (const TCase& c : cases) {
    // The list is emptied for each row, so the size check below means exactly one call for this
    // URL.
    TRecordingAction::Calls.clear();
    SCOPED_TRACE(c.Url);
    EXPECT_TRUE(NavigateTolvarURL(QString::fromUtf8(c.Url), static_cast<IVymMainForm*>(&Form),
                                  QString::fromUtf8(c.Extra), false));
    // Fatal on purpose: reading Calls[0] from an empty list would be undefined behaviour.
    ASSERT_EQ(TRecordingAction::Calls.size(), 1u);
    EXPECT_EQ(TRecordingAction::Calls[0].Url, QString::fromUtf8(c.ExpectedUrl));
    EXPECT_EQ(TRecordingAction::Calls[0].Params, QString::fromUtf8(c.ExpectedParams));
    EXPECT_EQ(TRecordingAction::Calls[0].Host, static_cast<IVymMainForm*>(&Form));
  }
  // The host may be missing.
  EXPECT_TRUE(NavigateTolvarURL(QStringLiteral("tolvar://nol5/update/"), nullptr, QString(), false));
  // The null host is passed through to the action, so an action has to be ready for it.
  EXPECT_EQ(TRecordingAction::Calls.back().Host, nullptr);
}

TEST_F(UrlRouting, OtherSchemesAreNotInternalAndDoNothing) {
  // The spy on the logger shows that a foreign URL leaves no trace, although the calls below pass
  // true as the last argument, as the logging test does.
  QSignalSpy logged(&TLogger::Instance(), &TLogger::MessageLogged);
  // The scheme must be the whole start of the string: an internal URL inside another one, or a
  // longer scheme that begins with the same letters, does not count.
  for (const char* url : {"http://vym5/iwant/msk/", "about:tolvar://vym5/iwant/msk/",
                          "http://site/?next=tolvar://vym5/iwant/msk/", "tolvar5://vym5/iwant/msk/", ""}) {
    EXPECT_FALSE(IsTolvarURL(QString::fromUtf8(url))) << url;
    EXPECT_FALSE(NavigateTolvarURL(QString::fromUtf8(url), nullptr, QString(), true)) << url;
  }
  EXPECT_TRUE(TRecordingAction::Calls.empty());
  EXPECT_EQ(logged.count(), 0);
  EXPECT_TRUE(IsTolvarURL(QStringLiteral("Tolvar://nol5/update/")));
}

TEST_F(UrlRouting, UnmatchedUrlsAndBadActionsRaise) {
  try {
    NavigateTolvarURL(QStringLiteral("tolvar://vym5/nothing/?a=1"), nullptr, QString(), false);
    FAIL();
  } catch (const EPathNotFound& e) {
    // The message names the URL without its query, so "?a=1" is missing from it.
    EXPECT_EQ(e.text(), QStringLiteral("NavigateTolvarURL: RegExpr not found for tolvar://vym5/nothing/"));
  }
  // An empty template result is no match; a path with quotes is a value, not part of an XPath.
  EXPECT_THROW(NavigateTolvarURL(QStringLiteral("tolvar://vym5/x/"), nullptr, QString(), false),
               EPathNotFound);
  // Pasted into a query as text, this path would select the /one/ action and no exception would
  // come.
  EXPECT_THROW(NavigateTolvarURL(QStringLiteral("tolvar://vym5/a\"]|//action[@url=\"/one/"), nullptr,
                                 QString(), false),
               EPathNotFound);
  // A host without actions, an action that fails, and an object that is no action.
  EXPECT_THROW(NavigateTolvarURL(QStringLiteral("tolvar://empty/x/"), nullptr, QString(), false), EVymError);
  // "empty" has an element without actions, while "other" has no element at all; both raise the
  // same kind of error.
  EXPECT_THROW(NavigateTolvarURL(QStringLiteral("tolvar://other/x/"), nullptr, QString(), false), EVymError);
  try {
    NavigateTolvarURL(QStringLiteral("tolvar://vym5/fails/"), nullptr, QString(), false);
    FAIL();
  } catch (const EVymError& e) {
    // A part of the text is checked, since the calling side may put its own words around the
    // action's message.
    EXPECT_TRUE(e.text().contains(QStringLiteral("действие не выполнено"))) << e.text().toStdString();
  }
  EXPECT_THROW(NavigateTolvarURL(QStringLiteral("tolvar://vym5/not-an-action/"), nullptr, QString(), false),
               EVymError);
  // None of the failing URLs fell through to a recording action on the way.
  EXPECT_TRUE(TRecordingAction::Calls.empty());
}

TEST_F(UrlRouting, SectionIsReadOncePerProcessAndLogsHidePasswords) {
  QSignalSpy logged(&TLogger::Instance(), &TLogger::MessageLogged);
  // The query carries a password so that the lines gathered below can be searched for it.
  NavigateTolvarURL(QStringLiteral("tolvar://nol5/update/?login=a&password=secret"), nullptr, QString(),
                    true);
  QStringList lines;
  // The text is the second argument of the logger's signal.
  for (const QList<QVariant>& args : logged) lines << args.at(1).toString();
  EXPECT_TRUE(lines.contains(QStringLiteral("Вызов \"tolvar://nol5/update/, login=a&password=***\". . .")))
      << lines.join(u'\n').toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("NavigateTolvarURL 3")));
  // Searches the joined lines, so a leak in some other line than the expected one is caught too.
  EXPECT_FALSE(lines.join(u' ').contains(QStringLiteral("secret")));

  // The definition changes under it; the registered section is used still.
  ASSERT_TRUE(VantrelFactory()->FindObject(QStringLiteral("actions")));
  const TXmlDocument other = TXmlDocument::Parse(QStringLiteral("<vym/>"));
  // The new root has no actions at all, so the next call can succeed only through the section
  // registered earlier.
  SetXMLDefRootNode(other.DocumentElement());
  EXPECT_TRUE(NavigateTolvarURL(QStringLiteral("tolvar://vym5/iwant/msk/"), nullptr, QString(), false));
  // Dropping the registered section makes the next call look into the new root, where nothing is
  // found.
  VantrelFactory()->RegisterObject(QStringLiteral("actions"), {});
  EXPECT_THROW(NavigateTolvarURL(QStringLiteral("tolvar://vym5/iwant/msk/"), nullptr, QString(), false),
               EVymError);
}

TEST(RegExpSubstitute, FillsTheTemplateFromTheFirstMatch) {
  const QString pattern = QStringLiteral("(\\d+)-(\\d+)");
  // $1 is 12 and $2 is 34. The "a" and "b" around the match do not appear: the result is the
  // filled template, not the input with a part replaced.
  EXPECT_EQ(RegExpSubstitute(pattern, QStringLiteral("a12-34b"), QStringLiteral("$2/$1")),
            QStringLiteral("34/12"));
  // The braces end the group number, so ${1}0 is "12" followed by "0" and not group 10; $& is the
  // whole match.
  EXPECT_EQ(RegExpSubstitute(pattern, QStringLiteral("12-34"), QStringLiteral("${1}0 $&")),
            QStringLiteral("120 12-34"));
  // An escaped dollar stays a plain one, giving the text "$1", and group 9, which the pattern
  // lacks, gives nothing after the space.
  EXPECT_EQ(RegExpSubstitute(pattern, QStringLiteral("12-34"), QStringLiteral("\\$1 $9")),
            QStringLiteral("$1 "));
  // No match gives an empty string and no exception; a pattern that cannot be compiled raises
  // instead.
  EXPECT_EQ(RegExpSubstitute(pattern, QStringLiteral("none"), QStringLiteral("$1")), QString());
  EXPECT_THROW(RegExpSubstitute(QStringLiteral("(unclosed"), QStringLiteral("x"), QStringLiteral("$1")),
               EVymError);
}

}  // namespace
