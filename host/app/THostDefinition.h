#pragma once
// The host's definition: its sections and, in each, the pages it offers. A later market adds a page
// by adding a "page" element; the host's code does not change.

#include "xml/UXmlDom.h"

#include <QString>
#include <QStringList>

#include <vector>

struct THostPage {
  QString Url;
  QString Title;
  QString Section;  // caption for TPageDesc::Section
  QString ProgId;   // the page's coclass
  TXmlNode Node;    // the "page" element: its definition is what it mounts
  int Kind = 0;
  int Operation = 0;
  int AreaKind = 0;
  QString DefaultAreaList;
  QString CountField;
  QString UrlParams;
  QString EndLevel;
  bool ShowResultAtOnce = false;
  bool RestoreMarks = false;
  QString Requires;  // the page that must be open first (the user's base for the pages that use it)
};

struct THostSection {
  QString Caption;
  std::vector<THostPage> Pages;
  std::vector<THostSection> Children;
};

class THostDefinition {
 public:
  // The definition root: "vym.xml" in the program folder.
  static QString MainFileName();
  explicit THostDefinition(const TXmlDocument& doc);

  const TXmlDocument& Document() const { return Doc; }
  const std::vector<THostSection>& Sections() const { return Roots; }
  // Every page, depth first in the order of the definition.
  std::vector<const THostPage*> Pages() const;
  // The page of a URL: an exact match, else the page whose URL is the longest prefix of it.
  const THostPage* FindPage(const QString& url) const;

 private:
  TXmlDocument Doc;
  std::vector<THostSection> Roots;
};
