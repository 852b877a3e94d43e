/*
 * Imports adverts from a spreadsheet by posting the file to a conversion service and appending the
 * adverts of its XML reply to the main layer. Each advert is reduced to a text key and skipped if
 * a live record already has the same key, so importing a file again adds only what is new. One
 * pass runs from the file check through the request and the reply check to the appending. Failures
 * of the request, the reply or the appending open a dialog, and its retry answer starts the whole
 * pass again.
 */
#include "URealtoImport.h"

#include "UImportErrorForm.h"

#include "AdvEd/MskHabitEd/UMakImportUtils.h"
#include "lib/utils/UHttpUtils.h"

#include "datalayer/UDataLayerFactory.h"
#include "log/ULog.h"
#include "ui/USplashForm.h"
#include "ui/UUserDialogs.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QFileInfo>
#include <QUrl>

#include <array>

namespace {

// Every progress call of a pass uses this one job number, so each way out of the pass has to end
// the job itself.
constexpr int kJob = 252;
const QString kServicePath = QStringLiteral("/cgi-bin/dip/virtdip.pl");

// The order matters: CollectCommreKeys looks up its field ids in this order and relies on KeyOf
// asking for the values in the same one.
const std::array<const char*, 14> kKeyFields = {"area_id",    "max_sq",   "min_sq",     "obtp_id", "optp_id",
                                                "parking_id", "guard_id", "prcunit_id", "prc",     "rgn_id",
                                                "str_id",     "str_text", "bldaddr",    "cm"};

// A missing element and a blank one both give an empty string, and callers treat the two alike.
QString Child(const TXmlNode& advert, const QString& name) {
  const TXmlNode n = advert.FirstChildElement(name);
  return n.IsNull() ? QString() : n.Text().trimmed();
}

// Areas come in m2 and are kept in tenths.
QString AreaTenths(const QString& text) {
  // Text without a digit stays empty and does not become 0, so in the key it equals a record that
  // has no value. An area of 50 becomes 500.
  if (!text.contains(QRegularExpression(QStringLiteral("\\d")))) return QString();
  return QString::number(ParseTenths(text));
}

// A reply advert's value of a key field, as the record it becomes holds it.
QString AdvertValue(const TXmlNode& advert, const QString& field) {
  // This mapping has to mirror CopyAdvert. If a field were copied from one element and keyed from
  // another, the stored record would not match its own advert, and the next import would add it
  // again.
  if (field == u"area_id") return Child(advert, QStringLiteral("area"));
  if (field == u"max_sq" || field == u"min_sq") return AreaTenths(Child(advert, field));
  if (field == u"prcunit_id") return Child(advert, QStringLiteral("prc_unit_id"));
  if (field == u"str_text")
    return Child(advert, QStringLiteral("area")).toInt() == 2 ? Child(advert, QStringLiteral("str"))
                                                              : QString();
  return Child(advert, field);
}

// Joins names and quoted values into one string, such as area_id: "1";max_sq: "500"; and so on.
// The names keep equal values in different fields apart. The callback is called exactly once for
// each field, in table order.
QString KeyOf(const std::function<QString(const QString& field)>& value) {
  QString key;
  for (const char* f : kKeyFields) {
    const QString field = QString::fromLatin1(f);
    key += field + QStringLiteral(": \"") + value(field) + QStringLiteral("\";");
  }
  return key;
}

// An advert list is empty or holds adverts, beside whatever else the service adds to it (those are
// passed over); a page of text that the service did not mean as a list holds no advert at all.
bool IsAdvertList(const TXmlNode& reply) {
  // Loose text directly under the root marks a page of prose, not a list. A root with no children
  // is a valid empty list, and otherwise one child with an aptp element is enough.
  if (!reply.SelectNodes(QStringLiteral("text()[normalize-space()]")).empty()) return false;
  const TXmlNodeList children = reply.ChildElements();
  if (children.empty()) return true;
  for (const TXmlNode& n : children)
    if (!n.FirstChildElement(QStringLiteral("aptp")).IsNull()) return true;
  return false;
}

// Posted counts records written during this pass, and Before those skipped as already present.
// Adverts of an unknown area or operation have no counter and show up only as the difference from
// Adverts.
struct TCounters {
  int Adverts = 0;
  int MoscowSale = 0, MoscowRent = 0, RegionSale = 0, RegionRent = 0, Before = 0;
  int Posted = 0;
};

QString Summary(const TCounters& c) {
  QString s = QStringLiteral("Всего обработано %1 зап., из них:\r\n").arg(c.Adverts);
  const std::pair<int, const char16_t*> lines[] = {
      {c.MoscowSale, u" в Москве продать: %1 зап.\r\n"},
      {c.MoscowRent, u" в Москве сдать: %1 зап.\r\n"},
      {c.RegionSale, u" в Московской области продать: %1 зап.\r\n"},
      {c.RegionRent, u" в Московской области сдать: %1 зап.\r\n"},
      {c.Before, u" пропущено: %1 зап., (были импортированы ранее)\r\n"}};
  // Zero lines are left out of the text but still enter the sum. With 10 adverts, 6 Moscow sales
  // and 3 skipped, the sum is 9 and the last line reports 1 record as not recognised.
  int sum = 0;
  for (const auto& [count, text] : lines) {
    sum += count;
    if (count > 0) s += QString::fromUtf16(text).arg(count);
  }
  if (sum != c.Adverts)
    s +=
        QStringLiteral("\r\n") + QString::number(c.Adverts - sum) + QStringLiteral(" записей неопознано\r\n");
  return s;
}

// The reply advert's elements into the record being edited, in the order of the field table.
void CopyAdvert(IDataLayer* layer, const TXmlNode& advert, int area) {
  // The element name is given only where it differs from the field's; otherwise CopyNodeToField
  // looks for an element named like the field.
  const auto copy = [&](const char* field, const char* element = "") {
    CopyNodeToField(layer, advert, QString::fromLatin1(field), QString(), QString::fromLatin1(element));
  };
  const auto copyArea = [&](const char* field) {
    const QString tenths = AreaTenths(Child(advert, QString::fromLatin1(field)));
    if (!tenths.isEmpty()) layer->SetFieldValue(layer->FieldIdByName(QString::fromLatin1(field)), tenths);
  };
  copy("act_id");
  copy("area_id", "area");
  copy("phones", "phs");
  copyArea("max_sq");
  copyArea("min_sq");
  for (const char* f : {"obtp_id", "optp_id", "parking_id", "guard_id"}) copy(f);
  copy("prcunit_id", "prc_unit_id");
  for (const char* f : {"prc", "rgn_id", "str_id"}) copy(f);
  // The street is taken as text only for area 2, the same condition that AdvertValue applies to
  // the key.
  if (area == 2) copy("str_text", "str");
  copy("bldaddr");
  copy("cm");
}

enum class TOutcome { Done, Retry };

// Appends the adverts; on any failure the open edit is dropped, and what was posted still counts.
TOutcome ProcessAdverts(const TRealtoImportTarget& target, const QString& fileName,
                        const TXmlNodeList& adverts) {
  IDataLayer* const layer = target.MainLayer;
  TCounters counters;
  counters.Adverts = int(adverts.size());
  BeginJob(kJob, QStringLiteral("Обработка записей..."), counters.Adverts);
  QSet<QString> keys;
  layer->DisableControls();
  // Clean-up shared by success and failure. An open edit is cancelled before the controls come
  // back and the layer is refreshed, and the base is marked as modified only if something was
  // posted.
  const auto finish = [&] {
    if (layer->Editing()) layer->CancelChanges();
    layer->EnableControls(true);
    if (counters.Posted > 0 && target.MarkBaseModified) target.MarkBaseModified();
    target.RefreshMainLayer ? target.RefreshMainLayer() : layer->Refresh();
    if (target.NotifyBaseChanged) target.NotifyBaseChanged();
  };
  try {
    // Inside the try, so that a failure to read the existing records also ends in the clean-up and
    // the dialog. The keys are gathered anew on every pass, retries included.
    CollectCommreKeys(target.KeyLayerXml, keys);
    for (int i = 0; i < counters.Adverts; ++i) {
      ProgressJob(kJob, i);
      const TXmlNode advert = adverts[size_t(i)];
      // The key is tested before area and operation, so an advert already present counts as
      // skipped whatever its kind.
      if (keys.contains(BuildCommreKey(advert))) {
        ++counters.Before;
        continue;
      }
      const int area = Child(advert, QStringLiteral("area")).toInt();
      const int operation = Child(advert, QStringLiteral("optp_id")).toInt();
      int* counter = area == 1 && operation == 1   ? &counters.MoscowSale
                     : area == 1 && operation == 2 ? &counters.MoscowRent
                     : area == 2 && operation == 1 ? &counters.RegionSale
                     : area == 2 && operation == 2 ? &counters.RegionRent
                                                   : nullptr;
      // Any other pair, such as area 3 or a missing optp_id, is passed over without an error and
      // left for Summary to report.
      if (!counter) continue;
      // Edit, fill, post, then count: an advert that fails on the way raises neither counter, and
      // its half-filled edit is cancelled in the clean-up.
      layer->EditRec(-2);
      CopyAdvert(layer, advert, area);
      layer->PostChanges();
      ++counters.Posted;
      ++*counter;
    }
  } catch (const std::exception& e) {
    const QString text = ExceptionText(e);
    // The clean-up may fail as well. That second error is only logged, so that the dialog shows
    // the one that stopped the import.
    try {
      finish();
    } catch (const std::exception& again) {
      LogException(again, QStringLiteral("ImportRealtoFile"));
    }
    if (counters.Posted > 0)
      LogMsg(lmtWarning, QStringLiteral("Импорт файла \"%1\" прерван, записей добавлено: %2")
                             .arg(fileName)
                             .arg(counters.Posted));
    TSplashForm::Clear();
    EndJob(kJob, lmtError, text);
    return ShowImportError(QStringLiteral("В процессе обработки файла \"%1\" возникла ошибка").arg(fileName),
                           text, target.Parent) == TImportErrorForm::kRetry
               ? TOutcome::Retry
               : TOutcome::Done;
  }
  finish();
  const QString summary = Summary(counters);
  TSplashForm::Clear();
  // The job message is the summary on one line, with its line breaks turned into semicolons.
  EndJob(kJob, lmtSuccess, QString(summary).replace(QStringLiteral("\r\n"), QStringLiteral("; ")));
  UserDialogs().Inform(target.Parent, TMessageKind::Information, QStringLiteral("Импорт данных"), summary);
  return TOutcome::Done;
}

// One pass of the import; Retry when the person asks for another.
TOutcome ImportOnce(const TRealtoImportTarget& target, const QString& fileName) {
  TSplashForm::LogStr(QString(), -1, 100);
  BeginJob(kJob, QStringLiteral("Импорт файла \"%1\"...").arg(fileName), 100);
  // A missing file raises an exception instead of offering a retry, so it leaves ImportRealtoFile
  // as well.
  if (!QFileInfo(fileName).isFile()) {
    const QString text = QStringLiteral("Файл \"%1\" не найден").arg(fileName);
    TSplashForm::Clear();
    EndJob(kJob, lmtError, text);
    throw EVymError(text);
  }

  QString url;
  TXmlNode reply;
  try {
    url = RealtoServiceUrl();
    const TXmlNode transport = MountableNodeOrDie(XMLDefRootNode(), QStringLiteral("http-transport"));
    reply = PostFileForMultipartFormData(transport, url, QStringLiteral("uploaded_file"), fileName);
  } catch (const std::exception& e) {
    // An empty url means the failure came before the address was known, from the settings;
    // otherwise the address is put in front of the error.
    const QString text =
        url.isEmpty() ? ExceptionText(e) : QStringLiteral("%1: %2").arg(url, ExceptionText(e));
    TSplashForm::Clear();
    EndJob(kJob, lmtError, text);
    return ShowImportError(QStringLiteral("В процессе импорта файла \"%1\" возникла ошибка").arg(fileName),
                           text, target.Parent) == TImportErrorForm::kRetry
               ? TOutcome::Retry
               : TOutcome::Done;
  }

  const auto fail = [&](const QString& message, const QString& details) {
    TSplashForm::Clear();
    EndJob(kJob, lmtError, details);
    return ShowImportError(message, details, target.Parent) == TImportErrorForm::kRetry ? TOutcome::Retry
                                                                                        : TOutcome::Done;
  };
  // The service reports its own failure as an HTML page. This is tested before the list check, so
  // that the person gets the message about a wrong file format along with the service's
  // explanation.
  if (NodeAsStr(reply.OwnerDocument().AsNode(), QStringLiteral("//root/h1")).contains(u"Software error"))
    return fail(QStringLiteral("Файл \"%1\" не является файлом \"REALTO\"").arg(fileName),
                QStringLiteral("%1 вернул ответ: %2")
                    .arg(url, NodeAsStr(reply.OwnerDocument().AsNode(), QStringLiteral("//root/pre"))));
  // The reply is quoted in the details, cut to 2000 characters so that a long page does not swamp
  // them.
  if (reply.IsNull() || !IsAdvertList(reply))
    return fail(QStringLiteral("В процессе обработки файла \"%1\" возникла ошибка").arg(fileName),
                QStringLiteral("%1 вернул ответ, в котором нет списка объявлений: %2")
                    .arg(url, reply.IsNull() ? QString() : reply.Xml().left(2000)));

  // Other elements of the reply are left out before any counting, so the totals cover only these.
  // If none are left, the pass ends as a success with no dialog.
  const TXmlNodeList adverts = reply.SelectNodes(QStringLiteral("*[aptp = 5]"));
  if (adverts.empty()) {
    TSplashForm::Clear();
    EndJob(kJob, lmtSuccess, QStringLiteral("Всего обработано 0 зап."));
    return TOutcome::Done;
  }
  return ProcessAdverts(target, fileName, adverts);
}

}  // namespace

