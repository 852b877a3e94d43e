/*
 * Builds the table definitions that advert import tests feed to layers, and records what the
 * logger emits. Dictionaries are written with their records inline, while the advert fields are
 * copied from the built base definition, so a test table follows that schema. The log capture
 * listens to the logger singleton from construction to destruction, so it has to exist before the
 * code under observation runs.
 */
#include "MakTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

QString DictionaryXml(const QStringList& names, const QString& element) {
  QString records;
  // Names go into an attribute, so quotes, ampersands and angle brackets must be escaped.
  for (const QString& n : names) records += QStringLiteral("<record name=\"%1\"/>").arg(n.toHtmlEscaped());
  return QStringLiteral(
             "<%2 class=\"DL.DataLayer\"><table class=\"DL.XMLTable\"><fields>"
             "<field name=\"name\" type=\"text\"/></fields><records>%1</records></table></%2>")
      .arg(records, element);
}

QString AdvertFieldsXml() {
  const TXmlDocument def = TXmlDocument::Load(BuiltDefinitionDir() + QStringLiteral("MyBase/MyBaseDef.xml"));
  const TXmlNode fields =
      def.AsNode().SelectSingleNode(QStringLiteral("//msk_habit/data-layer/table/fields"));
  // A non-fatal check, since ASSERT cannot be used in a function that returns a value.
  EXPECT_FALSE(fields.IsNull());
  QString xml;
  for (const TXmlNode& field : fields.ChildElements(QStringLiteral("field"))) xml += field.Xml();
  return xml;
}

TLogCapture::TLogCapture() {
  TLogger& log = TLogger::Instance();
  A = QObject::connect(&log, &TLogger::MessageLogged,
                       [this](int type, const QString& text) { Lines.emplace_back(type, text); });
  B = QObject::connect(&log, &TLogger::JobEnded, [this](int job, int type, const QString& text) {
    // Job ends are filtered to these two jobs; JobBegins takes the start of any job.
    if (job == 54872 || job == 252) JobEnds.emplace_back(type, text);
  });
  C = QObject::connect(&log, &TLogger::JobBegun,
                       [this](int job, const QString&, int) { JobBegins.push_back(job); });
}

// The lambdas hold this and the logger outlives the capture, so a connection left in place would
// write into a destroyed object.
TLogCapture::~TLogCapture() {
  QObject::disconnect(A);
  QObject::disconnect(B);
  QObject::disconnect(C);
}

QStringList TLogCapture::Texts(int type) const {
  QStringList texts;
  for (const auto& [t, text] : Lines)
    if (t == type) texts << text;
  return texts;
}
