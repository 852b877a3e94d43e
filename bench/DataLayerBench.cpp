// vym_bench [--data DIR] [NAME...]: one line per figure, "name value target ok|short", then the
// peer's time (plain SQLite on the same file) and ours, both measured here in the same run.
#include "BenchSupport.h"
#include "TPrintForm.h"
#include "TReportWriters.h"
#include "USampleData.h"
#include "VymFrameLib/VymMessages.h"
#include "datalayer/UDataLayer.h"
#include "datalayer/UDataLayerFactory.h"
#include "datalayer/UDataLayerWrap.h"
#include "datalayer/URecordXml.h"
#include "grid/UDataLayerGrid.h"
#include "utils/UVymError.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>

namespace {

// Times filtering, sorting, posting, painting and exporting over one table file of generated
// adverts, and measures the memory a loaded layer takes. main sets DataFile, makes the table if it
// is missing, then runs the figures asked for. The filter and sort figures put the same question
// to SQLite and to the layer, and Check throws on differing ids before the figure is printed. One
// layer passes from FilterWarm to Sort to PostThenFilter: the first yields the time the last
// divides by, and each sets the limit it needs. The other figures open layers of their own.
constexpr int kAdverts = 1000000;
// Must be set before a figure runs: TPeer, OpenLayer, GridPaint and Export all take the path from
// here.
QString DataFile;

// The middle time keeps one slow run from moving the figure: of 5 sorted times it is index 2, of 9
// index 4. Runs must be at least 1. Whatever f stores in captured variables is left from the last
// run.
double Median(int runs, const std::function<void()>& f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(Ms(f));
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Resident memory of the whole process from Linux's proc file, which counts in kB: 153600 kB gives
// 150.0. Without a VmRSS line the result is 0.
double RssMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  status.open(QIODevice::ReadOnly);
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
  return 0;
}

void Line(const char* name, double value, const char* unit, double target, bool higherIsBetter,
          const QString& raw) {
  const bool ok = higherIsBetter ? value >= target : value <= target;
  std::printf("%s %.2f%s %s%.1f%s %s %s\n", name, value, unit, higherIsBetter ? ">=" : "<=", target, unit,
              ok ? "ok" : "short", raw.toUtf8().constData());
  // Flushed at once, so that the figures already taken are out even if a later one throws.
  std::fflush(stdout);
}

// The same five conditions for both sides; every one asks for a value, as the SQL does.
const QString kLim = QStringLiteral(
    "<lim><limit class=\"DL.IntLimit\" field=\"aptp_id\" eq=\"1\" not-null-meets=\"1\"/>"
    "<limit class=\"DL.IntSetLimit\" field=\"rooms\" values=\"2,3\" not-null-meets=\"1\"/>"
    "<limit class=\"DL.IntLimit\" field=\"prc\" min=\"15000000\" max=\"25000000\" not-null-meets=\"1\"/>"
    "<limit class=\"DL.IntLimit\" field=\"bldflr\" min=\"2\" not-null-meets=\"1\"/>"
    "<limit class=\"DL.IntLimit\" field=\"act_id\" eq=\"1\" not-null-meets=\"1\"/></lim>");
// Must select the same records as kLim; change the two together. Check compares the ids position
// by position, so the order in which the rows come matters too.
const char* kWhere =
    "SELECT id FROM records WHERE aptp_id = 1 AND rooms IN (2, 3) AND prc BETWEEN 15000000 AND 25000000 "
    "AND bldflr >= 2 AND act_id = 1";
// The first key is 0 for a price and 1 for NULL, which puts NULLs last where SQLite would put them
// first. The id settles equal prices, so there is just one right order.
const char* kOrder = "SELECT id FROM records ORDER BY prc IS NULL, prc, id";

// Owns its connection from construction to destruction. FilterWarm and Sort take it by reference,
// since a copy would close the same connection twice.
struct TPeer {
  sqlite3* Db = nullptr;
  TPeer() {
    if (sqlite3_open_v2(QFile::encodeName(DataFile).constData(), &Db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
      throw EVymError(QStringLiteral("peer: cannot open ") + DataFile);
  }
  ~TPeer() { sqlite3_close(Db); }
  std::vector<int> Ids(const char* sql) const {
    std::vector<int> ids;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(Db, sql, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) ids.push_back(sqlite3_column_int(st, 0));
    // The statement must be finalized before the destructor runs: sqlite3_close refuses a
    // connection that still has one.
    sqlite3_finalize(st);
    return ids;
  }
};

TComPtr<IDataLayer> OpenLayer() {
  const TXmlDocument doc = TXmlDocument::Parse(
      QStringLiteral("<data-layer><table class=\"DL.ZEBFile\"><file>%1</file></table></data-layer>")
          .arg(DataFile));
  return CreateDataLayer(doc.DocumentElement());
}

// All ids of the layer at once, as a caller that wants them all takes them.
std::vector<int> Ids(IDataLayer* layer) {
  // The cast throws std::bad_cast if the layer is not a TDataLayer. The copy into int makes the
  // result comparable with the peer's, and its cost is part of our time.
  const std::vector<std::int32_t> ids = dynamic_cast<TDataLayer&>(*layer).ResultIds(true);
  return std::vector<int>(ids.begin(), ids.end());
}

void Check(bool same, const char* what) {
  if (!same)
    throw EVymError(QStringLiteral("%1: our answer differs from SQLite's").arg(QString::fromLatin1(what)));
}

// The figure is the growth of the whole process, so memory freed earlier and still held by the
// allocator would hide part of it; main therefore runs this one before the other figures. The
// layer has to be alive when the second reading is taken.
void LayerMemory() {
  const double before = RssMb();
  auto layer = OpenLayer();
  // Eight fields: five filtered, three sorted.
  layer->SetLimXmlEx(kLim, lfQuiet);
  layer->SetSortXML(QStringLiteral(
      "<sort><cmp class=\"DL.IntCmp\" field=\"rgn_id\"/><cmp class=\"DL.IntCmp\" field=\"metro_id\"/>"
      "<cmp class=\"DL.StrCmp\" field=\"bldaddr\"/></sort>"));
  const double after = RssMb();
  Line("layer_memory", after - before, "MB", 150, false,
       QStringLiteral("before=%1MB after=%2MB").arg(before, 0, 'f', 1).arg(after, 0, 'f', 1));
}

// Both sides start from nothing: the peer's time includes opening the connection, ours creating
// the layer and, as it goes out of scope inside the lambda, releasing it. Cold does not mean an
// unread disk, because the peer has just read the same file. With the peer at 100 ms, ours may
// take up to 300 ms.
void FilterCold() {
  TPeer* peer = nullptr;
  std::vector<int> peerIds;
  const double peerMs = Ms([&] {
    peer = new TPeer;
    peerIds = peer->Ids(kWhere);
  });
  // The peer is a plain pointer so that it outlives the lambda and is closed outside the timed
  // part.
  delete peer;
  std::vector<int> ours;
  const double ourMs = Ms([&] {
    auto layer = OpenLayer();
    layer->SetLimXmlEx(kLim, lfQuiet);
    ours = Ids(layer.Get());
  });
  Check(ours == peerIds, "filter_cold");
  Line("filter_cold", ourMs / peerMs, "x", 3, false,
       QStringLiteral("peer=%1ms project=%2ms").arg(peerMs, 0, 'f', 1).arg(ourMs, 0, 'f', 1));
}

void FilterWarm(IDataLayer* layer, const TPeer& peer, double* warm) {
  std::vector<int> peerIds, ours;
  const double peerMs = Median(5, [&] { peerIds = peer.Ids(kWhere); });
  // One untimed call first, so that work done only on first use stays out of the nine timed runs.
  layer->SetLimXmlEx(kLim, lfQuiet);
  const double ourMs = Median(9, [&] {
    layer->SetLimXmlEx(kLim, lfQuiet);
    ours = Ids(layer);
  });
  Check(ours == peerIds, "filter_warm");
  *warm = ourMs;
  // Here the peer's time is on top, the reverse of filter_cold: 200 ms against 8 ms gives 25x, and
  // more is better.
  Line("filter_warm", peerMs / ourMs, "x", 20, true,
       QStringLiteral("peer=%1ms project=%2ms count=%3")
           .arg(peerMs, 0, 'f', 1)
           .arg(ourMs, 0, 'f', 2)
           .arg(ours.size()));
}

void Sort(IDataLayer* layer, const TPeer& peer) {
  // FilterWarm leaves its limit on the layer, while kOrder covers the whole table.
  layer->SetLimXmlEx(QString(), lfQuiet);
  const QString sort = QStringLiteral("<sort><cmp class=\"DL.IntCmp\" field=\"prc\"/></sort>");
  layer->SetSortXML(sort);
  std::vector<int> peerIds, ours;
  const double peerMs = Median(3, [&] { peerIds = peer.Ids(kOrder); });
  const double ourMs = Median(5, [&] {
    layer->SetSortXML(sort);
    ours = Ids(layer);
  });
  // Our definition names only prc, yet the answer must also have NULLs last and equal prices by id
  // to match kOrder.
  Check(ours == peerIds, "sort");
  // PostThenFilter uses this layer next, and its times are compared with a filter that ran without
  // a sort.
  layer->SetSortXML(QString());
  Line("sort", peerMs / ourMs, "x", 3, true,
       QStringLiteral("peer=%1ms project=%2ms").arg(peerMs, 0, 'f', 1).arg(ourMs, 0, 'f', 1));
}

// Needs a warm time above zero, taken by FilterWarm on the same layer. With a warm filter of 4 ms,
// up to 8 ms passes.
void PostThenFilter(IDataLayer* layer, double warm) {
  const int prc = layer->FieldIdByName(QStringLiteral("prc"));
  // The record keeps its price, so that every run of the bench starts from the same data.
  const QVariant price = *layer->GetFieldValue(kAdverts / 2, prc, vkInteger);
  layer->SetLimXmlEx(kLim, lfQuiet);
  double post = 0;
  const double afterPost = Median(5,
                                  [&] {
                                    layer->EditRec(kAdverts / 2);
                                    // SetFieldValue takes no record id, so EditRec has to choose
                                    // the record first.
                                    layer->SetFieldValue(prc, price);
                                    post = Ms([&] { layer->PostChanges(); });
                                    layer->SetLimXmlEx(kLim, lfQuiet);
                                    // The ids are dropped, but fetching them keeps the work the
                                    // same as in the filter_warm runs.
                                    Ids(layer);
                                  }) -
                           post;
  Line("post_then_filter", afterPost / warm, "x", 2, false,
       QStringLiteral("filter_warm=%1ms after_post=%2ms post=%3ms")
           .arg(warm, 0, 'f', 2)
           .arg(afterPost, 0, 'f', 2)
           .arg(post, 0, 'f', 1));
}

void GridPaint() {
  TDataLayerWrap all(nullptr, QStringLiteral("BenchAll")), small(nullptr, QStringLiteral("BenchSmall"));
  const QString def =
      QStringLiteral("<data-layer><table class=\"DL.ZEBFile\"><file>%1</file></table>%2</data-layer>");
  all.SetInitXml(def.arg(DataFile, QString()));
  small.SetInitXml(def.arg(
      DataFile, QStringLiteral("<lim><limit class=\"DL.IntLimit\" field=\"id\" max=\"10000\"/></lim>")));
  all.SetActive(true);
  small.SetActive(true);
  TDataLayerGrid grid;
  // The size is fixed so that both contents fill the same area.
  grid.resize(1200, 800);
  const QStringList fields = {QStringLiteral("rooms"),  QStringLiteral("bldaddr"), QStringLiteral("prc"),
                              QStringLiteral("sqtl"),   QStringLiteral("bldflr"),  QStringLiteral("bldht"),
                              QStringLiteral("phones"), QStringLiteral("updt"),    QStringLiteral("agency"),
                              QStringLiteral("photos")};
  grid.SetViewXML(MakeGridViewXmlForFields(fields));
  grid.show();
  auto paint = [&](TDataLayerWrap& wrap) {
    grid.SetContent(&wrap);
    grid.grab();  // the first view of a content is not what is measured
    return Median(5, [&] {
      // Jumping between the first and the last record makes each grab show another part of the
      // content. grab renders at once, without an event loop.
      grid.SetRecordIndex(0);
      grid.grab();
      grid.SetRecordIndex(wrap.RecordCount() - 1);
      grid.grab();
    });
  };
  const double smallMs = paint(small), bigMs = paint(all);
  grid.SetContent(nullptr);
  Line("grid_paint", bigMs / smallMs, "x", 1.5, false,
       QStringLiteral("10000=%1ms 1000000=%2ms").arg(smallMs, 0, 'f', 1).arg(bigMs, 0, 'f', 1));
}

// The export of a page's records: the print document built from the layer as the print dialog
// builds it, then every file kind written by the print-form component, 1,000 against 10,000
// records; the bar must move and a cancelled export must leave nothing.
void Export() {
  TDataLayerWrap wrap(nullptr, QStringLiteral("BenchExport"));
  wrap.SetInitXml(
      QStringLiteral("<data-layer><table class=\"DL.ZEBFile\"><file>%1</file></table></data-layer>")
          .arg(DataFile));
  wrap.SetActive(true);
  const QStringList fields = {QStringLiteral("id"),      QStringLiteral("aptp_id"), QStringLiteral("rooms"),
                              QStringLiteral("bldaddr"), QStringLiteral("bldflr"),  QStringLiteral("bldht"),
                              QStringLiteral("sqtl"),    QStringLiteral("prc"),     QStringLiteral("phones"),
                              QStringLiteral("cm_fmt")};
  auto document = [&](int records, const QString& kind) {
    TXmlDocument doc = TXmlDocument::WithRoot(QStringLiteral("root"));
    TXmlNode table = doc.DocumentElement().AppendElement(QStringLiteral("table"));
    // The records are taken by index from 0, so the table must hold at least as many as asked for,
    // here up to 10,000.
    for (int i = 0; i < records; ++i) {
      TXmlDocument scratch;
      table.AppendChild(ParamBin2Text(Record2DOMNodeImpl(wrap.DataLayer(), scratch, *wrap.RecIdByIdx(i),
                                                         fields, QStringLiteral("record"))));
    }
    TXmlNode def =
        doc.DocumentElement().AppendElement(QStringLiteral("view")).AppendElement(QStringLiteral("view-def"));
    for (const QString& f : fields)
      def.AppendElement(QStringLiteral("field")).SetAttr(QStringLiteral("name"), f);
    doc.DocumentElement().AppendElement(QStringLiteral("export"), kind);
    return doc;
  };
  QTemporaryDir folder;
  TPrintForm form;
  QSet<int> barValues;
  QObject::connect(form.ProgressBar, &QProgressBar::valueChanged, [&](int v) { barValues.insert(v); });
  const QStringList kinds = {QStringLiteral("rtf"), QStringLiteral("xls"), QStringLiteral("html"),
                             QStringLiteral("txt"), QStringLiteral("mak")};
  // One run writes all five kinds, building the document anew for each, and that building is part
  // of the time. Later runs reuse the same file names. Ten times the records at an even cost gives
  // about 10x, under the limit of 12.
  auto run = [&](int records) {
    return Median(3, [&] {
      for (const QString& kind : kinds)
        form.ExportReport(ReadPrintDocument(document(records, kind), QString()),
                          folder.filePath(QStringLiteral("export.") + kind));
    });
  };
  const double small = run(1000), big = run(10000);
  // Counted before the cancelled export, whose bar values would otherwise be added.
  const int moved = int(barValues.size());
  // Cancelled halfway: no file.
  const QString cancelled = folder.filePath(QStringLiteral("cancelled.xls"));
  // The message is posted, not sent, so it waits in the queue until the form handles messages
  // during the export.
  const auto stop = QObject::connect(form.ProgressBar, &QProgressBar::valueChanged, [&](int v) {
    if (v == 50) PostMessage(&form, WM_CANCELPRINT);
  });
  const bool written = form.ExportReport(ReadPrintDocument(document(10000, kinds[1]), QString()), cancelled);
  QObject::disconnect(stop);
  const bool cancelOk = !written && !QFile::exists(cancelled);
  Line("export", big / small, "x", 12, false,
       QStringLiteral("1000=%1ms 10000=%2ms bar_values=%3 cancel=%4")
           .arg(small, 0, 'f', 1)
           .arg(big, 0, 'f', 1)
           .arg(moved)
           .arg(cancelOk ? QStringLiteral("ok") : QStringLiteral("failed")));
}

}  // namespace

int main(int argc, char** argv) {
  BenchPlatform();
  QApplication app(argc, argv);
  const auto [folder, wanted] =
      BenchArgs({QStringLiteral("layer_memory"), QStringLiteral("filter_cold"), QStringLiteral("filter_warm"),
                 QStringLiteral("sort"), QStringLiteral("grid_paint"), QStringLiteral("post_then_filter"),
                 QStringLiteral("export")});
  // The lambda captures the structured bindings folder and wanted, which needs C++20.
  return RunBench([&] {
    QDir().mkpath(folder);
    DataFile = folder + QStringLiteral("/msk_habit_1m.zeb");
    // The table is made once and reused by later runs. Its name does not follow kAdverts, so
    // delete the file after changing the count or the generator.
    if (!QFile::exists(DataFile)) {
      std::cerr << "generating " << kAdverts << " adverts into " << DataFile.toStdString() << std::endl;
      GenerateMoscowFlats(DataFile, kAdverts, 1, [](int done, int total) {
        if (done % 100000 == 0) std::cerr << "\r" << done << " / " << total << std::flush;
      });
      std::cerr << std::endl;
    }
    if (wanted.contains(u"layer_memory")) LayerMemory();
    if (wanted.contains(u"filter_cold")) FilterCold();
    // sort and post_then_filter need the layer FilterWarm prepares, so asking for either prints
    // filter_warm as well. A name that matches no figure is passed over silently.
    const bool needWarm =
        wanted.contains(u"filter_warm") || wanted.contains(u"post_then_filter") || wanted.contains(u"sort");
    if (needWarm) {
      TPeer peer;
      auto layer = OpenLayer();
      double warm = 0;
      FilterWarm(layer.Get(), peer, &warm);
      if (wanted.contains(u"sort")) Sort(layer.Get(), peer);
      if (wanted.contains(u"post_then_filter")) PostThenFilter(layer.Get(), warm);
    }
    if (wanted.contains(u"grid_paint")) GridPaint();
    if (wanted.contains(u"export")) Export();
  });
}
