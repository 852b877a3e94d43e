/*
 * Keeps the advert tables of the local base: it counts their records, marks records for
 * publication and stamps the marks once an upload is known. InitMyBase builds one TMyBase and
 * registers it with the Vantrel factory, where the free functions look it up. Publish marks the
 * ticked categories and converts the tables; later ApplyUploaded or ApplyUploadedAll takes the
 * upload number, reached through each table's "uploaded" attribute, and turns pending marks into
 * stamps. One Synchronized flag sums up the tables' state between these calls.
 */
#include "UMyBase.h"

#include "UMyBaseUtils.h"
#include "UPublicationUtils.h"

#include "common/IGeoDic.h"
#include "common/UBaseDataModule.h"
#include "common/UParamUtils.h"

#include "datalayer/UDataLayerFactory.h"
#include "datalayer/UTableFile.h"
#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "utils/UIniFile.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace {

// Serves both as the object's key in the factory and as the prefix of layer names: a table "flats"
// has the layer "MyBaseDataModule.flats". The item looked up in the TMyBase constructor carries
// the same name as a literal, so the two must change together.
const QString kRegistryName = QStringLiteral("MyBaseDataModule");
const QString kMark = QStringLiteral("mark_for_publication");

QString LayerName(const QString& table) {
  return kRegistryName + u'.' + table;
}

// Does not return, which is why callers use a pointer or an optional right after testing it and
// calling this.
[[noreturn]] void Fail(int line, const QString& text) {
  throw EAssertionFailed(QStringLiteral("AdvEd/MyBase/UMyBase"), line, text);
}

// Gives nothing both for an absent value and for one that does not convert to an integer. Callers
// that read marks add value_or(0), so such a record counts as having no flags.
std::optional<std::int32_t> IntValue(IDataLayer* layer, int recId, int field) {
  const std::optional<QVariant> value = layer->GetFieldValue(recId, field, vkInteger);
  if (!value) return std::nullopt;
  bool ok = false;
  const int number = value->toInt(&ok);
  return ok ? std::optional<std::int32_t>(number) : std::nullopt;
}

// Every post from here to Commit is one transaction; leaving by an exception rolls them back.
class TBatch {
 public:
  // The layer is held by a bare pointer, so it has to outlive the batch. In Publish it is declared
  // before the batch and is therefore released after it.
  explicit TBatch(IDataLayer* layer) : Layer(layer) { Layer->DisableControls(); }
  ~TBatch() {
    if (!Done) Layer->EnableControls(false);
  }
  void Commit() {
    // Set before the controls are enabled: if that call throws, the destructor will not enable
    // them a second time.
    Done = true;
    Layer->EnableControls(true);
  }

 private:
  IDataLayer* Layer;
  bool Done = false;
};

TComPtr<IDataLayer> CreateLayer(const TXmlNode& def, int line) {
  // A new layer is made from the definition at each call. The line argument lets a failure point
  // to the place that asked for the layer.
  TComPtr<IDataLayer> layer = VantrelFactory()->CreateObjectFromXMLNode(def).As<IDataLayer>();
  if (!layer) Fail(line, QStringLiteral("layer is not IDataLayer"));
  return layer;
}

// The table file under a layer, or null when the layer stands on a remote table.
IZEBFile* TableFileOf(IDataLayer* layer, bool* remote) {
  // Layers stand on one another, so the walk goes down through BasedOn until it meets a table file
  // or a remote table. The flag behind remote is only ever set to true; the caller must start it
  // at false. The returned pointer is borrowed and is used while the layer is held.
  TComPtr<IDataLayer> current(layer);
  while (current) {
    auto inside = current.As<IDataLayerInside>();
    if (!inside) Fail(145, QStringLiteral("DL is not IDataLayerInside"));
    const TTablePtr table = inside->Table();
    if (!table) Fail(146, QStringLiteral("DLI.Table is not IDataLayerTable"));
    if (auto* file = dynamic_cast<IZEBFile*>(table.get())) return file;
    if (table->IsRemote()) {
      if (remote) *remote = true;
      return nullptr;
    }
    current = inside->BasedOn();
  }
  return nullptr;
}

