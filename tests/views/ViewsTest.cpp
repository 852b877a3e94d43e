// Views of a page: which are listed, which is current, and how a view's columns are completed.
#include "TestSupport.h"

#include "common/VymSetupView/libVymSetupView_TLB_Prepared.h"

#include "utils/UVymError.h"
#include "xml/UXmlDom.h"

#include <gtest/gtest.h>

namespace {

// Template for Page(): %1 becomes the stored current view and %2 an optional resolution-items
// block. The four views take indexes 0 to 3. The view-def knows only prc and rooms, so the columns
// nosuch and gone have no field to be completed from.
const char* kViews =
    "<page><views view-current-item='%1'>"
    "<view name='Кратко' view-type='0'><options/><columns><group>"
    "<column name='prc'/><column name='nosuch'/><column name='rooms' caption='Комнат'/></group>"
    "<group><column name='gone'/></group></columns></view>"
    "<view name='Печать' view-type='12'><options/></view>"
    "<view name='Скрытый' view-type='0' visible='false'><options/></view>"
    "<view name='Полный' view-type='01' use-name-as-caption='true'><options/></view>"
    "%2</views>"
    "<view-def><field name='prc' caption='Цена' width-grid='80' sortclass='DL.IntCmp'/>"
    "<field name='rooms' caption='Комн.' grid-caption='К'/></view-def></page>";

TXmlDocument Page(const QString& current, const QString& resolution = QString()) {
  // The two-argument arg() fills both markers in one pass, so a percent sign inside the inserted
  // text is not expanded again. A null resolution simply leaves nothing at %2.
  return TXmlDocument::Parse(QString::fromUtf8(kViews).arg(current, resolution));
}

TEST(Views, ListsGridViewsWithTheirIndexesOverAllViews) {
  const TXmlDocument doc = Page(QStringLiteral("-1"));
  // The filter looks for its character inside view-type, so "0" accepts both '0' and '01'. The
  // third view also has type '0' but is left out because it is not visible.
  const auto items = ListViews(doc.DocumentElement(), QStringLiteral("views"), QStringLiteral("0"));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Name, QStringLiteral("Кратко"));
  // Index is the position among all views, not in the filtered list, so it can be handed straight
  // to ViewByIndex: the second item listed is view 3.
  EXPECT_EQ(items[1].Index, 3);
  EXPECT_EQ(ListViews(doc.DocumentElement(), QStringLiteral("views"), QStringLiteral("2")).size(), 1u);
  // Valid indexes run from 0 to 3, so 4 is the first one past the end.
  EXPECT_THROW(ViewByIndex(4, doc.DocumentElement().SelectSingleNode(QStringLiteral("views"))), EVymError);
}

