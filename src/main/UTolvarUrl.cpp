/*
 * Internal URLs are resolved here to action objects by configuration and then executed. A call
 * splits the URL, looks its host and path up in the "actions" section, creates the object of the
 * class named there and hands it a cleaned address with one merged parameter string. The section
 * is kept in the factory's object registry, so successive calls share it. An action is chosen by
 * exact path or by regular expression, and in the second case the substitution also supplies extra
 * parameters and possibly a new URL.
 */
#include "UTolvarUrl.h"

#include "com/UDomObject.h"
#include "log/ULog.h"
#include "utils/UUrlUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

const QString kActionsKey = QStringLiteral("actions");

// Read from the definition once per process; later calls find it in the object registry.
TXmlNode ActionsSection() {
  if (TXmlNode cached = DomNodeOf(VantrelFactory()->FindObject(kActionsKey).Get())) return cached;
  const TXmlNode section = MountableNodeOrDie(XMLDefRootNode(), kActionsKey);
  VantrelFactory()->RegisterObject(kActionsKey, MakeDomObject(section));
  VYM_ASSERT(VantrelFactory()->FindObject(kActionsKey));
  return section;
}

// Hosts and paths come from the URL: they are compared as values, never put into an XPath.
TXmlNodeList ActionsOfHost(const TXmlNode& section, const QString& host) {
  // Element names are matched to the host without regard to case. Several elements for one host
  // are pooled in document order, and FindAction depends on that order.
  TXmlNodeList actions;
  for (const TXmlNode& child : section.ChildElements())
    if (child.Name().compare(host, Qt::CaseInsensitive) == 0)
      for (const TXmlNode& action : child.ChildElements(QStringLiteral("action"))) actions.push_back(action);
  return actions;
}

struct TFoundAction {
  TXmlNode Node;
  QString Extra;
  QString Url;  // rewritten by "url-template", else the URL as given
  bool Rewritten = false;
};

// Works in two passes over the host's actions. The exact "url" pass covers the whole list first,
// so a literal path wins over a pattern that stands earlier in the definition. A host without
// actions raises a plain EVymError, whereas a known host with no fitting pattern raises
// EPathNotFound.
TFoundAction FindAction(const TXmlNode& section, const QString& host, const QString& path,
                        const QString& url) {
  const TXmlNodeList actions = ActionsOfHost(section, host);
  for (const TXmlNode& action : actions)
    if (action.HasAttr(QStringLiteral("url")) && action.Attr(QStringLiteral("url")) == path)
      return {action, action.Attr(QStringLiteral("extra-info")), url, false};
  if (actions.empty())
    throw EVymError(QStringLiteral("Узел \"%1/action\" не найден в %2").arg(host, DescribeNode(section)));

  // The first element whose pattern matches and whose template gives a text is the action.
  for (const TXmlNode& action : actions) {
    const QString pattern = action.Attr(QStringLiteral("url_reg_expr"));
    const QString templ = action.Attr(QStringLiteral("templ"));
    if (pattern.isEmpty() || templ.isEmpty()) continue;
    const QString extra = RegExpSubstitute(pattern, path, templ);
    // Empty means either no match or a template that came out blank; both move on to the next
    // element.
    if (extra.isEmpty()) continue;
    const QString urlTemplate = action.Attr(QStringLiteral("url-template"));
    if (urlTemplate.isEmpty()) return {action, extra, url, false};
    return {action, extra, RegExpSubstitute(pattern, path, urlTemplate), true};
  }
  throw EPathNotFound(QStringLiteral("NavigateTolvarURL: RegExpr not found for %1").arg(url));
}

// The parameters of the URL without their "?"; a fragment is no parameter.
QString QueryOf(const TUrlParts& parts) {
  if (!parts.Params.startsWith(u'?')) return {};
  // For "?a=1#top" the hash is at 4, so three characters from position 1 give "a=1". Without a
  // hash the length is -1, which takes all the rest.
  const qsizetype hash = parts.Params.indexOf(u'#');
  return parts.Params.mid(1, hash < 0 ? -1 : hash - 1);
}

QString Joined(const QString& params, const QString& more) {
  if (more.isEmpty()) return params;
  return params.isEmpty() ? more : params + u'&' + more;
}

}  // namespace