// "${file:key}" names the ini key that holds the value; an empty text is written there.
void ClearStoredValue(const QString& reference) {
  static const QRegularExpression pattern(QStringLiteral("^\\$\\{(.+):([^:{}]+)\\}$"));
  const QRegularExpressionMatch match = pattern.match(reference.trimmed());
  if (!match.hasMatch()) return;
  EditIniFile(ResolveFileName(match.captured(1), ExePath()),
              [&](QSettings& ini) { ini.setValue(match.captured(2), QString()); });
}

class TMyBase : public TComObject<IMyBase> {
 public:
  TMyBase(const TXmlNode& counts, const QString& uploadedIniFile, const TXmlNode& dataModule);

  void CalcCounts(const TXmlNode& resultRoot) override;
  void ApplyUploadedAll() override;
  void ResetSynchronized() override { Synchronized = false; }
  void ConvertTables() override;
  void Publish(const QString& countsFile) override;
  bool GetSynchronized() override { return Synchronized; }
  void ApplyUploaded(const QString& tableName) override;

 private:
  void CopyTableDefs(const TXmlNode& item);
  void ApplyUploadedTable(TXmlNode table);
  TXmlNode Table(const QString& name) const { return Tables.DocumentElement().FirstChildElement(name); }
  // Tables take part unless their definition says otherwise. The answer governs three steps alike:
  // giving the table an "uploaded" reference, stamping its marks and converting its file.
  static bool TakesPart(const TXmlNode& table) {
    return NodeAsBoolean(table, QStringLiteral("@zeb2-to-zeb3"), true);
  }

  TXmlDocument Tables = TXmlDocument::Parse(QStringLiteral("<data-layers/>"));
  TXmlDocument Counts;  // a copy of its own, so that "//" searches only it
  QString UploadedIniFile;
  // Counting and stamping can only lower this flag, and converting or resetting puts it to false.
  // ApplyUploadedAll alone raises it again.
  bool Synchronized = true;
};

TMyBase::TMyBase(const TXmlNode& counts, const QString& uploadedIniFile, const TXmlNode& dataModule)
    : Counts(counts.ToDocument()), UploadedIniFile(uploadedIniFile) {
  // The modules are opened before anything else, since the other methods reach the tables through
  // layers registered in the data layer factory.
  OpenDataModules(nullptr, dataModule, false);
  CopyTableDefs(NodeOrDie(dataModule, QStringLiteral("item[@name=\"MyBaseDataModule\"]")));
}

void TMyBase::CopyTableDefs(const TXmlNode& item) {
  const TXmlNode tables = MountableNode(item);
  const TXmlNodeList children = tables.ChildElements();
  if (children.empty()) Fail(484, QStringLiteral("item has no tables"));
  TXmlNode list = Tables.DocumentElement();
  for (const TXmlNode& child : children) {
    const QString name = child.Name();
    // When a name comes twice, the first definition is kept and the later one ignored.
    if (list.FirstChildElement(name)) continue;
    // A copy: the definition keeps its tables for the next base made from it.
    TXmlNode copy = list.AppendChild(child.Clone());
    if (TakesPart(copy))
      copy.SetAttr(QStringLiteral("uploaded"), QStringLiteral("${%1:%2}").arg(UploadedIniFile, name));
  }
}