TEST(Views, CurrentViewIsStoredElseByScreenWidth) {
  const QString widths =
      QStringLiteral("<resolution-items><x-1024>1</x-1024><x-1280>3</x-1280></resolution-items>");
  // A stored index from 0 to 3 wins over the width, even 2, the hidden view. Values outside that
  // range (5, -3, -1) fall back to the width table: 1024 gives 1 and 1280 gives 3. Widths without
  // an entry, 800 and 1600, both give 3, the last entry, so the nearest width is not what decides.
  struct Case {
    QString Stored;
    int Width;
    int Expected;
  } cases[] = {
      {QStringLiteral("0"), 1024, 0},  {QStringLiteral("2"), 1024, 2},  {QStringLiteral("5"), 1024, 1},
      {QStringLiteral("-3"), 1024, 1}, {QStringLiteral("-1"), 1280, 3}, {QStringLiteral("-1"), 800, 3},
      {QStringLiteral("-1"), 1600, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CurrentViewIndex(Page(c.Stored, widths).DocumentElement(), c.Width), c.Expected)
        << c.Stored.toStdString() << " " << c.Width;
  // With neither a usable stored index nor a width table, the first view is taken.
  EXPECT_EQ(CurrentViewIndex(Page(QStringLiteral("-1")).DocumentElement(), 1280), 0);
  // An entry whose name carries no number after x- raises an error instead of being skipped.
  EXPECT_THROW(
      CurrentViewIndex(Page(QStringLiteral("-1"), QStringLiteral("<resolution-items><x-wide>1</x-wide>"
                                                                 "</resolution-items>"))
                           .DocumentElement(),
                       1280),
      EVymError);
}

TEST(Views, ColumnsAreCompletedFromTheirFields) {
  const TXmlDocument doc = Page(QStringLiteral("-1"));
  const TXmlNode def = doc.DocumentElement().SelectSingleNode(QStringLiteral("view-def"));
  const TXmlNode views = doc.DocumentElement().SelectSingleNode(QStringLiteral("views"));

  const TXmlNode brief = BuildGridView(ViewByIndex(0, views), def);
  const TXmlNodeList columns = brief.SelectNodes(QStringLiteral("columns/group/column"));
  ASSERT_EQ(columns.size(), 2u);  // unknown fields go, and so does the group they leave empty
  EXPECT_EQ(brief.SelectNodes(QStringLiteral("columns/group")).size(), 1u);
  EXPECT_EQ(columns[0].Attr(QStringLiteral("caption")), QStringLiteral("Цена"));
  EXPECT_EQ(columns[0].Attr(QStringLiteral("width-grid")), QStringLiteral("80"));
  EXPECT_EQ(columns[1].Attr(QStringLiteral("caption")), QStringLiteral("Комнат"));  // its own caption stays
  // Attributes are filled in one by one: rooms keeps its own caption yet still receives the
  // grid-caption it lacks.
  EXPECT_EQ(columns[1].Attr(QStringLiteral("grid-caption")), QStringLiteral("К"));
  // The source view is not changed.
  EXPECT_EQ(views.SelectNodes(QStringLiteral("view[1]/columns/group/column")).size(), 4u);

  // This view has no columns element, so it gets one column per field of the view-def. With
  // use-name-as-caption the caption is the field name, prc, rather than the field's own caption.
  const TXmlNode full = BuildGridView(ViewByIndex(3, views), def);
  const TXmlNodeList all = full.SelectNodes(QStringLiteral("columns/group/column"));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].Attr(QStringLiteral("caption")), QStringLiteral("prc"));

  // In debug mode a column with an unknown field is kept; x is absent from the view-def and would
  // otherwise be dropped as nosuch was.
  TXmlDocument debug = TXmlDocument::Parse(QStringLiteral(
      "<view debug-mode='true'><options/><columns><group><column name='x' caption='X'/></group>"
      "</columns></view>"));
  EXPECT_EQ(
      BuildGridView(debug.DocumentElement(), def).SelectNodes(QStringLiteral("columns/group/column")).size(),
      1u);
  // The options element is mandatory, and its absence surfaces as EAssertionFailed, not as
  // EVymError.
  TXmlDocument noOptions = TXmlDocument::Parse(QStringLiteral("<view name='a'/>"));
  EXPECT_THROW(BuildGridView(noOptions.DocumentElement(), def), EAssertionFailed);
}

TEST(Views, MountedViewsGetTheUsersSecondCopyAndTheirBasePath) {
  TTempFolder folder;
  folder.Write(QStringLiteral("views.xml.vendor"),
               "<views><view name='Один' view-type='0'><options/></view></views>");
  // The page never names this file; it is found beside the mounted one, under the same name
  // without the .vendor ending. The changed attribute shows later which copy of the view was used.
  folder.Write(QStringLiteral("views.xml"),
               "<views><view name='Мой' view-type='0'><options/></view>"
               "<view name='Один' view-type='0' changed='1'><options/></view></views>");
  const QString page =
      folder.Write(QStringLiteral("page.xml"), "<page><views><mount src='views.xml.vendor'/></views></page>");
  // Loaded from disk rather than parsed from a string, because the relative src needs the page's
  // folder to resolve against.
  const TXmlDocument doc = TXmlDocument::Load(page);
  const auto items = ListViews(doc.DocumentElement(), QStringLiteral("views"), QStringLiteral("0"));
  ASSERT_EQ(items.size(), 2u);  // the user's "Один" stands in for the shipped one, "Мой" comes after
  EXPECT_EQ(items[0].Name, QStringLiteral("Один"));
  EXPECT_EQ(items[1].Name, QStringLiteral("Мой"));
  EXPECT_EQ(ViewByIndex(0, ResolveMountedNode(doc.DocumentElement(), QStringLiteral("views")))
                .Attr(QStringLiteral("changed")),
            QStringLiteral("1"));
  const TXmlNode resolved = ResolveMountedNode(doc.DocumentElement(), QStringLiteral("views"));
  EXPECT_TRUE(resolved.Attr(QStringLiteral("base-path")).startsWith(QDir(folder.Path()).absolutePath()));
  // A mount must stand alone: a view next to it is an error.
  TXmlDocument bad = TXmlDocument::Parse(QStringLiteral("<p><views><mount src='x'/><view/></views></p>"));
  EXPECT_THROW(ResolveMountedNode(bad.DocumentElement(), QStringLiteral("views")), EVymError);
  // Asking for a node that does not exist throws as well, so callers do not get an empty node
  // back.
  EXPECT_THROW(ResolveMountedNode(bad.DocumentElement(), QStringLiteral("nothing")), EVymError);
}
}  // namespace
