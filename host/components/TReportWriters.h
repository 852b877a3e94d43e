#pragma once
// The print document of a list page turned into a report: its columns and records, the HTML that is
// printed, and the export files that office programs open ("rtf", "xls", "html", "txt") or that the
// advert import reads ("mak", windows-1251). Every text of a record is written as text: markup,
// quotes and a leading "=" never become markup or formulas.

#include "xml/UXmlDom.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QIODevice;

struct TReportColumn {
  QString Name;
  QString Caption;
  int Width = 80;  // pixels of a printed page
  bool AlignRight = false;
};

struct TReport {
  QString Title;
  QString Kind;  // the export's extension; empty for printing
  std::vector<TReportColumn> Columns;
  TXmlNodeList Records;
  QString Value(const TXmlNode& record, const QString& field) const;
  QStringList Row(const TXmlNode& record) const;
};

// Records, columns and kind from the print document ("root" with "table", "view" and "export").
// Columns: the view's own, else the fields of its "view-def"; captions from the column, else from
// the field, else the field name.
TReport ReadPrintDocument(const TXmlDocument& document, const QString& title);

// Called after each record with the number written; false stops the writing.
using TReportProgress = std::function<bool(int done, int total)>;

// Each writes the whole report into Out and answers false when Progress stopped it.
bool WriteRtfReport(const TReport& report, QIODevice& out, const TReportProgress& progress);
bool WriteXlsReport(const TReport& report, QIODevice& out, const TReportProgress& progress);
// For a printed page the cells' texts go through KeepTogether.
bool WriteHtmlReport(const TReport& report, QIODevice& out, const TReportProgress& progress,
                     bool forPrinting = false);
bool WriteTxtReport(const TReport& report, QIODevice& out, const TReportProgress& progress);
bool WriteMakReport(const TReport& report, QIODevice& out, const TReportProgress& progress);
// By the report's kind; an unknown kind raises.
bool WriteReport(const TReport& report, QIODevice& out, const TReportProgress& progress);

// The 42 lines of one record in the advert file format, as text (before the code page).
QStringList MakRecordLines(const TReport& report, const TXmlNode& record);
// The text of a printed cell: the blanks between two parts that both hold a digit become
// non-breaking ("$237 477", "57к 2", "8 (495) 123-45-67"), except after a comma or semicolon, where
// one number of a list ends; so do the hyphens beside a piece of up to three letters ("пр-т").
QString KeepTogether(const QString& text);
// Windows-1251 bytes; characters outside the code page become "?".
QByteArray ToWindows1251(const QString& text);
