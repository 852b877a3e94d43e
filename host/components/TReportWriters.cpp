/*
 * Turns a print document into a TReport and writes that report in one of five formats.
 * ReadPrintDocument collects the records and settles the columns; the writers then walk the
 * records in order, and all but the "mak" one take their cells from TReport::Row. After each
 * record they call Step, and a false answer ends the writing at once, leaving an incomplete output
 * that the caller has to discard. Text goes through Clean or OneLine first and is then escaped or
 * encoded for its format. WriteReport picks the writer by Kind, while printing calls
 * WriteHtmlReport directly.
 */
#include "TReportWriters.h"

#include "utils/UVymError.h"
#include "vantrel/UMountable.h"

#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace {

// Control characters have no place in a cell; tabs and line breaks become blanks where a format
// cannot hold them.
QString Clean(const QString& text) {
  // XML 1.0 forbids most control characters even in escaped form, so a stray U+0001 in a record
  // would spoil the spreadsheet file.
  QString result;
  result.reserve(text.size());
  for (const QChar c : text)
    if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') result += c;
  return result;
}

QString OneLine(const QString& text) {
  QString result = Clean(text);
  // The pair goes first so that a Windows line break becomes one blank: "a\r\nb" gives "a b", not
  // two blanks.
  result.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  for (QChar& c : result)
    if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
  return result;
}

bool Step(const TReportProgress& progress, int done, int total) {
  // An empty progress function means "go on"; calling an empty std::function would throw.
  return !progress || progress(done, total);
}

bool IsPlainNumber(const QString& text) {
  // Leading zeros, a plus sign, an exponent or a decimal comma keep a value as text, so "007" does
  // not turn into 7. The whole part is limited to 15 digits because a double holds about that many
  // exactly; a longer identifier would be rounded.
  static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]+)?$"));
  return number.match(text).hasMatch();
}

}  // namespace

QString TReport::Value(const TXmlNode& record, const QString& field) const {
  const TXmlNode e = record.FirstChildElement(field);
  // A missing element and an empty one both read as an empty string.
  return e ? e.Text() : QString();
}

QStringList TReport::Row(const TXmlNode& record) const {
  QStringList row;
  row.reserve(qsizetype(Columns.size()));
  // One cell for each column, in the same order and even when empty: the writers use a cell's
  // index to look up its column.
  for (const TReportColumn& column : Columns) row << Value(record, column.Name);
  return row;
}

TReport ReadPrintDocument(const TXmlDocument& document, const QString& title) {
  TReport report;
  const TXmlNode root = document.DocumentElement();
  VYM_ASSERT(root);
  const TXmlNode table = root.FirstChildElement(QStringLiteral("table"));
  if (table) report.Records = table.ChildElements(QStringLiteral("record"));
  const TXmlNode exportNode = root.FirstChildElement(QStringLiteral("export"));
  // " RTF " becomes "rtf", the form that later comparisons expect. Without an "export" element the
  // kind stays empty, which means printing.
  report.Kind = exportNode ? exportNode.Text().trimmed().toLower() : QString();
  const TXmlNode view = root.FirstChildElement(QStringLiteral("view"));
  // The caller's title wins; the view's name is used only when that title is empty.
  report.Title = title.isEmpty() && view ? view.Attr(QStringLiteral("name")) : title;
  // Without a view there are records but no columns. The "mak" format still works then, as it
  // reads its fields by name.
  if (!view) return report;

  QHash<QString, TXmlNode> fields;
  TXmlNodeList fieldList;
  if (const TXmlNode def = view.FirstChildElement(QStringLiteral("view-def"))) {
    fieldList = MountableNode(def).ChildElements(QStringLiteral("field"));
    // Keys are lower-cased to match the lower-cased column names below. When a name occurs twice,
    // the later field replaces the earlier one.
    for (const TXmlNode& f : fieldList) fields.insert(f.Attr(QStringLiteral("name")).toLower(), f);
  }
  TXmlNodeList columns = view.SelectNodes(QStringLiteral("columns/group/column"));
  if (columns.empty()) columns = fieldList;
  for (const TXmlNode& c : columns) {
    TReportColumn column;
    // The lower-cased name is both the key into the fields and the element name looked up in the
    // records.
    column.Name = c.Attr(QStringLiteral("name")).toLower();
    if (column.Name.isEmpty()) continue;
    const TXmlNode f = fields.value(column.Name);
    // An attribute present on the column wins even when it is empty, because its presence is
    // tested and not its value. A column with caption="" therefore shows its own name, not the
    // field's caption.
    auto attr = [&](const QString& name) {
      return c.HasAttr(name) ? c.Attr(name) : f ? f.Attr(name) : QString();
    };
    column.Caption = attr(QStringLiteral("caption"));
    if (column.Caption.isEmpty()) column.Caption = column.Name;
    bool ok = false;
    const int width = attr(QStringLiteral("width-print")).toInt(&ok);
    // A missing, zero, negative or unreadable width such as "120px" leaves the default of 80, so
    // the widths summed by the RTF writer stay positive.
    if (ok && width > 0) column.Width = width;
    column.AlignRight = attr(QStringLiteral("align")) == u"right";
    // Fields that the page's layer lacks were left out of the records.
    const bool present =
        report.Records.empty() || bool(report.Records.front().FirstChildElement(column.Name));
    // The first record stands for all of them. With no records at all the columns stay, and the
    // report consists of its headings.
    if (present) report.Columns.push_back(column);
  }
  return report;
}

