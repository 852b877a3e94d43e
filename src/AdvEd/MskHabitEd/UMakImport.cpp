#include "UMakImport.h"

#include "datalayer/URecordXml.h"
#include "log/ULog.h"
#include "ui/USplashForm.h"
#include "ui/UUserDialogs.h"
#include "utils/UPhoneUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QFile>
#include <QStringDecoder>

int GetFileEncoding(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EVymError(QStringLiteral("GetFileEncoding: Не удалось открыть файл \"%1\"").arg(fileName));
  const qint64 size = file.size();
  if (size < 0)
    throw EVymError(QStringLiteral("GetFileEncoding: Не удалось получить размер файла \"%1\"").arg(fileName));
  // An empty file decides nothing; its reader reports it as empty.
  if (size == 0) return 0;
  const uchar* bytes = file.map(0, size);
  if (!bytes)
    throw EVymError(QStringLiteral("GetFileEncoding: Не удалось спроекцировать файл \"%1\"").arg(fileName));
  const std::optional<int> encoding = DecideCodePage(bytes, size);
  file.unmap(const_cast<uchar*>(bytes));
  // Read in the wrong code page every advert would come in garbled.
  if (!encoding)
    throw EVymError(QStringLiteral("GetFileEncoding: Файл \"%1\" не является текстом ни в кодировке DOS "
                                   "(cp866), ни в кодировке Windows (cp1251)")
                        .arg(fileName));
  return *encoding;
}

TMakTable::TMakTable(const QString& fileName) : File(fileName) {
  const int encoding = GetFileEncoding(fileName);
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EVymError(
        QStringLiteral("TMakTable.Create: could not open file \"%1\" for read access").arg(fileName));
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw EVymError(QStringLiteral("TMakTable.Create: could not read a line from file \"%1\"").arg(fileName));
  // A file that no byte decides is taken as it stands, in the Windows code page.
  QStringDecoder decode(encoding == 1 ? "IBM866" : "windows-1251");
  const QString text = decode(bytes);

  enum class TState { Start, Seek, InRecord } state = TState::Start;
  QStringList record;
  qsizetype at = 0;
  for (;;) {
    const std::optional<QStringView> line = ReadMakLine(text, at);
    if (!line) {
      if (state == TState::Start)
        LogMsg(lmtWarning, QStringLiteral("file \"%1\" is empty").arg(fileName));
      else if (state == TState::InRecord)
        LogMsg(lmtWarning,
               QStringLiteral("could not complete reading rec #%1 from file \"%2\"because of unexpected EOF")
                   .arg(Records.size())
                   .arg(fileName));
      break;
    }
    const bool mark = *line == u"##";
    switch (state) {
      case TState::Start:
      case TState::Seek:
        if (mark) {
          record.clear();
          state = TState::InRecord;
        } else if (state == TState::Start) {
          LogMsg(lmtWarning, QStringLiteral("first line of \"%1\" does not contain ## mark").arg(fileName));
          state = TState::Seek;
        }
        break;
      case TState::InRecord:
        if (mark) {
          LogMsg(lmtWarning, QStringLiteral("could not complete reading rec #%1 from file \"%2 because of "
                                            "unexpected apperance ## mark")
                                 .arg(Records.size())
                                 .arg(fileName));
          record.clear();
        } else {
          record << line->toString();
          if (record.size() == kFieldLines) {
            Records.push_back(std::move(record));
            record = QStringList();
            state = TState::Seek;
          }
        }
        break;
    }
  }
}

std::optional<QStringView> TMakTable::ReadMakLine(const QString& text, qsizetype& at) {
  if (at >= text.size()) return std::nullopt;
  qsizetype end = text.indexOf(u'\n', at);
  if (end < 0) end = text.size();
  qsizetype lineEnd = end;
  if (lineEnd > at && text[lineEnd - 1] == u'\r') --lineEnd;
  const QStringView line = QStringView(text).mid(at, lineEnd - at);
  at = end + 1;
  return line;
}

