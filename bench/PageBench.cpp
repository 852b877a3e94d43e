// vym_page_bench [--data DIR] [NAME...]: figures of the Moscow flats result page on a million adverts,
// the page built as the host builds it over the shipped definition; one line per figure, "name value
// target ok|short", then plain SQLite's time on the same table file and ours, both measured here.
// "page_open" runs alone, in a program folder of its own with the host's sample data.
#include "BenchSupport.h"
#include "THostComponents.h"
#include "THostDefinition.h"
#include "UGeoSample.h"
#include "USampleData.h"

#include "MskHabit/UMskHabitFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "VymFrameLib/VymInterfaces.h"

#include "com/UComRuntime.h"
#include "com/UDomObject.h"
#include "datalayer/UDataLayer.h"
#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UNumberFormat.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UApplication.h"
#include "ui/UScriptedDialogs.h"
#include "utils/UFileUtils.h"
#include "utils/UProcessState.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelXml.h"
#include "xml/UXmlDom.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>

#include <unistd.h>

namespace {

constexpr int kAdverts = 1000000;
const QString kResultCaption = QStringLiteral("Результат поиска (");

void Line(const char* name, double value, const char* unit, double target, bool higherIsBetter,
          const QString& raw) {
  const bool ok = higherIsBetter ? value >= target : value <= target;
  std::printf("%s %.2f%s %s%.1f%s %s %s\n", name, value, unit, higherIsBetter ? ">=" : "<=", target, unit,
              ok ? "ok" : "short", raw.toUtf8().constData());
  std::fflush(stdout);
}

void Check(bool same, const QString& what) {
  if (!same) throw EVymError(what + QStringLiteral(": our answer differs from SQLite's"));
}

// What the host's registration does for the library's classes, in this process.
void RegisterLibraryClasses() {
  RegisterLibraryClassesInProcess();
  RegisterHostComponents();
}

// The host's main form as far as a page asks for it; opens nothing.
class TBenchMainForm : public QWidget, public IInterfaceProvider, public IVymMainForm {
 public:
  TBenchMainForm() { SetApplicationMainForm(this); }
  ~TBenchMainForm() override {
    if (ApplicationMainForm() == this) SetApplicationMainForm(nullptr);
  }
  HRESULT QueryInterface(const TGUID& iid, void** out) override {
    *out = iid == IVymMainForm::IID ? static_cast<IVymMainForm*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  void OpenPage(const QString&, int, const QString&, const QString&, int, IUnknown**) override {}
  void SetPageTitle(const QString&, const QString&) override {}
  bool HandleBrowserMessage(TMessage&) override { return false; }
  void PageStateChanged(TPageDesc*) override {}
};

// Plain SQLite on the page's table file.
struct TPeer : TSqlitePeer {
  using TSqlitePeer::TSqlitePeer;
  std::vector<int> Ids(const QString& sql) const {
    std::vector<int> ids;
    Exec(sql, [&](sqlite3_stmt* st) { ids.push_back(sqlite3_column_int(st, 0)); });
    return ids;
  }
};

// The layer's filter as SQL: the limit kinds the page's order produces, each with its null rule.
QString LimToSql(const QString& lim) {
  QStringList terms;
  if (lim.isEmpty()) return QStringLiteral("1");
  const TXmlDocument doc = TXmlDocument::Parse(lim);
  for (const TXmlNode& limit : doc.DocumentElement().ChildElements()) {
    const QString kind = limit.Attr(QStringLiteral("class"));
    const QString field = QLatin1Char('"') + limit.Attr(QStringLiteral("field")) + QLatin1Char('"');
    QStringList parts;
    if (kind == u"DL.IntLimit") {
      if (limit.HasAttr(QStringLiteral("eq")))
        parts << field + QStringLiteral(" = ") +
                     QString::number(limit.Attr(QStringLiteral("eq")).toLongLong());
      if (limit.HasAttr(QStringLiteral("min")))
        parts << field + QStringLiteral(" >= ") +
                     QString::number(limit.Attr(QStringLiteral("min")).toLongLong());
      if (limit.HasAttr(QStringLiteral("max")))
        parts << field + QStringLiteral(" <= ") +
                     QString::number(limit.Attr(QStringLiteral("max")).toLongLong());
    } else if (kind == u"DL.IntSetLimit") {
      QStringList values;
      for (const QString& v : limit.Attr(QStringLiteral("values")).split(u',', Qt::SkipEmptyParts))
        values << QString::number(v.trimmed().toLongLong());
      parts << field + QStringLiteral(" IN (") + values.join(u',') + u')';
    } else {
      throw EVymError(QStringLiteral("peer: no SQL for the limit ") + limit.Xml());
    }
    if (parts.isEmpty()) continue;
    QString term = parts.join(QStringLiteral(" AND "));
    if (limit.Attr(QStringLiteral("not-null-meets")) != u"1")
      term = field + QStringLiteral(" IS NULL OR (") + term + u')';
    terms << u'(' + term + u')';
  }
  return terms.isEmpty() ? QStringLiteral("1") : terms.join(QStringLiteral(" AND "));
}

// The dollar price as the layer derives it: the price times the unit's rate over the dollar's.
QString UsdPriceSql(const TPeer& rates) {
  QHash<int, double> byId;
  double usd = 0;
  rates.Exec(QStringLiteral("SELECT id, cbr_code, rate FROM records WHERE rate > 0"), [&](sqlite3_stmt* st) {
    const double roubles = sqlite3_column_int(st, 2) / 10000.0;
    byId.insert(sqlite3_column_int(st, 0), roubles);
    if (QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).toUpper() == u"USD")
      usd = roubles;
  });
  if (usd <= 0) throw EVymError(QStringLiteral("peer: no dollar rate"));
  QString sql = QStringLiteral("ROUND(prc * CASE prcunit_id");
  for (auto it = byId.cbegin(); it != byId.cend(); ++it)
    sql += QStringLiteral(" WHEN %1 THEN %2").arg(it.key()).arg(QString::asprintf("%.17g", it.value()));
  return sql + QStringLiteral(" END / %1)").arg(QString::asprintf("%.17g", usd));
}

template <class F>
bool WaitFor(F done, int ms = 120000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  return done();
}

// The longest pause of this thread's event loop while it runs: a 1 ms timer notes the gaps.
class TStallMeter {
 public:
  TStallMeter() {
    Timer.setTimerType(Qt::PreciseTimer);
    Timer.setInterval(1);
    QObject::connect(&Timer, &QTimer::timeout, [this] { Tick(); });
  }
  void Start() {
    Clock.start();
    Last = 0;
    Timer.start();
  }
  double Stop() {
    Tick();
    Timer.stop();
    return double(Longest) / 1e6;
  }

