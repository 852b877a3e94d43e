#pragma once
// What the advert file tests share: blocks of the file format, the dictionaries and the table an
// import writes into, and the log lines it leaves.

#include "AdvEd/MskHabitEd/UMakImport.h"

#include "log/ULog.h"
#include "xml/UXmlDom.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// One record: "##" and fields 2 to 43, the given ones set, as text.
inline QString MakBlock(const QMap<int, QString>& fields) {
  QString block = QStringLiteral("##\n");
  for (int n = 2; n <= 43; ++n) block += fields.value(n) + u'\n';
  return block;
}

// Stations and districts, then streets; record ids from 1 in this order.
inline const QStringList kAreaNames = {QStringLiteral("Соколиная Гора"), QStringLiteral("Сокол"),
                                       QStringLiteral("Вернадского Проспект"), QStringLiteral("Арбатская")};
inline const QStringList kStreetNames = {QStringLiteral("Тверская-Ямская 1-я ул."),
                                         QStringLiteral("Тверская ул."), QStringLiteral("Таллинская ул."),
                                         QStringLiteral("Арбат ул.")};

// A dictionary layer's definition, as an element of the given name.
QString DictionaryXml(const QStringList& names, const QString& element = QStringLiteral("data-layer"));
// The fields of the shipped Moscow flats table of the user's base.
QString AdvertFieldsXml();

// Log lines and job ends while it lives.
class TLogCapture {
 public:
  TLogCapture();
  ~TLogCapture();
  std::vector<std::pair<int, QString>> Lines;
  std::vector<std::pair<int, QString>> JobEnds;  // of job 54872 and 252: (type, text)
  std::vector<int> JobBegins;
  QStringList Texts(int type) const;

 private:
  QMetaObject::Connection A, B, C;
};