void TMyBase::CalcCounts(const TXmlNode& resultRoot) {
  if (resultRoot.IsNull()) Fail(410, QStringLiteral("ResultRoot"));
  // The result tree may come from an earlier count. Zeroing the old numbers first keeps a category
  // that is not counted this time from showing a stale figure.
  for (TXmlNode attr : resultRoot.SelectNodes(QStringLiteral("//@count-for-publication")))
    attr.Parent().SetAttr(QStringLiteral("count-for-publication"), QStringLiteral("0"));
  const TXmlNode counts = Counts.DocumentElement();
  for (const TXmlNode& table : Tables.DocumentElement().ChildElements()) {
    const QString name = table.Name();
    const QString layerName = LayerName(name);
    if (!DataLayerFactory().IsRegistered(layerName)) continue;
    if (NodeAsBoolean(table, QStringLiteral("@is-dic"), false)) continue;
    // Once one table is found unsynchronized the rest are not asked, as the answer can no longer
    // change.
    if (Synchronized) Synchronized = IsSynchronized(layerName);
    const QString xpath = QStringLiteral("//data-layer[@based-on=\"%1\"]").arg(layerName);
    // A registered table that is not a dictionary needs at least one counting definition; several
    // are allowed, one for each category it feeds.
    const TXmlNodeList defs = counts.SelectNodes(xpath);
    if (defs.empty())
      Fail(435,
           QStringLiteral("Для \"%1\"  нет в MyBaseCount.xml фильтров для подсчета кол. записей").arg(xpath));
    for (const TXmlNode& def : defs) {
      // The definition's three ancestors name the place of the result: category, subgroup and
      // group, read from the inside out.
      const TXmlNode l3 = def.Parent(), l2 = l3.Parent(), l1 = l2.Parent();
      TComPtr<IDataLayer> layer = CreateLayer(def, 445);
      TXmlNode node = GetOrCreateCountPath(resultRoot, l1.Name(), l2.Name(), l3.Name());
      node.SetAttr(QStringLiteral("count"), QString::number(layer->RecordCount()));
      if (NodeAsBoolean(counts, l1.Name() + QStringLiteral("/@make-count-for-publication"), true))
        node.SetAttr(QStringLiteral("count-for-publication"), QString::number(CountMarked(layer.Get())));
      // A renamed category names its former element in prev-name. Those siblings are removed after
      // the new node exists, and the node itself is spared should the two names match.
      const QString prevName = l3.Attr(QStringLiteral("prev-name"));
      if (!prevName.isEmpty() && node.Parent())
        for (TXmlNode old : node.Parent().SelectNodes(prevName))
          if (old.IsElement() && !(old == node)) old.Remove();
    }
  }
  // The inner level is rolled up before the outer one, so that the subgroups have their totals
  // when the groups are worked out.
  RollUpCounts(resultRoot, QStringLiteral("*/*"));
  RollUpCounts(resultRoot, QStringLiteral("*"));
}

void TMyBase::Publish(const QString& countsFile) {
  QString summary;
  // The ticks are read from this file and removed only in memory until the last step. An exception
  // on the way leaves the file as it was.
  TXmlDocument result = TXmlDocument::Load(countsFile);
  const TXmlNode root = result.DocumentElement();
  const TXmlNodeList groups = Counts.DocumentElement().ChildElements();
  if (groups.empty()) Fail(554, QStringLiteral("counts has no groups"));
  for (const TXmlNode& l1 : groups) {
    const bool forPublication = NodeAsBoolean(l1, QStringLiteral("@make-count-for-publication"), true);
    const TXmlNodeList subgroups = l1.ChildElements();
    if (subgroups.empty()) Fail(559, QStringLiteral("group has no subgroups"));
    for (const TXmlNode& l2 : subgroups) {
      // The shape of the definitions is checked for each group, even one that is not for
      // publication; such a group is passed over only after the check.
      const TXmlNodeList categories = l2.ChildElements();
      if (categories.empty()) Fail(562, QStringLiteral("subgroup has no categories"));
      if (!forPublication) continue;
      for (const TXmlNode& l3 : categories) {
        const QString basedOn = NodeAsStrOrDie(l3, QStringLiteral("data-layer/@based-on"));
        const bool immediate = DataLayerFactory().IsRemote(basedOn);
        // Takes what follows the first dot: "MyBaseDataModule.flats" gives "flats". Without a dot
        // indexOf returns -1 and the whole text is taken.
        const QString tableName = basedOn.mid(basedOn.indexOf(u'.') + 1);
        const QString path =
            QStringLiteral("%1/%2/%3[@checked-for-publication = \"1\"]").arg(l1.Name(), l2.Name(), l3.Name());
        TXmlNode ticked = root.SelectSingleNode(path);
        // No tick for this category, so its records are not touched and it does not enter the
        // summary.
        if (ticked.IsNull()) continue;
        TXmlNode table = Table(tableName);
        if (table.IsNull())
          throw EVymError(QStringLiteral("Таблица \"%1\" не найдена в MyBase").arg(tableName));
        // Drops the number of an earlier upload. Were it left there, ApplyUploadedTable could
        // stamp the marks made below with it before they had been sent.
        ClearStoredValue(table.Attr(QStringLiteral("uploaded")));
        TComPtr<IDataLayer> layer = CreateLayer(NodeOrDie(l3, QStringLiteral("data-layer")), 592);
        const int marked = CountMarked(layer.Get());
        const int count = layer->RecordCount();
        // With no record marked, the whole category is published: 12 records and no marks give all
        // 12, while 12 records with 3 marked give those 3. An empty category marks nothing and
        // reports 0.
        const bool all = marked == 0 && count > 0;
        const int mark = layer->FieldIdByName(kMark);
        // The ids are gathered before the first edit, so the marking loop does not depend on row
        // positions that an edit might shift.
        std::vector<int> ids;
        for (int i = 0; i < count; ++i) {
          const std::optional<int> id = layer->RecIdByIdx(i);
          if (!id) continue;
          if (all || TestPublicationMark(IntValue(layer.Get(), *id, mark).value_or(0))) ids.push_back(*id);
        }
        TBatch batch(layer.Get());
        for (int id : ids) MarkRecordForPublication(layer.Get(), id, immediate);
        batch.Commit();
        // Each entry is subgroup, group, category and number: with the group "flats", the subgroup
        // "sale" and the category "rooms", 12 records read "sale_flats_rooms=12;".
        summary +=
            QStringLiteral("%1_%2_%3=%4;").arg(l2.Name(), l1.Name(), l3.Name()).arg(all ? count : marked);
        ticked.RemoveAttr(QStringLiteral("checked-for-publication"));
      }
    }
  }
  ConvertTables();
  SetCeSessionType(MountableNodeOrDie(XMLDefRootNode(), QStringLiteral("//nol-params")), summary);
  BytesToFile(result.Bytes(), countsFile);
}

