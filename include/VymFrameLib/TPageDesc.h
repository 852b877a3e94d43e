#pragma once
// The page description that the host fills for each page and hands to IPageFrame::Activate.
// The host owns it; the library reads it and writes HabitText and the low byte of Kind.

#include <QString>

#include <cstdint>

class IPageContext;

struct TPageDesc {
  QString Url;            // internal URL of the page: the page key and the order files' check URL
  QString Url2;           // a second URL, written into the developer test record of own-advert pages
  QString UrlParams;      // name=value pairs joined by "&"; HTML pages read "url" and "refresh"
  QString EndLevel;       // category path that the HTML pages of the user's base activate
  std::int32_t Kind = 0;  // advert kind of the page (1 = flats only)
  std::int32_t Operation = 0;
  std::int32_t AreaKind = 0;  // 1 or 2 pick the place-picker definitions of that area kind
  QString DefaultAreaList;
  QString CountField;  // the geography count field of the page
  QString HabitText;   // one-line text of the advert last shown; written by the library
  QString Title;
  QString PathParams;  // XML fragment merged into every search order
  bool ShowResultAtOnce = false;
  QString PhotoRecordId;     // packed chain id of the record whose photos WM_SHOWPHOTOS shows
  QString AddPhotoRecordId;  // packed chain id (plain ruid online) of the record that gets a photo
  QString Section;           // section caption: "Раздел: " line, default export and folder name
  bool RestoreMarks = false;
  IPageContext* Context = nullptr;  // the host's object for this page; gives the page's IPageFrameControl
  TPageDesc* Linked = nullptr;      // whose EndLevel is used instead when set
  TPageDesc* Parent = nullptr;      // description of the enclosing host page; its Context may be IHostPageTab
};