bool IsTolvarURL(const QString& url) {
  return ParseUrl(url).Scheme == QLatin1String("tolvar");
}

// Walks the template once, copying plain characters and expanding references. Pattern
// "/(\d+)/(\w+)" on "/12/ab" with template "&id=$1&k=${2}" gives "&id=12&k=ab". The short form
// reads a single digit, so "$12" is group 1 followed by "2"; groups from 10 up need braces.
QString RegExpSubstitute(const QString& pattern, const QString& text, const QString& templ) {
  const QRegularExpression re(pattern);
  if (!re.isValid())
    throw EVymError(
        QStringLiteral("Ошибка в регулярном выражении \"%1\": %2").arg(pattern, re.errorString()));
  const QRegularExpressionMatch match = re.match(text);
  if (!match.hasMatch()) return {};
  QString result;
  for (qsizetype i = 0; i < templ.size(); ++i) {
    const QChar c = templ[i];
    // A backslash makes the next character literal, so "\$1" yields "$1"; one at the very end is
    // copied as it is.
    if (c == u'\\' && i + 1 < templ.size()) {
      result += templ[++i];
    } else if (c == u'$' && i + 1 < templ.size() && templ[i + 1] == u'&') {
      result += match.captured(0);
      ++i;
    } else if (c == u'$' && i + 1 < templ.size() && templ[i + 1].isDigit()) {
      result += match.captured(templ[++i].digitValue());
    } else if (c == u'$' && i + 1 < templ.size() && templ[i + 1] == u'{') {
      const qsizetype close = templ.indexOf(u'}', i + 2);
      bool ok = false;
      const int group = close < 0 ? -1 : templ.mid(i + 2, close - i - 2).toInt(&ok);
      // Without a closing brace or a number inside, only the "$" is copied here and the loop goes
      // on with "{" as ordinary text.
      if (!ok) {
        result += c;
        continue;
      }
      result += match.captured(group);
      i = close;
    } else {
      result += c;
    }
  }
  return result;
}

bool NavigateTolvarURL(const QString& url, IUnknown* host, const QString& extraParams, bool verbose) {
  if (!IsTolvarURL(url)) return false;
  if (verbose) LogMsg(lmtInfo, QStringLiteral("NavigateTolvarURL 1"));

  const TUrlParts parts = ParseUrl(url);
  QString params = Joined(QueryOf(parts), extraParams);
  // From here on the URL has neither port nor parameters.
  QUrl bare;
  bare.setScheme(parts.Scheme);
  bare.setHost(parts.Host);
  bare.setPath(parts.Path);
  const QString address = bare.toString();

  const TFoundAction found = FindAction(ActionsSection(), parts.Host, parts.Path, address);
  const QString className = found.Node.Attr(QStringLiteral("class"));
  TComPtr<IUrlAction> action = VantrelFactory()->CreateObjectByClassName(className).As<IUrlAction>();
  if (!action)
    throw EVymError(QStringLiteral("Объект класса \"%1\" не поддерживает IUrlAction").arg(className));

  // The extra text starts with its separator; alone it is passed whole.
  if (found.Extra.size() > 1) params = params.isEmpty() ? found.Extra : params + u'&' + found.Extra.mid(1);
  // The URL is one value in the parameter list: its own "&" and "=" must not split it.
  if (found.Rewritten)
    params = Joined(params,
                    QStringLiteral("url=") + QString::fromLatin1(QUrl::toPercentEncoding(found.Url, ":/?")));

  LogMsgFmt(lmtInfo, QStringLiteral("Вызов \"%1, %2\". . ."), MaskUrlPassword(found.Url),
            MaskUrlPassword(params));
  if (verbose) LogMsg(lmtInfo, QStringLiteral("NavigateTolvarURL 2"));
  TComPtr<IVymMainForm> form = ComQuery<IVymMainForm>(host);
  // A failing result raises here, so true is returned only after the action succeeded.
  OleCheck(action->Execute(form.Get(), found.Url, params));
  if (verbose) LogMsg(lmtInfo, QStringLiteral("NavigateTolvarURL 3"));
  return true;
}