void TMyBase::ApplyUploaded(const QString& tableName) {
  const TXmlNode table = Table(tableName);
  if (table.IsNull()) throw EVymError(QStringLiteral("Таблица \"%1\" не найдена в MyBase").arg(tableName));
  ApplyUploadedTable(table);
}

void TMyBase::ApplyUploadedTable(TXmlNode table) {
  // The attribute is used in two ways: here as the upload's number, and at the end as the raw
  // reference naming the ini key to empty.
  const int uploaded = NodeAsInt(table, QStringLiteral("@uploaded"), 0);
  if (!TakesPart(table)) return;
  if (!NodeAsBoolean(table, QStringLiteral("@is-dic"), false) && uploaded > 0) {
    const QString layerName = LayerName(table.Name());
    const std::optional<TComPtr<IDataLayer>> found = DataLayerFactory().Find(layerName);
    if (!found) Fail(688, QStringLiteral("layer %1 not found").arg(layerName));
    IDataLayer* layer = found->Get();
    const std::optional<int> mark = layer->GetFieldIdByName(kMark);
    if (!mark) Fail(689, QStringLiteral("no field mark_for_publication"));
    // Asked before the stamping below, so that the posts made here do not influence the answer.
    if (Synchronized) Synchronized = IsSynchronized(layerName);
    // Stamping records an upload: it is no change that the host would have to send again.
    IZEBFile* file = TableFileOf(layer, nullptr);
    // A layer over a remote table has no file; the flag is then false, which also guards the use
    // of the pointer after the commit.
    const bool wasSynchronized = file && file->Synchronized();
    TBatch batch(layer);
    const int count = layer->RecordCount();
    for (int i = 0; i < count; ++i) {
      const std::optional<int> id = layer->RecIdByIdx(i);
      if (!id) continue;
      std::int32_t flags = IntValue(layer, *id, *mark).value_or(0);
      // Only a pending mark receives the upload's stamp. Other flags are written back unchanged,
      // and a record without a readable mark gets 0.
      if (TestPendingBit(flags)) flags = PackPublicationMark(flags, PublicationStamp(uploaded));
      layer->EditRec(*id);
      layer->SetFieldValue(*mark, flags);
      layer->PostChanges();
    }
    batch.Commit();
    // Comes after the commit, because the posted edits may themselves count as changes to the
    // file. A file that was unsynchronized before stays so.
    if (wasSynchronized) file->SetSynchronized(true);
  }
  // Emptied last: if the stamping throws, the number remains and the table can be stamped by a
  // later call. It is also emptied for dictionaries and when there was no upload.
  ClearStoredValue(table.Attr(QStringLiteral("uploaded")));
}

