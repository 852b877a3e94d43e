/*
 * SetCaption turns the marked caption into rich text in which each link's href is just its index.
 * A click brings that index back, and the handler looks up the text in Links, which matches the
 * same caption with the same pattern, so the numbers agree.
 */
#include "ULinkLabel.h"

#include "UGuard.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& LinkPattern() {
  // The lazy match ends each link at the nearest closing mark, so two links in a caption stay
  // separate; a link may span lines.
  static const QRegularExpression pattern(QStringLiteral("<link>(.*?)</link>"),
                                          QRegularExpression::DotMatchesEverythingOption);
  return pattern;
}

QString ToHtml(const QString& plain) {
  // Escaping comes first, or the line breaks added below would be escaped as well.
  QString html = plain.toHtmlEscaped();
  html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  html.replace(u'\n', QStringLiteral("<br>"));
  return html;
}

}  // namespace

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::RichText);
  setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  setOpenExternalLinks(false);
  setWordWrap(true);
  connect(this, &QLabel::linkActivated, this, Guarded([this](const QString& href) {
            bool ok = false;
            const int index = href.toInt(&ok);
            const QStringList links = Links();
            if (ok && index >= 0 && index < links.size()) Q_EMIT LinkClicked(index, links[index]);
          }));
}

TLinkLabel::TLinkLabel(const QString& caption, QWidget* parent) : TLinkLabel(parent) {
  SetCaption(caption);
}

void TLinkLabel::SetCaption(const QString& caption) {
  CaptionText = caption;
  QString html;
  qsizetype at = 0;
  int index = 0;
  for (const QRegularExpressionMatch& m : LinkPattern().globalMatch(caption)) {
    html += ToHtml(caption.mid(at, m.capturedStart() - at));
    // The link text goes in last, so a "%1" inside it is not taken for a placeholder.
    html += QStringLiteral("<a href=\"%1\">%2</a>").arg(index++).arg(ToHtml(m.captured(1)));
    at = m.capturedEnd();
  }
  html += ToHtml(caption.mid(at));
  setText(html);
}

QString TLinkLabel::PlainText() const {
  QString text = CaptionText;
  text.replace(LinkPattern(), QStringLiteral("\\1"));
  return text;
}

QStringList TLinkLabel::Links() const {
  QStringList links;
  for (const QRegularExpressionMatch& m : LinkPattern().globalMatch(CaptionText)) links << m.captured(1);
  return links;
}