// ---- rtf: an ASCII file; every other character is a Unicode escape with "?" for old readers.

namespace {
QByteArray RtfText(const QString& text) {
  QByteArray out;
  out.reserve(text.size() + 8);
  for (const QChar c : Clean(text)) {
    const char16_t u = c.unicode();
    // These three characters are RTF syntax; unescaped, a brace in a record would open or close a
    // group.
    if (u == u'\\' || u == u'{' || u == u'}') {
      out += '\\';
      out += char(u);
    } else if (u == u'\n') {
      // Only the line feed produces a break and the carriage return is dropped, so "\r\n" gives
      // one break.
      out += "\\line ";
    } else if (u == u'\r') {
    } else if (u == u'\t') {
      out += "\\tab ";
    } else if (u < 0x80) {
      out += char(u);
    } else {
      out += "\\u" + QByteArray::number(int(std::int16_t(u))) + '?';
    }
  }
  return out;
}
}  // namespace

bool WriteRtfReport(const TReport& report, QIODevice& out, const TReportProgress& progress) {
  out.write("{\\rtf1\\ansi\\ansicpg1251\\uc1\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\r\n");
  out.write("\\paperw16838\\paperh11906\\landscape\\margl567\\margr567\\margt567\\margb567\\f0\\fs18\r\n");
  out.write("{\\pard\\b\\fs24 " + RtfText(report.Title) + "\\par}\r\n");
  // Column widths in twips, scaled to the printable width of a landscape page.
  int total = 0;
  for (const TReportColumn& c : report.Columns) total += c.Width;
  // 15704 is the page width of 16838 less two margins of 567, so it must change together with the
  // line above that sets them. Widths of 80 and 240 give a scale of 49.075 and cells 3926 and
  // 11778 wide, which fill the page.
  const double scale = total > 0 ? 15704.0 / total : 1.0;
  QByteArray rowDef = "\\trowd\\trgaph57\\trleft0";
  int right = 0;
  for (const TReportColumn& c : report.Columns) {
    // \cellx wants the right edge of a cell, not its width, hence the running sum: the two columns
    // above give 3926 and 15704.
    right += int(std::lround(c.Width * scale));
    rowDef +=
        "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
        "\\cellx" +
        QByteArray::number(right);
  }
  rowDef += "\r\n";
  auto writeRow = [&](const QStringList& cells, bool header) {
    // RTF has no table object; each row carries its own definition, so the prepared one is
    // repeated.
    out.write(rowDef);
    for (int i = 0; i < cells.size(); ++i) {
      const bool alignRight = !header && report.Columns[size_t(i)].AlignRight;
      // The braces confine the bold of a heading to its cell.
      out.write(QByteArray("\\pard\\intbl") + (alignRight ? "\\qr" : "") + "{" + (header ? "\\b " : "") +
                RtfText(cells[i]) + "}\\cell\r\n");
    }
    out.write("\\row\r\n");
  };
  QStringList captions;
  for (const TReportColumn& c : report.Columns) captions << c.Caption;
  if (!report.Columns.empty()) writeRow(captions, true);
  const int count = int(report.Records.size());
  for (int i = 0; i < count; ++i) {
    // Without columns no rows are written, yet progress is still reported for each record.
    if (!report.Columns.empty()) writeRow(report.Row(report.Records[size_t(i)]), false);
    if (!Step(progress, i + 1, count)) return false;
  }
  // \pard leaves the table's paragraph settings, and the last brace closes the group opened by the
  // first line.
  out.write("\\pard\\par}\r\n");
  return true;
}