void TMyBase::ApplyUploadedAll() {
  const TXmlNodeList tables = Tables.DocumentElement().ChildElements();
  if (tables.empty()) Fail(508, QStringLiteral("no tables"));
  // Raised before the loop, since each table with an upload can only lower it.
  Synchronized = true;
  for (const TXmlNode& table : tables)
    if (DataLayerFactory().IsRegistered(LayerName(table.Name()))) ApplyUploadedTable(table);
}

void TMyBase::ConvertTables() {
  for (const TXmlNode& table : Tables.DocumentElement().ChildElements()) {
    const QString layerName = LayerName(table.Name());
    // A remote table has no file under it, and Zeb2ToZeb3 fails without one, so it is passed over
    // here.
    if (!DataLayerFactory().IsRegistered(layerName) || DataLayerFactory().IsRemote(layerName) ||
        !TakesPart(table))
      continue;
    const std::optional<TComPtr<IDataLayer>> layer = DataLayerFactory().Find(layerName);
    if (!layer) Fail(349, QStringLiteral("layer %1 not found").arg(layerName));
    Zeb2ToZeb3(layer->Get());
  }
  // Lowered even when every table was skipped; it stays false until ApplyUploadedAll runs.
  Synchronized = false;
}

// For operations that cannot go on without the base: it throws a readable error where GetMyBase
// just returns null.
TComPtr<IMyBase> RequireBase() {
  TComPtr<IMyBase> base = GetMyBase();
  if (!base) throw EVymError(QStringLiteral("MyBase не инициализирован"));
  return base;
}

}  // namespace

void InitMyBase(const TXmlNode& def) {
  GetOrCreateGeoDic(MountableNodeOrDie(def, QStringLiteral("geo-dic")), QStringLiteral("GeoDicEd"), false);
  GetOrCreateGeoDic(MountableNodeOrDie(def, QStringLiteral("geo-dic-online")), QStringLiteral("GeoDic"),
                    true);
  // The online tables of the base read their server's store: it must be there first.
  if (const TXmlNode server = def.FirstChildElement(QStringLiteral("online-server")))
    OpenDataModules(nullptr, MountableNode(server), true);
  const TXmlNode dataModule = MountableNodeOrDie(def, QStringLiteral("data-module"));
  const QString iniFile = NodeAsStrOrDie(def, QStringLiteral("uploaded-ini-file"));
  const TXmlNode counts = MountableNodeOrDie(def, QStringLiteral("counts"));
  // The constructor opens the modules and may throw. Registration follows it, so a base that
  // failed to build is never found by GetMyBase.
  TComPtr<IMyBase> base(new TMyBase(counts, iniFile, dataModule));
  VantrelFactory()->RegisterObject(kRegistryName, base.As<IUnknown>());
}

TComPtr<IMyBase> GetMyBase() {
  return VantrelFactory()->FindObject(kRegistryName).As<IMyBase>();
}

void EnsureMyBase() {
  // Does nothing when the base already exists or the program's definition has no my-base element,
  // so repeated calls are harmless and GetMyBase may still be null afterwards.
  if (GetMyBase() || !XPathExists(XMLDefRootNode(), QStringLiteral("//my-base"))) return;
  InitMyBase(MountableNodeOrDie(XMLDefRootNode(), QStringLiteral("//my-base")));
}

void MyBasePublish(const QString& countsFile) {
  RequireBase()->Publish(countsFile);
}

void MyBaseConvert() {
  RequireBase()->ConvertTables();
}

bool MyBaseGetSynchronized() {
  TComPtr<IMyBase> base = GetMyBase();
  VYM_ASSERT(base);
  return base->GetSynchronized();
}

void MyBaseResetSynchronized() {
  TComPtr<IMyBase> base = GetMyBase();
  VYM_ASSERT(base);
  base->ResetSynchronized();
}

void MyBaseApplyUploadedAll() {
  RequireBase()->ApplyUploadedAll();
}

