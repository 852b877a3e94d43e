// The address the viewer opens for a record's photos, and the filling of the local templates.
#include "PhotoViewTestSupport.h"

#include "common/photo/UHtmlTemplate.h"
#include "common/photo/UPhotoPreviewForm.h"

#include <gtest/gtest.h>

namespace {

TEST(PhotoUrl, ChoosesStartPagePhotoPageOrTheInvalidEntry) {
  const QString server = TPhotoViewEnvironment::Get().Service.PhotoViewerUrl();
  const QString p1 = server + QStringLiteral("/1000001");
  const QString p2 = server + QStringLiteral("/1234567");
  // Percent-encoding leaves only ASCII characters, so the Latin-1 conversion loses nothing.
  const auto enc = [](const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
  // Blank entries are skipped without leaving a gap in the numbering: p1, an empty string and p2
  // give url1=p1 and url2=p2. The link, when there is one, goes last as url0. Expected addresses
  // are filled by one arg call with both values, because an encoded address holds "%2F", whose
  // "%2" a second call would take for a place marker.
  struct TCase {
    QStringList Photos;
    QString Link;
    QString Expected;
  } cases[] = {
      {{}, QString(), server + QStringLiteral("/ufp.php?init=;;1")},
      {{QString(), QStringLiteral(" ")}, QString(), server + QStringLiteral("/ufp.php?init=;;1")},
      {{p1, p2}, p2, server + QStringLiteral("/fpg.php?url1=%1&url2=%2&url0=%2").arg(enc(p1), enc(p2))},
      {{p1, QString(), p2},
       QString(),
       server + QStringLiteral("/fpg.php?url1=%1&url2=%2").arg(enc(p1), enc(p2))},
      // A local file, and an id of five digits, are no photos of the server: shown by themselves.
      {{p1, QStringLiteral("/tmp/photo.jpg"), p2}, QString(), QStringLiteral("/tmp/photo.jpg")},
      {{server + QStringLiteral("/12345")}, QString(), server + QStringLiteral("/12345")},
      {{QStringLiteral("http://elsewhere.test/foto/1000001")},
       QString(),
       QStringLiteral("http://elsewhere.test/foto/1000001")},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TPhotoPreviewForm::PhotosUrl(c.Photos, c.Link), c.Expected)
        << c.Photos.join(u',').toStdString();
  // Encoded once: "%" of a value becomes "%25", never more.
  const QString odd = server + QStringLiteral("/1000001?a=%41&b=c d");
  // The "&" of the odd link becomes "%26", so it cannot split the query, and its "%41" becomes
  // "%2541". Encoding twice would give "%252541", which the next check would not find.
  EXPECT_EQ(TPhotoPreviewForm::PhotosUrl({p1}, odd),
            server + QStringLiteral("/fpg.php?url1=%1&url0=%2").arg(enc(p1), enc(odd)));
  EXPECT_TRUE(TPhotoPreviewForm::PhotosUrl({p1}, odd).contains(QStringLiteral("%2541")));
}

// Six digits at the end of the server's address are enough for a photo, while the five digits in
// the test above are not.
TEST(PhotoUrl, FindsTheFirstEntryThatIsNoPhotoOfTheServer) {
  const QString server = TPhotoViewEnvironment::Get().Service.PhotoViewerUrl();
  EXPECT_FALSE(TPhotoPreviewForm::FindInvalidPhotoUrl({server + QStringLiteral("/123456")}));
  // Two entries are wrong here, and the one that comes first in the list is the answer; "a" is not
  // reported.
  EXPECT_EQ(
      TPhotoPreviewForm::FindInvalidPhotoUrl(
          {server + QStringLiteral("/123456"), server + QStringLiteral("/1x23456"), QStringLiteral("a")}),
      server + QStringLiteral("/1x23456"));
  // A slash after the digits is enough to make the entry invalid, since the number has to end the
  // address.
  EXPECT_EQ(TPhotoPreviewForm::FindInvalidPhotoUrl({server + QStringLiteral("/123456/")}),
            server + QStringLiteral("/123456/"));
}

TEST(HtmlTemplate, EscapesOnceAndReplacesEachPlaceholderOnlyInTheTemplate) {
  // The text is taken as raw: an "&amp;" already in it becomes "&amp;amp;". A caller that escapes
  // beforehand would therefore show entities to the reader.
  EXPECT_EQ(HtmlEscaped(QStringLiteral("<b>\"Дом\" & 'сад'</b> &amp;")),
            QStringLiteral("&lt;b&gt;&quot;Дом&quot; &amp; &#39;сад&#39;&lt;/b&gt; &amp;amp;"));
  // The first occurrence in any case; a value that holds another placeholder stays as it is.
  const QString page = FillHtmlTemplate(QStringLiteral("<t>%title%</t><p>%Photo%</p>%TITLE%"),
                                        {{QStringLiteral("%Title%"), QStringLiteral("%Photo%")},
                                         {QStringLiteral("%Photo%"), QStringLiteral("<img>")},
                                         {QStringLiteral("%Missing%"), QStringLiteral("x")}});
  // "%title%" takes the value "%Photo%", which is left alone because it came from a value; the
  // template's own "%Photo%" becomes "<img>". The second title placeholder stays, and "%Missing%",
  // which the template lacks, changes nothing.
  EXPECT_EQ(page, QStringLiteral("<t>%Photo%</t><p><img></p>%TITLE%"));
}
}  // namespace