const QStringList& TMakTable::Record(int index) const {
  VYM_ASSERT(index >= 0 && index < Count());
  return Records[size_t(index)];
}

namespace {
const QString& WithDictionaries(IDataLayer* areaLayer, IDataLayer* streetLayer, const QString& fileName) {
  VYM_ASSERT(areaLayer);
  VYM_ASSERT(streetLayer);
  return fileName;
}
}  // namespace

TMakImportRec::TMakImportRec(const QString& fileName, IDataLayer* areaLayer, IDataLayer* streetLayer,
                             const QString& agencyName, IDataLayer* placeLayer)
    : TMakTable(WithDictionaries(areaLayer, streetLayer, fileName)),
      Areas(areaLayer),
      Streets(streetLayer),
      AgencyName(agencyName) {
  if (placeLayer) Places.emplace(placeLayer);
}

std::optional<QString> TMakImportRec::GetMakField(int n) const {
  if (!Current || n < 2 || n > 43) return std::nullopt;
  QString value = Current->at(n - 2).trimmed();
  if (value.isEmpty()) return std::nullopt;
  return value;
}

namespace {

QString FieldText(const std::optional<QString>& value) {
  return value.value_or(QString());
}

// Statuses that a note names when the status field is empty, in the order they are tried.
struct TStatusWord {
  const char16_t* Pattern;
  int Status;
};
const TStatusWord kStatusWords[] = {
    {u"([^А-я])[Сс]воб[А-я]*\\.?", 4},  {u"([^А-я])[Аа]льт[А-я]*\\.?", 10},
    {u"([^А-я])[Рр]асс[А-я]*\\.?", 11}, {u"([^А-я])[Нн]еприв[А-я]*\\.?", 12},
    {u"([^А-я])[Пп]рив[А-я]*\\.?", 14}, {u"([^А-я])[Нн]овостр[А-я]*\\.?", 48}};

const std::vector<QRegularExpression>& StatusExpressions() {
  static const std::vector<QRegularExpression> list = [] {
    std::vector<QRegularExpression> v;
    for (const TStatusWord& w : kStatusWords) v.emplace_back(QString::fromUtf16(w.Pattern));
    return v;
  }();
  return list;
}

// The code of the first character of Value among the groups, 0 when in none.
int CodeOf(QChar c, std::initializer_list<std::pair<const char16_t*, int>> groups) {
  for (const auto& [chars, code] : groups)
    if (QStringView(chars).contains(c)) return code;
  return 0;
}

}  // namespace

void TMakImportRec::AddNotePart(TXmlNode& record, const QString& unplaced) {
  QString note = JoinNonEmpty({FieldText(GetMakField(38)), FieldText(GetMakField(39)),
                               FieldText(GetMakField(42)), FieldText(GetMakField(43))});
  const TExtractedPhones phones = ExtractPhonesFromText(note);
  if (phones.Found())
    record.AppendElement(QStringLiteral("phones"), JoinNonEmpty({phones.Local, phones.WithCode}));

  int status = 0;
  if (const std::optional<QString> f19 = GetMakField(19)) {
    status = *f19 == u"п" ? 14 : *f19 == u"н" ? 12 : 0;
  } else {
    note = u' ' + note + u' ';
    const auto& expressions = StatusExpressions();
    for (size_t i = 0; i < expressions.size(); ++i)
      if (ReplaceRegExprChanged(note, expressions[i], QString())) {
        status = kStatusWords[i].Status;
        break;
      }
  }
  if (status != 0) record.AppendElement(QStringLiteral("fltst_id"), QString::number(status));

  if (!AgencyName.isEmpty()) note.remove(AgencyName);
  static const QRegularExpression head(QStringLiteral("^[, ;]*"));
  static const QRegularExpression tail(QStringLiteral("[, ;]*$"));
  note.remove(head);
  note.remove(tail);
  // A place no dictionary knows stays in the note, ahead of it: the list and the editor show it there.
  note = JoinNonEmpty({unplaced, note});
  if (!note.isEmpty()) record.AppendElement(QStringLiteral("cm"), note);
}

