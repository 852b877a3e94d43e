#include "MakTestSupport.h"

QString DictionaryXml(const QStringList& names, const QString& element) {
  QString records;
  for (const QString& n : names) records += QStringLiteral("<record name=\"%1\"/>").arg(n.toHtmlEscaped());
  return QStringLiteral(
             "<%2 class=\"DL.DataLayer\"><table class=\"DL.XMLTable\"><fields>"
             "<field name=\"name\" type=\"text\"/></fields><records>%1</records></table></%2>")
      .arg(records, element);
}

QString AdvertFieldsXml() {
  QString xml;
  for (const char* f :
       {"act_id",   "aptp_id",  "area_id",  "rgn_id",   "street_id", "fltst_id", "fltbl_id",  "tlrmqt",
        "farval",   "fartp_id", "sqtl",     "sqlf",     "sqkt",      "bldflr",   "bldht",     "bldtp_id",
        "fltph_id", "fltlv_id", "fltfr_id", "bldtr_id", "bldel_id",  "prc",      "prcunit_id"})
    xml += QStringLiteral("<field name=\"%1\" type=\"int\"/>").arg(QLatin1String(f));
  for (const char* f : {"rgn_text", "street_text", "bldaddr", "phones", "cm", "sqdl"})
    xml += QStringLiteral("<field name=\"%1\" type=\"text\"/>").arg(QLatin1String(f));
  return xml;
}

TLogCapture::TLogCapture() {
  TLogger& log = TLogger::Instance();
  A = QObject::connect(&log, &TLogger::MessageLogged,
                       [this](int type, const QString& text) { Lines.emplace_back(type, text); });
  B = QObject::connect(&log, &TLogger::JobEnded, [this](int job, int type, const QString& text) {
    if (job == 54872 || job == 252) JobEnds.emplace_back(type, text);
  });
  C = QObject::connect(&log, &TLogger::JobBegun,
                       [this](int job, const QString&, int) { JobBegins.push_back(job); });
}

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
