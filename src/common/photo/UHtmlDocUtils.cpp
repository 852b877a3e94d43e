/*
 * Reads values from HTML pages in two ways and steers shown pages with small scripts. A shown page
 * is asked through ExecScript, with GetHtmlElementValue under the other reads; a file is parsed by
 * libxml2 into a tree that is searched and freed within the same call. Window sizes use 0 for a
 * missing or unreadable number, which the check for at least 1 then turns into no size.
 */
#include "UHtmlDocUtils.h"

#include "browser/UBrowserPage.h"
#include "browser/UWebBrowser.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

namespace {
// The element of the document's "all" collection: by id, else by name.
QString ElementScript(const QString& name) {
  return QStringLiteral("(document.getElementById(%1)||document.getElementsByName(%1)[0])")
      .arg(JsString(name));
}

QString Text(const xmlChar* s) {
  return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

// Walks an off-screen HTML tree for the element with that id or name.
xmlNodePtr FindElement(xmlNodePtr node, const QByteArray& name) {
  // Goes depth first in document order and tests id, then name, at each element. An earlier
  // element with a matching name therefore wins over a later one with a matching id, while the
  // script lookup tries the id in the whole document first.
  for (; node; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) {
      for (const char* attr : {"id", "name"}) {
        xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(attr));
        const bool match = value && name == reinterpret_cast<const char*>(value);
        // xmlGetProp returns a copy that belongs to the caller, so it is freed after the
        // comparison on both outcomes.
        xmlFree(value);
        if (match) return node;
      }
      if (xmlNodePtr found = FindElement(node->children, name)) return found;
    }
  }
  return nullptr;
}

// An absent and an empty value attribute are treated alike: the text content stands in. An element
// with no value and the text " 640 " gives "640".
QString ElementValue(xmlNodePtr e) {
  xmlChar* value = xmlGetProp(e, reinterpret_cast<const xmlChar*>("value"));
  QString text = Text(value);
  xmlFree(value);
  if (text.isEmpty()) {
    xmlChar* content = xmlNodeGetContent(e);
    text = Text(content);
    xmlFree(content);
  }
  return text.trimmed();
}

int ElementInt(xmlNodePtr root, const char* name) {
  xmlNodePtr e = FindElement(root, QByteArray(name));
  return e ? ElementValue(e).toInt() : 0;
}

htmlDocPtr ReadHtmlFile(const QString& file) {
  // The caller owns the returned document and frees it with xmlFreeDoc; it can be null.
  const QByteArray bytes = FileToBytes(file);
  return htmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                        HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
}
}  // namespace

// An element without a value property, such as a div, is asked for its value attribute, then for
// its text. A null from the script means that there is no element, which differs from an empty
// string.
std::optional<QString> GetHtmlElementValue(const QString& name, TWebBrowser* doc) {
  VYM_ASSERT(doc);
  const QVariant value =
      doc->ExecScript(QStringLiteral("(function(){var e=%1;if(!e)return null;var "
                                     "v=(e.value!==undefined&&e.value!==null)?String(e.value):"
                                     "(e.getAttribute('value')||'');return v!==''?v:e.innerText;})()")
                          .arg(ElementScript(name)));
  if (value.isNull()) return std::nullopt;
  return value.toString();
}

int GetHtmlElementInt(const QString& name, TWebBrowser* doc, int def) {
  bool ok = false;
  // The whole trimmed text must be a number: " 640 " gives 640, while "640px" or a missing element
  // gives def.
  const int value = GetHtmlElementValue(name, doc).value_or(QString()).trimmed().toInt(&ok);
  return ok ? value : def;
}

std::optional<QSize> GetDocWindowSize(TWebBrowser* doc) {
  VYM_ASSERT(doc);
  const QSize size(GetHtmlElementInt(QStringLiteral("window-width"), doc, 0),
                   GetHtmlElementInt(QStringLiteral("window-height"), doc, 0));
  if (size.width() < 1 || size.height() < 1) return std::nullopt;
  return size;
}

std::optional<QSize> GetHtmlFileWindowSize(const QString& htmlFile) {
  try {
    htmlDocPtr doc = ReadHtmlFile(htmlFile);
    if (!doc) return std::nullopt;
    const QSize size(ElementInt(xmlDocGetRootElement(doc), "window-width"),
                     ElementInt(xmlDocGetRootElement(doc), "window-height"));
    xmlFreeDoc(doc);
    if (size.width() < 1 || size.height() < 1) return std::nullopt;
    return size;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

int GetBannerIntParam(const QString& htmlFile, const QString& name, int def) {
  try {
    htmlDocPtr doc = ReadHtmlFile(htmlFile);
    if (!doc) return def;
    xmlNodePtr parameters = FindElement(xmlDocGetRootElement(doc), QByteArrayLiteral("parameters"));
    xmlNodePtr e = parameters ? FindElement(parameters->children, name.toUtf8()) : nullptr;
    bool ok = false;
    // The parameter must be a direct child of the "parameters" element; a match nested deeper
    // gives def. The value is read before the tree is freed, since e points into it.
    const int value = e && e->parent == parameters ? ElementValue(e).toInt(&ok) : 0;
    xmlFreeDoc(doc);
    return ok ? value : def;
  } catch (const std::exception&) {
    return def;
  }
}

void CenterFormOnScreen(QWidget* form, int width, int height) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // The full screen area is used, with the task bar's part included. On a screen of 1920 by 1080,
  // a form of 800 by 600 goes to 560, 240. Without a screen it goes to 0, 0.
  const QRect area = screen ? screen->geometry() : QRect(0, 0, width, height);
  form->resize(width, height);
  form->move(area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2);
}

void SizeFormFromHtmlFile(QWidget* form, const QString& htmlFile) {
  if (const std::optional<QSize> size = GetHtmlFileWindowSize(htmlFile))
    CenterFormOnScreen(form, size->width(), size->height());
}

void SetStateButton(TWebBrowser* doc, int state) {
  VYM_ASSERT(doc);
  // The value is set as attribute and as property, since changing one does not reliably change the
  // other, and before the click, so that the click handler finds it.
  doc->ExecScript(
      QStringLiteral("(function(){var e=document.getElementById('StateButton');"
                     "if(e instanceof HTMLElement){e.setAttribute('value','%1');e.value='%1';e.click();}})()")
          .arg(state));
}

void SetErrorMessage(TWebBrowser* doc, const QString& text) {
  VYM_ASSERT(doc);
  // Assigning innerText shows the message as plain text, so markup in it is not interpreted.
  doc->ExecScript(
      QStringLiteral("(function(){var e=document.getElementById('error_msg');if(e)e.innerText=%1;})()")
          .arg(JsString(text)));
}

void ClearBrowser(TWebBrowser* wb) {
  // A null browser is accepted here, unlike in the functions above that assert.
  if (!wb) return;
  wb->EnsureView();
  wb->Navigate(QUrl(QStringLiteral("about:blank")));
  wb->WaitReadyState(rsComplete, false, 3000);
}