TMakImportRec::TDistrict TMakImportRec::FindDistrict() const {
  TDistrict d;
  const std::optional<QString> f7 = GetMakField(7);
  if (!f7) return d;
  const QString name = NormalizeMetroName(*f7);
  // A station, else a town of the region; a name itself before one that only contains it.
  std::optional<int> station = Areas.FindExact(name);
  std::optional<int> town = station || !Places ? std::nullopt : Places->FindExact(name);
  if (!station && !town) station = Areas.FindContaining(name);
  if (!station && !town && Places) town = Places->FindContaining(name);
  if (station) {
    d.Id = station;
    d.Area = *station >= 1024 || *station == 153 ? 2 : 1;
  } else if (town) {
    d.Id = town;
  } else {
    d.Unplaced = f7->simplified();
  }
  return d;
}

void TMakImportRec::AddAddressPart(TXmlNode& record, const TDistrict& district) {
  const int area = district.Area;
  record.AppendElement(QStringLiteral("area_id"), QString::number(area));
  if (district.Id) record.AppendElement(QStringLiteral("rgn_id"), QString::number(*district.Id));

  const std::optional<QString> f6 = GetMakField(6);
  if (!f6) return;
  const QString lower = f6->toLower();
  QString street = *f6;
  QString house;
  qsizetype cut = lower.indexOf(QStringLiteral(" д."));
  qsizetype cutLength = 3;
  if (cut < 0) {
    cut = lower.indexOf(u',');
    cutLength = 1;
  }
  if (cut >= 0) {
    house = f6->mid(cut + cutLength).trimmed();
    street = f6->left(cut).trimmed();
  }
  if (street.startsWith(u'#')) street.clear();
  if (area == 2 && street.endsWith(QStringLiteral("М.О"))) street = street.chopped(3).trimmed();
  if (street.isEmpty()) {
    if (!house.isEmpty()) LastRemarks << QStringLiteral("дом \"%1\" без улицы не записан").arg(house);
    return;
  }
  const QString name = NormalizeStreetName(street);
  const std::optional<int> streetId = area == 1 ? Streets.Find(name) : std::nullopt;
  if (streetId)
    record.AppendElement(QStringLiteral("street_id"), QString::number(*streetId));
  else
    record.AppendElement(QStringLiteral("street"), name);  // the list and the editor show it as typed
  if (!house.isEmpty()) record.AppendElement(QStringLiteral("bldaddr"), house);
}

