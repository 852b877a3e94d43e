/*
 * Turns the definition XML into a tree of sections and pages, then answers lookups on it. The
 * constructor reads the whole tree once, each section reading its own child sections. A lookup by
 * URL walks the flat list that is gathered from that tree on each call.
 */
#include "THostDefinition.h"

#include "utils/UFileUtils.h"

#include <functional>

namespace {
// The number attributes fall back to 0 when absent, and toInt also gives 0 for text that is no
// number. The two flags are set by exactly "1", so "true" leaves them off.
THostPage ReadPage(const TXmlNode& node, const QString& sectionCaption) {
  THostPage page;
  page.Url = node.Attr(QStringLiteral("url"));
  page.Title = node.Attr(QStringLiteral("title"));
  page.Section = node.Attr(QStringLiteral("section"), sectionCaption);
  page.ProgId = node.Attr(QStringLiteral("class"));
  page.Node = node;
  page.Kind = node.Attr(QStringLiteral("kind"), QStringLiteral("0")).toInt();
  page.Operation = node.Attr(QStringLiteral("operation"), QStringLiteral("0")).toInt();
  page.AreaKind = node.Attr(QStringLiteral("area-kind"), QStringLiteral("0")).toInt();
  page.DefaultAreaList = node.Attr(QStringLiteral("default-area-list"));
  page.CountField = node.Attr(QStringLiteral("count-field"));
  page.UrlParams = node.Attr(QStringLiteral("url-params"));
  page.EndLevel = node.Attr(QStringLiteral("end-level"));
  page.ShowResultAtOnce = node.Attr(QStringLiteral("show-result-at-once")) == QLatin1String("1");
  page.RestoreMarks = node.Attr(QStringLiteral("restore-marks")) == QLatin1String("1");
  page.Requires = node.Attr(QStringLiteral("requires"));
  return page;
}

// Child elements with other names are skipped.
THostSection ReadSection(const TXmlNode& node) {
  THostSection section;
  section.Caption = node.Attr(QStringLiteral("caption"));
  for (const TXmlNode& child : node.ChildElements()) {
    if (child.Name() == QLatin1String("page"))
      section.Pages.push_back(ReadPage(child, section.Caption));
    else if (child.Name() == QLatin1String("section"))
      section.Children.push_back(ReadSection(child));
  }
  return section;
}
}  // namespace

QString THostDefinition::MainFileName() {
  return ExePath() + QStringLiteral("vym.xml");
}

THostDefinition::THostDefinition(const TXmlDocument& doc) : Doc(doc) {
  const TXmlNode sections = doc.DocumentElement().SelectSingleNode(QStringLiteral("sections"));
  for (const TXmlNode& node : sections.ChildElements(QStringLiteral("section")))
    Roots.push_back(ReadSection(node));
}

// The pointers lead into the vectors under Roots, so they hold only while this definition lives. A
// section's own pages come before those of its child sections, even where the XML mixes them.
std::vector<const THostPage*> THostDefinition::Pages() const {
  std::vector<const THostPage*> pages;
  std::function<void(const THostSection&)> walk = [&](const THostSection& s) {
    for (const THostPage& p : s.Pages) pages.push_back(&p);
    for (const THostSection& c : s.Children) walk(c);
  };
  for (const THostSection& s : Roots) walk(s);
  return pages;
}

const THostPage* THostDefinition::FindPage(const QString& url) const {
  const THostPage* best = nullptr;
  for (const THostPage* page : Pages()) {
    if (page->Url.compare(url, Qt::CaseInsensitive) == 0) return page;
    // The strict comparison keeps the earlier page when two prefixes are equally long. An exact
    // match further on still wins, because the loop goes on after a prefix match.
    if (url.startsWith(page->Url, Qt::CaseInsensitive) && (!best || page->Url.size() > best->Url.size()))
      best = page;
  }
  return best;
}