// ---- xls: the spreadsheet XML of office programs. Cells are typed: only a plain number is a
// number, everything else a string, so no text can become a formula.

bool WriteXlsReport(const TReport& report, QIODevice& out, const TReportProgress& progress) {
  QXmlStreamWriter xml(&out);
  xml.writeStartDocument();
  xml.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
  const QString ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
  xml.writeDefaultNamespace(ss);
  // The same namespace is declared twice because unprefixed attributes do not belong to a default
  // namespace; the "ss" prefix is what places the attributes in it.
  xml.writeNamespace(ss, QStringLiteral("ss"));
  xml.writeStartElement(ss, QStringLiteral("Workbook"));
  xml.writeStartElement(ss, QStringLiteral("Styles"));
  xml.writeStartElement(ss, QStringLiteral("Style"));
  xml.writeAttribute(ss, QStringLiteral("ID"), QStringLiteral("h"));
  // An empty element takes the attributes that follow and closes itself, so the next
  // writeEndElement closes Style, not Font.
  xml.writeEmptyElement(ss, QStringLiteral("Font"));
  xml.writeAttribute(ss, QStringLiteral("Bold"), QStringLiteral("1"));
  xml.writeEndElement();
  xml.writeStartElement(ss, QStringLiteral("Style"));
  // The identifiers "h" and "t" are referred to by the cells below: bold for headings, wrapped and
  // top-aligned for records.
  xml.writeAttribute(ss, QStringLiteral("ID"), QStringLiteral("t"));
  xml.writeEmptyElement(ss, QStringLiteral("Alignment"));
  xml.writeAttribute(ss, QStringLiteral("Vertical"), QStringLiteral("Top"));
  xml.writeAttribute(ss, QStringLiteral("WrapText"), QStringLiteral("1"));
  xml.writeEndElement();
  xml.writeEndElement();  // Styles

  // A sheet name has at most 31 characters and none of []:*?/\.
  QString sheet =
      OneLine(report.Title).remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]"))).left(31);
  // Forbidden characters are removed before the cut to 31, so they do not use up the length. A
  // title made of nothing else falls back to this name.
  if (sheet.trimmed().isEmpty()) sheet = QStringLiteral("Лист1");
  xml.writeStartElement(ss, QStringLiteral("Worksheet"));
  xml.writeAttribute(ss, QStringLiteral("Name"), sheet);
  xml.writeStartElement(ss, QStringLiteral("Table"));
  for (const TReportColumn& c : report.Columns) {
    xml.writeEmptyElement(ss, QStringLiteral("Column"));
    xml.writeAttribute(ss, QStringLiteral("Width"), QString::number(c.Width));
  }
  auto writeRow = [&](const QStringList& cells, bool header) {
    xml.writeStartElement(ss, QStringLiteral("Row"));
    for (const QString& cell : cells) {
      const QString text = Clean(cell);
      xml.writeStartElement(ss, QStringLiteral("Cell"));
      xml.writeAttribute(ss, QStringLiteral("StyleID"), header ? QStringLiteral("h") : QStringLiteral("t"));
      xml.writeStartElement(ss, QStringLiteral("Data"));
      // Headings are always strings, even when a caption looks like a number.
      xml.writeAttribute(
          ss, QStringLiteral("Type"),
          !header && IsPlainNumber(text) ? QStringLiteral("Number") : QStringLiteral("String"));
      // writeCharacters escapes the markup itself; escaping the text beforehand would show the
      // entities in the cell.
      xml.writeCharacters(text);
      xml.writeEndElement();
      xml.writeEndElement();
    }
    xml.writeEndElement();
  };
  QStringList captions;
  for (const TReportColumn& c : report.Columns) captions << c.Caption;
  writeRow(captions, true);
  const int count = int(report.Records.size());
  for (int i = 0; i < count; ++i) {
    writeRow(report.Row(report.Records[size_t(i)]), false);
    if (!Step(progress, i + 1, count)) return false;
  }
  // Closes the elements still open here: Table, Worksheet and Workbook.
  xml.writeEndDocument();
  return !xml.hasError();
}