void TMakImportRec::AddRestParts(TXmlNode& record) {
  const auto add = [&](const char* name, int value) {
    record.AppendElement(QString::fromLatin1(name), QString::number(value));
  };
  const std::optional<QString> f14 = GetMakField(14), f15 = GetMakField(15);
  if (f14 || f15)
    record.AppendElement(QStringLiteral("sqdl"), JoinNonEmpty({FieldText(f14), FieldText(f15)}));

  if (const std::optional<QString> f24 = GetMakField(24)) {
    static const QStringList balconies = {QStringLiteral("Н"),  QStringLiteral("Б"),  QStringLiteral("Л"),
                                          QStringLiteral("БЛ"), QStringLiteral("2Б"), QStringLiteral("2Л"),
                                          QStringLiteral("3Б"), QStringLiteral("3Л")};
    const QString b = f24->toUpper();
    const int at = int(balconies.indexOf(b));
    add("fltbl_id", b == u"-" ? 1 : at >= 0 ? at + 1 : 2);
  }

  const QString type = FieldText(GetMakField(3)).toLower();
  add("aptp_id", type.startsWith(QStringLiteral("кв")) ? 1 : type.startsWith(QStringLiteral("ко")) ? 2 : 0);

  if (const std::optional<int> rooms = LeadingInt(FieldText(GetMakField(10)))) add("tlrmqt", *rooms);

  const QString f8 = FieldText(GetMakField(8));
  if (const std::optional<int> distance = LeadingInt(f8)) {
    static const QRegularExpression onFoot(QStringLiteral("^\\d+\\s*[пП]"));
    const bool walk = onFoot.match(f8).hasMatch() || FieldText(GetMakField(9)).toLower().startsWith(u'п');
    add("farval", *distance);
    add("fartp_id", walk ? 1 : 2);
  }

  const char* const areaNames[] = {"sqtl", "sqlf", "sqkt"};
  for (int i = 0; i < 3; ++i)
    if (const int tenths = ParseTenths(FieldText(GetMakField(11 + i))); tenths > 0) add(areaNames[i], tenths);

  if (const std::optional<int> floor = LeadingInt(FieldText(GetMakField(20)))) add("bldflr", *floor);
  if (const std::optional<int> floors = LeadingInt(FieldText(GetMakField(21)))) add("bldht", *floors);
  const auto first = [&](int n) -> std::optional<QChar> {
    const std::optional<QString> v = GetMakField(n);
    return v ? std::optional<QChar>(v->at(0)) : std::nullopt;
  };
  // Latin letters that look like the Cyrillic ones count as them.
  if (const auto c = first(22))
    add("bldtp_id", CodeOf(c->toLower(), {{u"ксkc", 5}, {u"мm", 7}, {u"б", 2}, {u"п", 3}}));
  if (const auto c = first(37)) add("fltph_id", CodeOf(*c, {{u"-_НнHБб0ОоOo", 1}, {u"+=ТтT123456789", 2}}));
  if (const auto c = first(25))
    add("fltlv_id", CodeOf(*c, {{u"-_НнH", 1}, {u"РрPp23456789", 3}, {u"СсCc", 2}}));
  if (const auto c = first(27))
    add("fltfr_id", CodeOf(c->toUpper(), {{u"-_НHЦ", 1}, {u"КK", 5}, {u"Д", 2}, {u"Л", 4}, {u"П", 6}}));
  if (const auto c = first(29)) add("bldtr_id", CodeOf(*c, {{u"+", 2}, {u"-", 1}}));
  if (const auto c = first(28)) add("bldel_id", CodeOf(*c, {{u"+", 2}, {u"-", 1}}));

  // Prices are kept in thousands: small numbers are thousands already, larger ones units.
  if (const std::optional<QString> f16 = GetMakField(16)) {
    const int whole = ParseTenths(*f16) / 10;
    const int price = whole < 10000 ? whole : whole / 1000;
    if (price > 0) {
      add("prc", price);
      add("prcunit_id", 2);
    }
  }
}

TXmlNode TMakImportRec::BuildMakRecordXml(int index) {
  Current = &Record(index);
  TXmlDocument doc = TXmlDocument::WithRoot(QStringLiteral("record"));
  TXmlNode record = doc.DocumentElement();
  record.AppendElement(QStringLiteral("act_id"), QStringLiteral("1"));
  LastRemarks.clear();
  const TDistrict district = FindDistrict();
  if (!district.Unplaced.isEmpty())
    LastRemarks << QStringLiteral(
                       "метро или населенный пункт \"%1\" не найден в словарях, он оставлен в "
                       "примечании")
                       .arg(district.Unplaced);
  AddNotePart(record, district.Unplaced);
  AddAddressPart(record, district);
  AddRestParts(record);
  Current = nullptr;
  return record;
}

QString MakFileFilter() {
  return QStringLiteral("Файлы формата \"МАКЛЕР\" (*.mak)");
}

namespace {

TComPtr<IDataLayer> DictionaryLayer(const TXmlNode& definition, const QString& path) {
  return VantrelFactory()->CreateObjectFromXMLNode(NodeOrDie(definition, path)).As<IDataLayer>();
}

}  // namespace