// Builds the address from the configured host and a fixed path. An empty setting and a malformed
// one raise different errors, and ImportOnce shows either in its dialog.
QString RealtoServiceUrl() {
  // The setting may live in a settings file of its own, whose user copy an update leaves alone.
  const TXmlNode setting = XMLDefRootNode().SelectSingleNode(QStringLiteral("realto-import"));
  const QString host =
      setting ? NodeAsStr(MountableNode(setting), QStringLiteral("service-host"), QString()).trimmed()
              : QString();
  if (host.isEmpty())
    throw EVymError(QStringLiteral(
        "Не задан сервис преобразования файлов \"REALTO\" (настройка realto-import/service-host)"));
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  // Setting the authority and not just the host lets the setting carry a port. It could also carry
  // a user name or password, which the check below refuses.
  url.setAuthority(host, QUrl::StrictMode);
  url.setPath(kServicePath);
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
    throw EVymError(
        QStringLiteral("Неверный адрес сервиса преобразования файлов \"REALTO\": \"%1\"").arg(host));
  return url.toString();
}

void ImportRealtoFile(const TRealtoImportTarget& target, const QString& fileName) {
  VYM_ASSERT(target.MainLayer);
  // The import repeats until a pass ends with something other than a retry. The focus returns to
  // the grid after the last pass, whether or not anything was added.
  while (ImportOnce(target, fileName) == TOutcome::Retry) {
  }
  if (target.FocusGrid) target.FocusGrid();
}