// ---- html: one table; every text escaped, line breaks kept as breaks.

namespace {
QByteArray HtmlText(const QString& text) {
  // Escaping comes before the breaks are inserted, otherwise the <br> tags would be escaped too.
  // "a<b\r\nc" gives "a&lt;b<br>c".
  QString escaped = Clean(text).toHtmlEscaped();
  escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  escaped.replace(u'\r', u'\n');
  escaped.replace(QStringLiteral("\n"), QStringLiteral("<br>"));
  return escaped.toUtf8();
}
}  // namespace

QString KeepTogether(const QString& text) {
  const auto hasDigit = [](QStringView part) {
    return std::any_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
  };
  // Splitting keeps empty parts, so double blanks survive the joining, and an empty text still
  // yields one part.
  const QStringList parts = text.split(u' ');
  QString joined;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      const QString& left = parts[i - 1];
      const bool together =
          hasDigit(left) && hasDigit(parts[i]) && !left.endsWith(u',') && !left.endsWith(u';');
      // In "8 (495) 123-45-67" both blanks stand between parts with digits and are held. In "12,
      // 15" the comma leaves an ordinary blank, so a list can still wrap.
      joined += together ? QChar(0x00A0) : QChar(u' ');
    }
    // A hyphen beside a piece of one to three letters ("пр-т", "б-р") holds it to its word.
    const QStringList pieces = parts[i].split(u'-');
    QString word = pieces[0];
    // The length counts digits as well as letters, so "123-45-67" is held together, while
    // "Санкт-Петербург" (5 and 9) may break. An empty piece, as before the hyphen of "-1234", does
    // not count as short.
    for (qsizetype k = 1; k < pieces.size(); ++k) {
      const bool shortPiece = (pieces[k - 1].size() > 0 && pieces[k - 1].size() <= 3) ||
                              (pieces[k].size() > 0 && pieces[k].size() <= 3);
      word += (shortPiece ? QChar(0x2011) : QChar(u'-')) + pieces[k];
    }
    joined += word;
  }
  return joined;
}

bool WriteHtmlReport(const TReport& report, QIODevice& out, const TReportProgress& progress,
                     bool forPrinting) {
  // HtmlText returns UTF-8, which has to agree with the charset declared here.
  out.write(
      "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>" + HtmlText(report.Title) +
      "</title>\r\n<style>table{border-collapse:collapse}th,td{border:1px solid #888;padding:2px 4px;"
      "vertical-align:top;font:9pt sans-serif}th{background:#eee}</style>\r\n</head>\r\n<body>\r\n<h3>" +
      HtmlText(report.Title) + "</h3>\r\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\r\n<tr>");
  for (const TReportColumn& c : report.Columns) out.write("<th>" + HtmlText(c.Caption) + "</th>");
  out.write("</tr>\r\n");
  const int count = int(report.Records.size());
  for (int i = 0; i < count; ++i) {
    QByteArray row = "<tr>";
    const QStringList cells = report.Row(report.Records[size_t(i)]);
    // Exported pages keep ordinary blanks and hyphens; the non-breaking ones are put in for the
    // printed page alone.
    for (int k = 0; k < cells.size(); ++k)
      row += (report.Columns[size_t(k)].AlignRight ? "<td align=\"right\">" : "<td>") +
             HtmlText(forPrinting ? KeepTogether(cells[k]) : cells[k]) + "</td>";
    out.write(row + "</tr>\r\n");
    if (!Step(progress, i + 1, count)) return false;
  }
  out.write("</table>\r\n</body>\r\n</html>\r\n");
  return true;
}

// ---- txt: tab-separated lines in UTF-8 with a byte-order mark, so that office programs take the
// Cyrillic as it is; a cell with a tab, a quote or a line break is quoted, its quotes doubled.