TMakImportResult RunMakImport(const TMakImportTarget& target, const QString& fileName) {
  VYM_ASSERT(target.MainLayer);
  IDataLayer* const layer = target.MainLayer;
  TLogJob job(54872, QStringLiteral("Начат импорт из: %1").arg(fileName), 100);
  TMakImportResult result;
  try {
    const TComPtr<IDataLayer> areas =
        DictionaryLayer(target.Definition, QStringLiteral("mak-import/area-data-layer"));
    const TComPtr<IDataLayer> streets =
        DictionaryLayer(target.Definition, QStringLiteral("mak-import/street-data-layer"));
    VYM_ASSERT(areas);
    VYM_ASSERT(streets);
    const TXmlNode placesNode =
        target.Definition.SelectSingleNode(QStringLiteral("mak-import/place-data-layer"));
    const TComPtr<IDataLayer> places =
        placesNode.IsNull() ? TComPtr<IDataLayer>()
                            : VantrelFactory()->CreateObjectFromXMLNode(placesNode).As<IDataLayer>();
    const QString agency = NodeAsStr(target.Definition, QStringLiteral("mak-import/agency-name")).trimmed();

    layer->DisableControls();
    std::unique_ptr<TMakImportRec> reader;
    // The posts stay whatever ends the run; the page then shows them.
    struct TFinally {
      IDataLayer* Layer;
      const TMakImportTarget& Target;
      ~TFinally() {
        TSplashForm::Clear();
        try {
          if (Layer->Editing()) Layer->CancelChanges();
          Layer->EnableControls(true);
          Target.RefreshMainLayer ? Target.RefreshMainLayer() : Layer->Refresh();
          if (Target.NotifyBaseChanged) Target.NotifyBaseChanged();
        } catch (const std::exception& e) {
          LogException(e, QStringLiteral("RunMakImport"));
        }
      }
    } finally{layer, target};

    reader = std::make_unique<TMakImportRec>(fileName, areas.Get(), streets.Get(), agency, places.Get());
    result.Count = reader->Count();
    const int step = result.Count > 100 ? result.Count / 100 : 1;
    for (int i = 0; i < result.Count; ++i) {
      try {
        layer->EditRec(-2);
        const TXmlNode record = reader->BuildMakRecordXml(i);
        for (const QString& remark : reader->Remarks())
          LogMsg(lmtWarning, QStringLiteral("mak items: %1: %2").arg(i).arg(remark));
        // A value the table has no field for would be dropped without a word.
        for (const TXmlNode& value : record.ChildElements())
          if (!layer->GetFieldIdByName(value.Name()))
            LogMsg(lmtWarning, QStringLiteral("mak items: %1: в таблице нет поля \"%2\", значение \"%3\" не "
                                              "записано")
                                   .arg(i)
                                   .arg(value.Name(), value.Text()));
        DOMNode2Record(layer, record);
        if (target.MarkBaseModified) target.MarkBaseModified();
        layer->PostChanges();
      } catch (const std::exception& e) {
        if (layer->Editing()) layer->CancelChanges();
        ++result.Errors;
        LogMsg(lmtError, QStringLiteral("mak items: %1, error: %2").arg(i).arg(ExceptionText(e)));
      }
      if (i % step == 0)
        TSplashForm::LogStr(QStringLiteral("Импортировано %1 из %2 записей").arg(i + 1).arg(result.Count), i,
                            result.Count);
    }
  } catch (const std::exception& e) {
    const QString text =
        QStringLiteral("При импорте из файла \"%1\" возникла ошибка: %2").arg(fileName, ExceptionText(e));
    job.Finish(lmtError, text);
    throw EVymError(text, ExceptionHelpContext(e));
  }
  if (result.Errors > 0) {
    UserDialogs().Inform(target.Parent, TMessageKind::Warning, QString(),
                         QStringLiteral("При импорте из файла \"%1\" возникло %2 ошибок, с.м. лог сообщения")
                             .arg(fileName)
                             .arg(result.Errors));
    job.Finish(
        lmtWarning,
        QStringLiteral("Импорт окончен, записей с ошибками: %1 из %2").arg(result.Errors).arg(result.Count));
  } else {
    job.Finish(lmtSuccess, QStringLiteral("Импорт успешно окончен"));
  }
  return result;
}