 private:
  void Tick() {
    const qint64 now = Clock.nsecsElapsed();
    Longest = std::max(Longest, now - Last);
    Last = now;
  }
  QTimer Timer;
  QElapsedTimer Clock;
  qint64 Last = 0;
  qint64 Longest = 0;
};

// The number in the result tab's caption, without its group spaces.
int CaptionCount(const QString& caption) {
  QString digits;
  for (const QChar c : caption)
    if (c.isDigit()) digits += c;
  return digits.toInt();
}

class TPageBench {
 public:
  explicit TPageBench(const QString& folder) : Folder(folder) {
    UpdateVendorFiles(QStringLiteral(VYM_BUILT_DEFINITION_DIR), Folder);
    const TXmlDocument root = TXmlDocument::Load(Folder + QStringLiteral("vym.xml"));
    SetXMLDefRootNode(root.DocumentElement());
    Def = TXmlDocument::Load(Folder + QStringLiteral("MskHabit/MskHabit.xml"));
    Person.OnUnexpected = [](const QString& what) {
      std::cerr << "dialog: " << what.toStdString() << std::endl;
    };
    Owner.setObjectName(QStringLiteral("MskHabitTab"));
    Owner.resize(1280, 900);
    Desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/habit/");
    Desc.Section = QStringLiteral("Москва. Квартиры");
    Desc.Kind = 1;
    Page = new TMskHabitFrame(&Owner);
    Page->FillParent(&Owner);
    OleCheck(Page->Init(MakeDomObject(Def.DocumentElement()).Get()));
    Page->Activate(&Desc);
    Owner.show();
    Tabs = Page->findChild<QTabWidget*>(QStringLiteral("PageControl"));
    if (!Tabs) throw EVymError(QStringLiteral("no PageControl"));
  }
  ~TPageBench() { delete Page; }

