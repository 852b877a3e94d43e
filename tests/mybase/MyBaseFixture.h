#pragma once
// A small user's base in a folder of its own: the table "flats" (flats and rooms of one table file),
// "streets" (a dictionary), "kept" (takes no part in conversion and upload) and "online" (registered
// as remote), counted as
//   sale/msk/flats (aptp_id 1, formerly "apartments"), sale/msk/rooms (aptp_id 2), archive/msk/kept,
//   web/msk/online
// where the group "archive" is not counted for publication.

#include "TestSupport.h"

#include "datalayer/IDataLayer.h"
#include "xml/UXmlDom.h"

#include <QString>
#include <QVariant>

class TMyBaseFixture {
 public:
  TMyBaseFixture();
  ~TMyBaseFixture();
  TMyBaseFixture(const TMyBaseFixture&) = delete;
  TMyBaseFixture& operator=(const TMyBaseFixture&) = delete;

  // The my-base definition node, as a page mounts it.
  TXmlNode Def() const { return DefDoc.DocumentElement(); }
  TComPtr<IDataLayer> Layer(const QString& table) const;
  int Add(const QString& table, int aptp, const QVariant& mark, const QVariant& forPublication = {});
  QVariant Value(const QString& table, int recId, const QString& field) const;
  void SetMark(const QString& table, int recId, int mark);
  QString CountsFile() const { return Folder.File(QStringLiteral("counts.xml")); }
  QString IniFile() const;

  TTempFolder Folder;
  TXmlDocument Root;
  TXmlDocument DefDoc;
};