namespace {
QByteArray TxtCell(const QString& text) {
  const QString clean = Clean(text);
  if (!clean.contains(u'\t') && !clean.contains(u'"') && !clean.contains(u'\n') && !clean.contains(u'\r'))
    return clean.toUtf8();
  QString quoted = clean;
  // The text a"b is written as "a""b". Line breaks stay as they are inside the quotes.
  quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return "\"" + quoted.toUtf8() + "\"";
}
QByteArray TxtLine(const QStringList& cells) {
  QByteArray line;
  for (int i = 0; i < cells.size(); ++i) {
    // Tabs stand between cells only, so a row has exactly as many fields as the report has
    // columns.
    if (i > 0) line += '\t';
    line += TxtCell(cells[i]);
  }
  return line + "\r\n";
}
}  // namespace

bool WriteTxtReport(const TReport& report, QIODevice& out, const TReportProgress& progress) {
  out.write("\xEF\xBB\xBF");
  QStringList captions;
  for (const TReportColumn& c : report.Columns) captions << c.Caption;
  out.write(TxtLine(captions));
  const int count = int(report.Records.size());
  for (int i = 0; i < count; ++i) {
    out.write(TxtLine(report.Row(report.Records[size_t(i)])));
    if (!Step(progress, i + 1, count)) return false;
  }
  return true;
}

// ---- mak: records of 42 lines after a "##" line, in windows-1251.

QByteArray ToWindows1251(const QString& text) {
  // The reverse table is built once, on the first call, by decoding each upper byte on its own:
  // 0xCF decodes to "П", so "П" maps back to 0xCF. Bytes that stand for no character are left out.
  static const QHash<char16_t, char> table = [] {
    QHash<char16_t, char> t;
    QStringDecoder decode("windows-1251");
    for (int b = 0x80; b < 0x100; ++b) {
      const char byte = char(b);
      const QString c = decode(QByteArray(&byte, 1));
      if (c.size() == 1 && c.at(0) != QChar::ReplacementCharacter) t.insert(c.at(0).unicode(), byte);
    }
    return t;
  }();
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text.at(i).unicode();
    // The lower half of windows-1251 is ASCII, so these characters need no lookup.
    if (u < 0x80) {
      out += char(u);
    } else if (const auto it = table.constFind(u); it != table.constEnd()) {
      out += it.value();
    } else {
      out += '?';
      // One question mark for a character written as a surrogate pair.
      if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    }
  }
  return out;
}