  // The person opens the page: the layer loads and the search tab shows.
  double Open() {
    const double ms = Ms([&] { Page->ApplySearchParams(QString(), QString(), QString()); });
    if (Tabs->currentIndex() != 0 || !Page->SearchTabFrame())
      throw EVymError(QStringLiteral("the page did not open on its search tab"));
    RoomsFrom = Page->SearchTabFrame()->findChild<QComboBox*>(QStringLiteral("tlrmqt_min"));
    RoomsTo = Page->SearchTabFrame()->findChild<QComboBox*>(QStringLiteral("tlrmqt_max"));
    Delay = Page->SearchTabFrame()->findChild<QTimer*>(QStringLiteral("DataChangeTimer"));
    if (!RoomsFrom || !RoomsTo || !Delay) throw EVymError(QStringLiteral("no rooms boxes on the search tab"));
    WaitFor([&] { return Page->AutoSearchWorker()->IsIdle(); });
    return ms;
  }

  struct TSearch {
    double Ms = 0;
    double StallMs = 0;
    int Count = 0;
  };
  // From the rooms set in the frame to the count in the caption; the tab's delay timer aside.
  TSearch AutoSearch(int from, int to) {
    TSearch s;
    TStallMeter stall;
    QElapsedTimer clock;
    stall.Start();
    clock.start();
    RoomsFrom->setEditText(QString::number(from));
    RoomsTo->setEditText(QString::number(to));
    Delay->stop();
    Page->StartAutoSearch();
    const bool done = WaitFor(
        [&] { return Tabs->tabText(1).startsWith(kResultCaption) && Page->AutoSearchWorker()->IsIdle(); });
    s.Ms = double(clock.nsecsElapsed()) / 1e6;
    s.StallMs = stall.Stop();
    if (!done) throw EVymError(QStringLiteral("auto search: no count in the caption: ") + Tabs->tabText(1));
    // The timer the edits started would only search again for the same conditions.
    Delay->stop();
    s.Count = CaptionCount(Tabs->tabText(1));
    return s;
  }