QString RealtoFileFilter() {
  return QStringLiteral("Файлы формата \"REALTO\" (*.xls)");
}

void ExecuteImportRealto(const TRealtoImportTarget& target, const QString& lastPath,
                         const std::function<void(const QString&)>& setLastPath) {
  TFileDialogOptions options;
  options.Caption = target.Caption;
  options.Dir = lastPath;
  options.Filter = RealtoFileFilter();
  const std::optional<QString> file = GetOpenFileName(options, target.Parent);
  // Nothing was chosen, so the remembered folder stays as it was.
  if (!file) return;
  // Remembered before the import starts, so the choice is kept even if the import fails.
  if (setLastPath) setLastPath(*file);
  ImportRealtoFile(target, *file);
}

// Reads the keys through a layer of its own, built from the XML, and not through the one being
// edited. The field ids are looked up once, before the loop over the records.
void CollectCommreKeys(const QString& layerXml, QSet<QString>& keys) {
  const TComPtr<IDataLayer> layer = VantrelFactory()->CreateObjectFromXMLText(layerXml).As<IDataLayer>();
  VYM_ASSERT(layer);
  const std::optional<int> dead = layer->GetFieldIdByName(QStringLiteral("dead"));
  VYM_ASSERT(dead);
  std::array<int, kKeyFields.size()> ids{};
  for (size_t i = 0; i < kKeyFields.size(); ++i)
    ids[i] = layer->FieldIdByName(QString::fromLatin1(kKeyFields[i]));
  const int count = layer->RecordCount();
  for (int i = 0; i < count; ++i) {
    const std::optional<int> recId = layer->RecIdByIdx(i);
    if (!recId) continue;
    // Dead records give no key, so an advert that was removed can be imported again. An empty flag
    // counts as 0, which is alive.
    if (layer->GetFieldValue(*recId, *dead, vkInteger).value_or(QVariant(0)).toInt() != 0) continue;
    size_t at = 0;
    // The field name passed in is not needed: the counter walks through ids in step with KeyOf. An
    // absent value becomes an empty string, as a missing element does on the advert's side.
    keys.insert(KeyOf([&](const QString&) {
      return layer->GetFieldValue(*recId, ids[at++]).value_or(QVariant()).toString();
    }));
  }
}

// Must give the same string as CollectCommreKeys gives for the record this advert becomes, since
// ProcessAdverts compares the two as plain text.
QString BuildCommreKey(const TXmlNode& advert) {
  return KeyOf([&](const QString& field) { return AdvertValue(advert, field); });
}

void CopyNodeToField(IDataLayer* layer, const TXmlNode& node, const QString& field, const QString& suffix,
                     const QString& nodeName) {
  // An empty element leaves the field untouched instead of clearing it, and the suffix is added
  // only to a real value, so it never stands alone.
  const QString text = Child(node, nodeName.isEmpty() ? field : nodeName);
  if (!text.isEmpty()) layer->SetFieldValue(layer->FieldIdByName(field), text + suffix);
}