QStringList MakRecordLines(const TReport& report, const TXmlNode& record) {
  QStringList f(44);  // fields 2..43 by number
  // Each value is forced onto one line: a line break inside it would shift all the fields that
  // follow.
  auto v = [&](const char* name) {
    return OneLine(report.Value(record, QString::fromLatin1(name))).trimmed();
  };
  auto number = [&](const char* name) {
    bool ok = false;
    const double value = v(name).toDouble(&ok);
    // Missing or unreadable text gives no value instead of zero. The decimal sign must be a point,
    // so "45,5" is not read as a number.
    return ok ? std::optional<double>(value) : std::nullopt;
  };
  auto area = [&](const char* name) {
    const std::optional<double> a = number(name);
    // One decimal is kept unless it is zero: 45.5 gives "45.5" and 45 gives "45". Zero and
    // negative areas leave the line empty.
    return a && *a > 0 ? QString::number(*a, 'f', 1).replace(QStringLiteral(".0"), QString()) : QString();
  };
  // A deciding letter first, so that the reader takes the file for windows-1251 whatever follows.
  f[2] = QStringLiteral("Объявление ") + v("id");
  const int aptp = v("aptp_id").toInt();
  // A missing or unreadable code converts to 0 and so leaves the line empty; the other coded
  // fields below work alike.
  f[3] = aptp == 1 ? QStringLiteral("кв") : aptp == 2 ? QStringLiteral("комн") : QString();
  const QString street = v("street_name");
  const QString house = v("bldaddr");
  // A house number is written only together with a street: "Мира" and "5" give "Мира д.5".
  f[6] = street.isEmpty() ? QString() : house.isEmpty() ? street : street + QStringLiteral(" д.") + house;
  f[7] = v("metro_name").isEmpty() ? v("rgn_name") : v("metro_name");
  if (const int minutes = v("metro_dist").toInt(); minutes > 0) {
    // Anything but 2, a missing type included, counts as on foot: 10 minutes give "10 п" and
    // "пешком", with type 2 "10 т" and "транспортом".
    const bool onFoot = v("metro_dist_type").toInt() != 2;
    f[8] = QString::number(minutes) + (onFoot ? QStringLiteral(" п") : QStringLiteral(" т"));
    f[9] = onFoot ? QStringLiteral("пешком") : QStringLiteral("транспортом");
  }
  // The first count is preferred when positive; otherwise "rooms" is used, and the line stays
  // empty if that is not positive either.
  const int rooms = v("tlrmqt").toInt() > 0 ? v("tlrmqt").toInt() : v("rooms").toInt();
  if (rooms > 0) f[10] = QString::number(rooms);
  f[11] = area("sqtl");
  f[12] = area("sqlf");
  f[13] = area("sqkt");
  const QStringList roomAreas = v("sqdl").split(QStringLiteral(", "), Qt::SkipEmptyParts);
  f[14] = roomAreas.value(0);
  f[15] = roomAreas.mid(1).join(QStringLiteral(", "));
  const std::optional<double> dollars = number("prc_usd_calc");
  if (dollars && *dollars > 0) f[16] = QString::number(std::llround(*dollars));
  const int status = v("fltst_id").toInt();
  f[19] = status == 14 ? QStringLiteral("п") : status == 12 ? QStringLiteral("н") : QString();
  if (v("bldflr").toInt() > 0) f[20] = QString::number(v("bldflr").toInt());
  if (v("bldht").toInt() > 0) f[21] = QString::number(v("bldht").toInt());
  // House types of the sample tables: 1 brick, 2 panel, 3 monolith, 4 block.
  static const QString houseTypes[] = {QString(), QStringLiteral("к"), QStringLiteral("п"),
                                       QStringLiteral("м"), QStringLiteral("б")};
  const int houseType = v("bldtp_id").toInt();
  // The range test also guards the array index, since the code comes from the record.
  if (houseType >= 1 && houseType <= 4) f[22] = houseTypes[houseType];
  // Three outcomes: no value leaves the line empty, "0" gives "-", and a positive count gives "Б".
  // The telephone below follows the same pattern.
  if (!v("balcony").isEmpty()) f[24] = v("balcony").toInt() > 0 ? QStringLiteral("Б") : QStringLiteral("-");
  const int bath = v("san_id").toInt();
  f[25] = bath == 1 ? QStringLiteral("Р") : bath == 2 ? QStringLiteral("С") : QString();
  if (!v("phone_line").isEmpty())
    f[37] = v("phone_line").toInt() > 0 ? QStringLiteral("+") : QStringLiteral("-");
  f[38] = v("phones");
  f[43] = v("cm2_mak").isEmpty() ? v("cm_fmt") : v("cm2_mak");

  QStringList lines;
  // Unset fields are written as empty lines too, because the position alone tells the reader which
  // field a line is.
  for (int n = 2; n <= 43; ++n) {
    QString line = f[n].trimmed();
    // A line "##" would start a record; the reader trims the blank away again.
    if (line == u"##") line.prepend(u' ');
    lines << line;
  }
  return lines;
}

bool WriteMakReport(const TReport& report, QIODevice& out, const TReportProgress& progress) {
  const int count = int(report.Records.size());
  for (int i = 0; i < count; ++i) {
    QString block = QStringLiteral("##\r\n");
    // The report's columns play no part here; the fields are read from the record by fixed names,
    // so hiding a column in the view does not change this file.
    for (const QString& line : MakRecordLines(report, report.Records[size_t(i)]))
      block += line + QStringLiteral("\r\n");
    out.write(ToWindows1251(block));
    if (!Step(progress, i + 1, count)) return false;
  }
  return true;
}

bool WriteReport(const TReport& report, QIODevice& out, const TReportProgress& progress) {
  if (report.Kind == u"rtf") return WriteRtfReport(report, out, progress);
  if (report.Kind == u"xls") return WriteXlsReport(report, out, progress);
  if (report.Kind == u"html") return WriteHtmlReport(report, out, progress);
  if (report.Kind == u"txt") return WriteTxtReport(report, out, progress);
  if (report.Kind == u"mak") return WriteMakReport(report, out, progress);
  // Reached also for an empty kind, since printing does not come through here. The comparisons are
  // case-sensitive and rely on the lower-casing in ReadPrintDocument.
  throw EVymError(QStringLiteral("Неизвестный формат экспорта \"%1\"").arg(report.Kind));
}