void RecountToFile(const QString& fileName) {
  TComPtr<IMyBase> base = RequireBase();
  // Write access is tested before the count, so that a long recount does not end in a file that
  // cannot be saved.
  CheckDirWriteAccess(QFileInfo(fileName).absolutePath());
  TXmlDocument doc;
  if (QFileInfo::exists(fileName)) {
    TLogJob job(12121, QStringLiteral("Открытие файла: %1 . . .").arg(fileName), 100);
    try {
      doc = TXmlDocument::Load(fileName);
      job.Finish(lmtSuccess, QStringLiteral("Файл открыт"));
    } catch (const std::exception& e) {
      // A file that cannot be read does not stop the recount: it is logged as a warning and its
      // contents are given up.
      doc = TXmlDocument();
      job.Finish(lmtWarning, QStringLiteral("Ошибка открытия файла: ") + ExceptionText(e));
    }
  }
  // Covers both a file that does not exist and one that failed to load; counting needs a root
  // element to build under.
  if (doc.IsNull() || doc.DocumentElement().IsNull()) doc = TXmlDocument::Parse(QStringLiteral("<root/>"));
  base->CalcCounts(doc.DocumentElement());
  TLogJob job(12121, QStringLiteral("Сохранение файла: %1 . . .").arg(fileName), 100);
  BytesToFile(TXmlDocument::Parse(doc.DocumentElement().Xml()).Bytes(), fileName);
  job.Finish(lmtSuccess, QStringLiteral("Файл сохранен"));
}

void MarkRecordForPublication(IDataLayer* layer, int recId, bool immediate) {
  VYM_ASSERT(layer);
  const std::optional<int> forPublication = layer->GetFieldIdByName(QStringLiteral("for_publication"));
  if (!forPublication) Fail(303, QStringLiteral("no field for_publication"));
  const std::optional<int> mark = layer->GetFieldIdByName(kMark);
  if (!mark) Fail(304, QStringLiteral("no field mark_for_publication"));
  // Editing begins only after both fields are found, so a missing field fails before the record is
  // opened.
  layer->EditRec(recId);
  const std::optional<std::int32_t> old = IntValue(layer, recId, *forPublication);
  // A null pointer tells NextForPublication that the record had no readable value, which differs
  // from a stored 0.
  layer->SetFieldValue(*forPublication, NextForPublication(old ? &*old : nullptr));
  const std::int32_t now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  // An immediate record, one on a remote table, is stamped with the current UTC time at once.
  // Otherwise 2 is stored and the stamp is left to ApplyUploadedTable.
  layer->SetFieldValue(*mark, immediate ? PackPublicationMark(0, PublicationStamp(now)) : 2);
  layer->PostChanges();
}

int CountMarked(IDataLayer* layer) {
  VYM_ASSERT(layer);
  const int mark = layer->FieldIdByName(kMark);
  int marked = 0;
  const int count = layer->RecordCount();
  // A row that gives no id is skipped, so the result may be smaller than RecordCount even if all
  // the others are marked.
  for (int i = 0; i < count; ++i)
    if (const std::optional<int> id = layer->RecIdByIdx(i))
      if (TestPublicationMark(IntValue(layer, *id, mark).value_or(0))) ++marked;
  return marked;
}

bool IsSynchronized(const QString& layerName) {
  const std::optional<TComPtr<IDataLayer>> layer = DataLayerFactory().Find(layerName);
  // An unregistered layer counts as unsynchronized, while a remote table counts as synchronized
  // without being asked.
  if (!layer) return false;
  bool remote = false;
  IZEBFile* file = TableFileOf(layer->Get(), &remote);
  if (!file && !remote) Fail(160, QStringLiteral("DLT is not IZEBFile or IRemoteTable"));
  const bool synchronized = remote || file->Synchronized();
  // Read once, at the first call, and kept for the life of the process.
  static const bool debug = GetCmdLineOption(QStringLiteral("-debug"));
  if (debug)
    LogMsg(lmtInfo, layerName + QStringLiteral(" is Synchronized: ") +
                        (synchronized ? QStringLiteral("True") : QStringLiteral("False")));
  return synchronized;
}

void Zeb2ToZeb3(IDataLayer* layer) {
  VYM_ASSERT(layer);
  IZEBFile* file = TableFileOf(layer, nullptr);
  // The layer must stand on a table file; a remote table ends here in a failure, so callers filter
  // those out first.
  if (!file) Fail(180, QStringLiteral("Не смогли создать ZEBFile"));
  file->Zeb2ToZeb3();
  LogMsg(lmtInfo, QStringLiteral("Zeb2ToZeb3: ") + file->FileName());
}
