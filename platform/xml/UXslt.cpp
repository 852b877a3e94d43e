/*
 * Compiles stylesheets with libxslt and runs them on a copy of a node. FromFile and FromText run
 * the one-time setup, parse through ParseForXslt and pass the document to Compile, which returns a
 * shared processor; Transform runs it, and TransformToText also serialises the result. Imports and
 * document() come back into ParseForXslt through LocalLoader. Library messages reach a per-thread
 * buffer that a TMessageScope installs, so a scope must be open before a call whose errors are to
 * be reported.
 */
#include "UXslt.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QStringDecoder>

#include <libexslt/exslt.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxslt/documents.h>
#include <libxslt/imports.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

// libxml2 and libxslt report through callbacks; each thread collects into its own buffer.
thread_local QString* tMessages = nullptr;

// One message can arrive in several pieces, so pieces are appended as they come and split into
// lines only in Lines(). Outside a scope they are dropped, and a piece longer than 2047 bytes is
// cut.
void CollectMessage(void*, const char* format, ...) {
  if (!tMessages) return;
  char buffer[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  tMessages->append(QString::fromUtf8(buffer));
}

// Scopes nest: FromFile holds one while Compile opens another, and the destructor restores the
// outer buffer and handler. Text must stay put while the scope lives, because tMessages points at
// it, hence no copying.
class TMessageScope {
 public:
  TMessageScope() : Previous(tMessages), OldFunc(xmlGenericError), OldContext(xmlGenericErrorContext) {
    tMessages = &Text;
    xmlSetGenericErrorFunc(nullptr, CollectMessage);
  }
  ~TMessageScope() {
    tMessages = Previous;
    xmlSetGenericErrorFunc(OldContext, OldFunc);
  }
  TMessageScope(const TMessageScope&) = delete;
  TMessageScope& operator=(const TMessageScope&) = delete;

  QString Lines() const {
    QStringList lines = Text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines) line = line.trimmed();
    lines.removeAll(QString());
    return lines.isEmpty() ? QStringLiteral("ошибка без описания") : lines.join(QLatin1Char('\n'));
  }

 private:
  QString Text;
  QString* Previous;
  xmlGenericErrorFunc OldFunc;
  void* OldContext;
};

xsltSecurityPrefsPtr gPrefs = nullptr;
QMutex gCompileMutex;

// Stylesheets expand their internal entities, but nothing outside is read that way: no external DTD or
// entity, no network. Otherwise a document read by document() could pull any local file into a result.
constexpr int kParseOptions = XSLT_PARSE_OPTIONS;

void RefuseExternalEntity(void* ctx, const xmlChar* name, int type, const xmlChar* publicId,
                          const xmlChar* systemId, xmlChar* content) {
  if (type == XML_EXTERNAL_GENERAL_PARSED_ENTITY || type == XML_EXTERNAL_PARAMETER_ENTITY) {
    if (tMessages)
      tMessages->append(QStringLiteral("внешняя сущность \"%1\" не загружается\n")
                            .arg(QString::fromUtf8(reinterpret_cast<const char*>(name))));
    return;  // left undeclared: a reference to it is an error
  }
  xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
}

// Memory is the (already decoded) text to parse, or null to read Uri.
xmlDocPtr ParseForXslt(const QByteArray* memory, const char* uri, xmlDictPtr dict, int options) {
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return nullptr;
  if (dict) {  // documents of a stylesheet share its dictionary
    if (ctxt->dict) xmlDictFree(ctxt->dict);
    ctxt->dict = dict;
    // The context drops one reference when freed, so the shared dictionary gets one added here;
    // without it the stylesheet would lose its own.
    xmlDictReference(dict);
  }
  ctxt->sax->entityDecl = RefuseExternalEntity;
  const int safe = (options | XML_PARSE_NONET) & ~XML_PARSE_DTDLOAD;
  xmlDocPtr doc = memory ? xmlCtxtReadMemory(ctxt, memory->constData(), int(memory->size()), uri, "UTF-8",
                                             safe | XML_PARSE_IGNORE_ENC)
                         : xmlCtxtReadFile(ctxt, uri, nullptr, safe);
  if (doc && !ctxt->wellFormed) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  xmlFreeParserCtxt(ctxt);
  return doc;
}

// Imports and document() of local files; the security preferences are checked before.
xmlDocPtr LocalLoader(const xmlChar* uri, xmlDictPtr dict, int options, void* ctxt, xsltLoadType type) {
  xmlDocPtr doc = ParseForXslt(nullptr, reinterpret_cast<const char*>(uri), dict, options);
  // ctxt is a transformation context only for document(); for an import it is a stylesheet, so the
  // type is tested before the cast.
  if (doc && type == XSLT_LOAD_DOCUMENT) {
    auto* transform = static_cast<xsltTransformContextPtr>(ctxt);
    if (xsltNeedElemSpaceHandling(transform)) xsltApplyStripSpaces(transform, xmlDocGetRootElement(doc));
  }
  return doc;
}

// A refused operation stops the whole transformation, so that it cannot pass for success.
int Refuse(xsltSecurityPrefsPtr, xsltTransformContextPtr ctxt, const char*) {
  // Returning 0 refuses only this operation; the stopped state is what makes Transform throw.
  // While a stylesheet compiles there may be no context to stop.
  if (ctxt) ctxt->state = XSLT_STATE_STOPPED;
  return 0;
}