  std::vector<int> ResultIds() const {
    IDataLayer* layer = Page->MainLayer()->DataLayer();
    std::vector<int> ids;
    if (auto* plain = dynamic_cast<TDataLayer*>(layer)) {
      for (const std::int32_t id : plain->ResultIds(true)) ids.push_back(id);
    } else {
      for (int i = 0; i < layer->RecordCount(); ++i) ids.push_back(*layer->RecIdByIdx(i));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  QString LayerLim() const { return Page->MainLayer()->GetLimXML(); }

  // The order the search tab holds for these rooms, as the host would hand it to the page.
  QString OrderFor(int from, int to) {
    RoomsFrom->setEditText(QString::number(from));
    RoomsTo->setEditText(QString::number(to));
    Delay->stop();
    return Page->SearchTabFrame()->GetParams().Xml();
  }
  // The layer's own sums for the current result.
  std::pair<double, std::int64_t> LayerTotals() const {
    IDataLayerInside* inside = Page->MainLayer()->Inside();
    const std::optional<TXmlDocument> stat = inside ? inside->Statistic() : std::nullopt;
    if (!stat) throw EVymError(QStringLiteral("statistics: the layer has no statistic node"));
    const TXmlNode root = stat->DocumentElement();
    return {NodeAsFloat(root, QStringLiteral("total-prc_usd_calc"), -1),
            NodeAsInt(root, QStringLiteral("rec-count-with-prc_usd_calc"), -1)};
  }
  QString AveragePrice() const { return Page->findChild<QLabel*>(QStringLiteral("PrcLabel"))->text(); }

  QString Folder;
  TXmlDocument Def;
  TScriptedDialogs Person;
  TBenchMainForm Main;
  QWidget Owner;
  TPageDesc Desc;
  TMskHabitFrame* Page = nullptr;
  QTabWidget* Tabs = nullptr;
  QComboBox* RoomsFrom = nullptr;
  QComboBox* RoomsTo = nullptr;
  QTimer* Delay = nullptr;
};

// Rooms from, to: each differs from the one before, so that every search has something to do.
const std::vector<std::pair<int, int>> kRooms = {{2, 2}, {3, 3}, {1, 2}, {2, 4}, {1, 1}, {3, 5}, {1, 3}};

void AutoSearch(TPageBench& bench, const TPeer& peer, bool search, bool stall) {
  std::vector<double> ours, theirs, stalls;
  for (const auto& [from, to] : kRooms) {
    const TPageBench::TSearch s = bench.AutoSearch(from, to);
    const QString sql = QStringLiteral("SELECT id FROM records WHERE ") + LimToSql(bench.LayerLim());
    std::vector<int> peerIds;
    theirs.push_back(Ms([&] { peerIds = peer.Ids(sql); }));
    std::sort(peerIds.begin(), peerIds.end());
    Check(s.Count == int(peerIds.size()) && bench.ResultIds() == peerIds,
          QStringLiteral("auto_search rooms %1-%2 (caption %3, SQLite %4)")
              .arg(from)
              .arg(to)
              .arg(s.Count)
              .arg(peerIds.size()));
    ours.push_back(s.Ms);
    stalls.push_back(s.StallMs);
  }
  if (search) {
    const double peerMs = Median(theirs), ourMs = Median(ours);
    Line("auto_search", peerMs / ourMs, "x", 5, true,
         QStringLiteral("peer=%1ms project=%2ms peer_first=%3ms project_first=%4ms runs=%5")
             .arg(peerMs, 0, 'f', 1)
             .arg(ourMs, 0, 'f', 1)
             .arg(theirs.front(), 0, 'f', 1)
             .arg(ours.front(), 0, 'f', 1)
             .arg(ours.size()));
  }
  if (stall)
    Line("ui_stall", *std::max_element(stalls.begin(), stalls.end()), "ms", 16, false,
         QStringLiteral("first=%1ms median=%2ms runs=%3")
             .arg(stalls.front(), 0, 'f', 1)
             .arg(Median(stalls), 0, 'f', 1)
             .arg(stalls.size()));
}

// A new order applied on the result tab: the filter, then the average price in its label.
void Statistics(TPageBench& bench, const TPeer& peer, const TPeer& rates) {
  // The host hands the page an order on the search tab, and the person finds it; from then on an order
  // applies to the result tab's filter at once.
  bench.Page->ApplySearchParams(bench.OrderFor(2, 3), QString(), QString());
  WaitFor([&] { return bench.Page->AutoSearchWorker()->IsIdle(); });
  bench.Page->SearchTabFind();
  WaitFor([&] { return bench.Page->StatisticsWorker()->IsIdle(); });
  if (bench.Tabs->currentIndex() != 1) throw EVymError(QStringLiteral("statistics: no result tab"));
  const QString usd = UsdPriceSql(rates);
  std::vector<double> ours, theirs;
  for (const auto& [from, to] : kRooms) {
    const QString order = bench.OrderFor(from, to);
    ours.push_back(Ms([&] { bench.Page->ApplySearchParams(order, QString(), QString()); }));
    const QString sql = QStringLiteral(
                            "SELECT SUM(v), COUNT(v) FROM (SELECT %1 AS v FROM records WHERE %2) "
                            "WHERE v > 0")
                            .arg(usd, LimToSql(bench.LayerLim()));
    double total = 0;
    std::int64_t priced = 0;
    theirs.push_back(Ms([&] {
      peer.Exec(sql, [&](sqlite3_stmt* st) {
        total = sqlite3_column_double(st, 0);
        priced = sqlite3_column_int64(st, 1);
      });
    }));
    const auto [ourTotal, ourPriced] = bench.LayerTotals();
    const QString average =
        QStringLiteral("$") +
        FormatNumber(std::floor(total / double(priced) / 100) * 100, QStringLiteral("### ### ##0")).trimmed();
    Check(ourTotal == total && ourPriced == priced && bench.AveragePrice() == average,
          QStringLiteral("statistics rooms %1-%2 (ours %3 / %4 %5, SQLite %6 / %7 %8)")
              .arg(from)
              .arg(to)
              .arg(ourTotal, 0, 'f', 0)
              .arg(ourPriced)
              .arg(bench.AveragePrice())
              .arg(total, 0, 'f', 0)
              .arg(priced)
              .arg(average));
  }
  const double peerMs = Median(theirs), ourMs = Median(ours);
  Line("statistics", peerMs / ourMs, "x", 1, true,
       QStringLiteral("peer=%1ms project=%2ms first=%3ms runs=%4")
           .arg(peerMs, 0, 'f', 1)
           .arg(ourMs, 0, 'f', 1)
           .arg(ours.front(), 0, 'f', 1)
           .arg(ours.size()));
}

// The person moves the grid's cursor one record down: from the key to the detail panel filled with the
// new record and the window painted, the grid's rest delay aside. On the whole base of the page's
// result tab, from its middle; the milliseconds of each move.
std::vector<double> RecordChangeMoves(TPageBench& bench, int& records) {
  bench.Page->SearchTabFind();
  WaitFor(
      [&] { return bench.Page->AutoSearchWorker()->IsIdle() && bench.Page->StatisticsWorker()->IsIdle(); });
  auto* grid = bench.Page->findChild<TDataLayerGrid*>(QStringLiteral("Grid"));
  auto* address = bench.Page->findChild<QLineEdit*>(QStringLiteral("eAddr"));
  if (bench.Tabs->currentIndex() != 1 || !grid || !address || !grid->GetContent())
    throw EVymError(QStringLiteral("record_change: no result grid"));
  // Every advert of the table: the default order keeps only the recent ones.
  bench.Page->MainLayer()->SetLimXML(QString());
  WaitFor([&] { return bench.Page->StatisticsWorker()->IsIdle(); });
  records = grid->GetContent()->RecordCount();
  grid->RecordChangeDelay = 0;
  grid->setFocus();
  grid->SetRecordIndex(records / 2);
  QCoreApplication::processEvents();
  bool changed = false;
  // Connected after the page: the page's own handler has filled the panel when this runs.
  const QMetaObject::Connection probe =
      QObject::connect(grid, &TDataLayerGrid::RecordChanged, [&] { changed = true; });
  std::vector<double> times;
  for (int move = 0; move < 41; ++move) {
    const int from = grid->GetRecordIndex();
    address->clear();
    changed = false;
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(grid, &press);
    QApplication::sendEvent(grid, &release);
    while (!changed && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents();  // the paint of the grid and the panel
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (!changed || grid->GetRecordIndex() != from + 1 || address->text().isEmpty())
      throw EVymError(QStringLiteral("record_change: the detail panel did not show the next record"));
    if (move > 0) times.push_back(ms);  // the first move finds the panel's transform not yet compiled
  }
  QObject::disconnect(probe);
  return times;
}

// Every page of the host's tree after the first, on the sample data: from the page's creation, as the
// host creates it from its definition, through the person's "Найти" on the search tab it opens on,
// to the first paint of the result grid with rows. The first page, open all along, has loaded the
// dictionaries; each further page loads its own table.
class TFirstRowsPaint : public QObject {
 public:
  explicit TFirstRowsPaint(TDataLayerGrid* grid) : Grid(grid) { grid->viewport()->installEventFilter(this); }
  bool Painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && Grid->GetContent() && Grid->GetContent()->GetActive() &&
        Grid->GetContent()->RecordCount() > 0)
      Painted = true;
    return false;
  }

 private:
  TDataLayerGrid* Grid;
};

struct TOpenedPage {
  std::unique_ptr<QWidget> Owner;
  TPageDesc Desc;
  TComPtr<IVCLClass> Coclass;
  QWidget* Frame = nullptr;
};

// What the host's page tab does: the coclass from the page's class name, given the page's node, hands
// out the frame class; the frame gets its definition and is activated.
std::unique_ptr<TOpenedPage> OpenHostPage(const THostPage& page) {
  auto opened = std::make_unique<TOpenedPage>();
  opened->Owner = std::make_unique<QWidget>();
  opened->Owner->resize(1280, 800);
  TPageDesc& d = opened->Desc;
  d.Url = page.Url;
  d.Title = page.Title;
  d.Section = page.Section;
  d.UrlParams = page.UrlParams;
  d.EndLevel = page.EndLevel;
  d.Kind = page.Kind;
  d.Operation = page.Operation;
  d.AreaKind = page.AreaKind;
  d.DefaultAreaList = page.DefaultAreaList;
  d.CountField = page.CountField;
  d.ShowResultAtOnce = page.ShowResultAtOnce;
  d.RestoreMarks = page.RestoreMarks;
  TGUID clsid;
  OleCheck(CLSIDFromProgID(page.ProgId, &clsid));
  opened->Coclass = CreateComObject<IVCLClass>(clsid);
  if (auto definable = opened->Coclass.As<IXMLDefinable>())
    OleCheck(definable->Init(MakeDomObject(page.Node).Get()));
  const QMetaObject* pageClass = nullptr;
  OleCheck(opened->Coclass->GetClass(&pageClass));
  if (!pageClass) throw EVymError(QStringLiteral("page_open: no class for ") + page.ProgId);
  opened->Frame = qobject_cast<QWidget*>(pageClass->newInstance(Q_ARG(QWidget*, opened->Owner.get())));
  if (!opened->Frame) throw EVymError(QStringLiteral("page_open: no page for ") + page.ProgId);
  auto* layout = new QVBoxLayout(opened->Owner.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(opened->Frame);
  OleCheck(VCLSupports<IXMLDefinable>(opened->Frame)
               ->Init(MakeDomObject(MountableNodeOrDie(page.Node, QStringLiteral("."))).Get()));
  VCLSupports<IPageFrame>(opened->Frame)->Activate(&opened->Desc);
  opened->Owner->show();
  return opened;
}

// From creation to the first painted rows; the page stays open. Nothing for a page of another kind
// (the user's base is a web page).
std::optional<double> OpenToFirstRows(const THostPage& page, std::unique_ptr<TOpenedPage>& opened) {
  QElapsedTimer clock;
  clock.start();
  opened = OpenHostPage(page);
  auto* habit = qobject_cast<TBaseHabitFrame*>(opened->Frame);
  if (!habit) return std::nullopt;
  auto* grid = opened->Frame->findChild<TDataLayerGrid*>(QStringLiteral("Grid"));
  if (!grid) throw EVymError(QStringLiteral("page_open: no grid on ") + page.Url);
  TFirstRowsPaint paint(grid);
  habit->ApplySearchParams(QString(), QString(), QString());
  habit->SearchTabFind();
  if (!WaitFor([&] { return paint.Painted; }, 30000))
    throw EVymError(QStringLiteral("page_open: no rows painted on ") + page.Url);
  return double(clock.nsecsElapsed()) / 1e6;
}

void PageOpen(const QString& home) {
  UpdateVendorFiles(QStringLiteral(VYM_BUILT_DEFINITION_DIR), home);
  const TXmlDocument root = TXmlDocument::Load(home + QStringLiteral("vym.xml"));
  SetXMLDefRootNode(root.DocumentElement());
  const THostDefinition definition(root);
  TBenchMainForm mainForm;
  TScriptedDialogs person;
  person.OnUnexpected = [](const QString& what) {
    std::cerr << "dialog: " << what.toStdString() << std::endl;
  };
  std::vector<const THostPage*> pages;
  for (const THostPage* page : definition.Pages())
    if (page->ProgId.endsWith(QStringLiteral("FrameClass"))) pages.push_back(page);
  if (pages.size() < 2) throw EVymError(QStringLiteral("page_open: fewer than two result pages"));
  std::unique_ptr<TOpenedPage> first;
  const std::optional<double> firstMs = OpenToFirstRows(*pages.front(), first);
  if (!firstMs) throw EVymError(QStringLiteral("page_open: the first page is no result page"));
  // The person reads the first page a moment: its counting and statistics have finished.
  auto* firstPage = qobject_cast<TBaseHabitFrame*>(first->Frame);
  WaitFor([&] { return firstPage->AutoSearchWorker()->IsIdle() && firstPage->StatisticsWorker()->IsIdle(); });
  std::vector<double> times;
  QStringList each;
  for (std::size_t i = 1; i < pages.size(); ++i) {
    std::unique_ptr<TOpenedPage> further;
    const std::optional<double> ms = OpenToFirstRows(*pages[i], further);
    delete further->Frame;
    if (!ms) continue;
    times.push_back(*ms);
    each << QStringLiteral("%1=%2ms")
                .arg(pages[i]->Url.mid(QStringLiteral("tolvar://vym5/iwant/").size()))
                .arg(times.back(), 0, 'f', 0);
  }
  Line("page_open", *std::max_element(times.begin(), times.end()), "ms", 150, false,
       QStringLiteral("first=%1ms median=%2ms pages=%3 %4")
           .arg(*firstMs, 0, 'f', 0)
           .arg(Median(times), 0, 'f', 0)
           .arg(times.size())
           .arg(each.join(u' ')));
  delete first->Frame;
}

// The page's program folder with Count Moscow flats: the definition and the sample tables.
void GenerateOnce(const QString& home, int count) {
  if (SampleDataPresent(home)) return;
  std::cerr << "generating " << count << " adverts into " << home.toStdString() << std::endl;
  TSampleOptions options;
  options.Folder = home;
  options.MoscowFlats = count;
  options.Progress = [](int done, int total) {
    if (done % 100000 == 0) std::cerr << "\r" << done << " / " << total << std::flush;
  };
  GenerateSampleData(options);
  std::cerr << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  BenchPlatform();
  // The page holds a web view; as root its browser process runs only without its sandbox.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  const auto [folder, wanted] =
      BenchArgs({QStringLiteral("auto_search"), QStringLiteral("ui_stall"), QStringLiteral("statistics")});
  return RunBench([&] {
    // Its own program folder with the host's sample data; the process's registry is that folder's.
    if (wanted.contains(u"page_open")) {
      if (wanted.size() > 1) throw EVymError(QStringLiteral("page_open runs alone"));
      const QString home = folder + QStringLiteral("/sample/");
      SetExePathForProcess(home);
      SetCmdLineForProcess({app.arguments().front()});
      // As the host's first start makes them: the geography, then the adverts.
      if (!SampleGeographyPresent(home + QStringLiteral("data/")))
        WriteSampleGeography(home + QStringLiteral("data/"));
      if (!SampleDataPresent(home)) {
        TSampleOptions options;
        options.Folder = home;
        GenerateSampleData(options);
      }
      // The regional pages name their places from the geography, which the host writes beside.
      if (!SampleGeographyPresent(home + QStringLiteral("data/")))
        WriteSampleGeography(home + QStringLiteral("data/"));
      RegisterLibraryClasses();
      PageOpen(home);
      return;
    }
    // The same moves over 10,000 adverts, in a program folder of their own, then the million's.
    if (wanted.contains(u"record_change")) {
      if (wanted.size() > 1) throw EVymError(QStringLiteral("record_change runs alone"));
      RegisterLibraryClasses();
      struct TRun {
        std::vector<double> Times;
        int Records = 0;
      } small, big;
      for (auto [run, count] : {std::pair{&small, 10000}, std::pair{&big, kAdverts}}) {
        const TPutBack putBack = TakeProcessState();
        const QString home =
            folder + (count == kAdverts ? QStringLiteral("/page-1m/") : QStringLiteral("/page-10k/"));
        SetExePathForProcess(home);
        SetCmdLineForProcess({app.arguments().front()});
        GenerateOnce(home, count);
        {
          TPageBench bench(home);
          bench.Open();
          run->Times = RecordChangeMoves(bench, run->Records);
        }
        putBack();
      }
      const double smallMs = Median(small.Times), bigMs = Median(big.Times);
      const double slowest = *std::max_element(big.Times.begin(), big.Times.end());
      const bool ok = bigMs <= 8 && bigMs <= 1.5 * smallMs;
      std::printf(
          "record_change %.2fms <=8.0ms %s (median of %zu moves at %d records; slowest %.2fms; "
          "at %d records %.2fms, ratio %.2f <=1.5)\n",
          bigMs, ok ? "ok" : "short", big.Times.size(), big.Records, slowest, small.Records, smallMs,
          bigMs / smallMs);
      std::fflush(stdout);
      return;
    }
    // The page's program folder: the definition and the sample tables, generated once.
    const QString home = folder + QStringLiteral("/page-1m/");
    SetExePathForProcess(home);
    SetCmdLineForProcess({app.arguments().front()});
    GenerateOnce(home, kAdverts);
    RegisterLibraryClasses();
    TPageBench bench(home);
    TPeer peer(home + QStringLiteral("data/msk_habit.zeb"));
    bench.Open();
    if (wanted.contains(u"auto_search") || wanted.contains(u"ui_stall"))
      AutoSearch(bench, peer, wanted.contains(u"auto_search"), wanted.contains(u"ui_stall"));
    if (wanted.contains(u"statistics"))
      Statistics(bench, peer, TPeer(home + QStringLiteral("data/dic_prcunit.zeb")));
  });
}