void InitXslt() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xsltInit();
    exsltRegisterAll();
    // This handler is process-wide, unlike the libxml2 one set by each scope; CollectMessage still
    // keeps threads apart through tMessages.
    xsltSetGenericErrorFunc(nullptr, CollectMessage);
    xsltSetLoaderFunc(LocalLoader);
    gPrefs = xsltNewSecurityPrefs();
    for (xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                      XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
      xsltSetSecurityPrefs(gPrefs, option, Refuse);
    // Compiling has no transformation context, so checks on imports use these defaults; Transform
    // sets the same preferences on its context.
    xsltSetDefaultSecurityPrefs(gPrefs);
  });
}

// " file" for texts that follow "Ошибка в XSL"; nothing for a stylesheet given as text.
QString ShownName(const QString& source) {
  return source.isEmpty() ? QString() : QLatin1Char(' ') + QDir::toNativeSeparators(source);
}

}  // namespace

TXslProcessorPtr TXslProcessor::FromFile(const QString& fileName) {
  InitXslt();
  const QString file = NormalizeFileName(fileName);
  CheckFileExists(file);
  TMessageScope messages;
  const QByteArray path = QFile::encodeName(file);
  xmlDocPtr doc = ParseForXslt(nullptr, path.constData(), nullptr, kParseOptions);
  if (!doc) throw EVymError(QStringLiteral("Ошибка в XSL%1: %2").arg(ShownName(file), messages.Lines()));
  return Compile(doc, file);
}

TXslProcessorPtr TXslProcessor::FromText(const QString& text, const QString& source) {
  InitXslt();
  TMessageScope messages;
  const QByteArray bytes = text.toUtf8();
  const QByteArray url = QFile::encodeName(source);
  // The text is decoded already: its declaration must not decode it again.
  xmlDocPtr doc = ParseForXslt(&bytes, source.isEmpty() ? nullptr : url.constData(), nullptr, kParseOptions);
  if (!doc) throw EVymError(QStringLiteral("Ошибка в XSL%1: %2").arg(ShownName(source), messages.Lines()));
  return Compile(doc, source);
}

// Owns doc from here on: it is freed with the stylesheet, or directly when libxslt returns none
// and leaves the document to the caller.
TXslProcessorPtr TXslProcessor::Compile(_xmlDoc* doc, const QString& source) {
  TMessageScope messages;
  xsltStylesheetPtr style = nullptr;
  {
    QMutexLocker lock(&gCompileMutex);
    style = xsltParseStylesheetDoc(doc);
  }
  // A stylesheet can come back with errors counted in it, so a non-null result is not yet success.
  if (style && style->errors > 0) {
    xsltFreeStylesheet(style);  // owns the document now
    style = nullptr;
  } else if (!style) {
    xmlFreeDoc(doc);
  }
  if (!style) throw EVymError(QStringLiteral("Ошибка в XSL%1: %2").arg(ShownName(source), messages.Lines()));
  return TXslProcessorPtr(new TXslProcessor(style, source));
}

TXslProcessor::~TXslProcessor() {
  xsltFreeStylesheet(Style);
}

TXmlDocument TXslProcessor::Transform(const TXmlNode& node) const {
  VYM_ASSERT(!node.IsNull());
  const TXmlDocument input = node.ToDocument();
  TMessageScope messages;
  xsltTransformContextPtr ctxt = xsltNewTransformContext(Style, input.Raw());
  if (!ctxt) throw EVymError(QStringLiteral("XSL%1: нет памяти").arg(ShownName(SourceName)));
  xsltSetCtxtSecurityPrefs(gPrefs, ctxt);
  xsltSetTransformErrorFunc(ctxt, nullptr, CollectMessage);
  xmlDocPtr result = xsltApplyStylesheetUser(Style, input.Raw(), nullptr, nullptr, nullptr, ctxt);
  // A stopped or failed run can still return a partial tree, for example when a refused write
  // comes halfway, so the state decides as well. It is read before the context is freed.
  const bool failed = !result || ctxt->state != XSLT_STATE_OK;
  xsltFreeTransformContext(ctxt);
  if (failed) {
    if (result) xmlFreeDoc(result);
    throw EVymError(
        QStringLiteral("Ошибка XSL-преобразования%1: %2").arg(ShownName(SourceName), messages.Lines()));
  }
  return TXmlDocument::Adopt(result);
}

QString TXslProcessor::TransformToText(const TXmlNode& node) const {
  const TXmlDocument result = Transform(node);
  xmlChar* buffer = nullptr;
  int size = 0;
  if (xsltSaveResultToString(&buffer, &size, result.Raw(), Style) != 0)
    throw EVymError(QStringLiteral("XSL%1: результат не записан").arg(ShownName(SourceName)));
  const QByteArray bytes(reinterpret_cast<const char*>(buffer), size);
  xmlFree(buffer);
  const xmlChar* encoding = nullptr;
  // The bytes are in the encoding named by xsl:output, which may stand in an imported stylesheet,
  // so the same name is looked up for decoding. With ISO-8859-1, é is the single byte E9, which is
  // not valid UTF-8 by itself.
  XSLT_GET_IMPORT_PTR(encoding, Style, encoding)
  QStringDecoder decoder(encoding ? reinterpret_cast<const char*>(encoding) : "UTF-8");
  if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
  return decoder.decode(bytes);
}
