// A worker filters a layer on its own thread while the user-interface thread posts to the same table
// and reads other layers over it: no torn reads, and (under the thread sanitizer) no data race.
#include "DataLayerFixtures.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Three layers share one table file: main posts, worker is based on main and filters on its own
// thread, and grid is a separate layer read by the posting thread.
TEST(Threads, WorkerFiltersWhileTheOwnerPosts) {
  const QString fields = QStringLiteral(
      "<field name=\"rooms\" type=\"int\"/><field name=\"prc\" type=\"int\"/>"
      "<field name=\"street\" type=\"text\"/>");
  auto main = LayerFromXml(TableFileDef(QStringLiteral("t.zeb"), fields));
  main->DisableControls();
  // Odd records get "Арбат", so each rooms value from 0 to 4 has 300 matches for the worker's
  // filter.
  for (int i = 0; i < 3000; ++i)
    AddRecord(main.Get(), {QStringLiteral("rooms"), QStringLiteral("prc"), QStringLiteral("street")},
              {i % 5, i * 10, i % 2 ? QStringLiteral("Арбат") : QStringLiteral("Тверская")});
  main->EnableControls();
  // The name must be registered before worker is built, because based-on refers to it.
  DataLayerFactory().RegisterLayer(QStringLiteral("Test.threads"), main.Get(), false);
  auto worker = LayerFromXml(QStringLiteral("<data-layer based-on=\"Test.threads\"/>"));
  auto grid = LayerFromXml(TableFileDef(QStringLiteral("t.zeb"), fields));

  std::atomic<bool> stop{false};
  std::atomic<int> rounds{0};
  std::thread thread([&] {
    const int prc = worker->FieldIdByName(QStringLiteral("prc"));
    while (!stop) {
      const int rooms = rounds % 5;
      worker->SetLimXmlEx(QStringLiteral("<lim><limit class=\"DL.IntLimit\" field=\"rooms\" eq=\"%1\"/>"
                                         "<limit class=\"DL.StrLimit\" field=\"street\" eq=\"арбат\"/></lim>")
                              .arg(rooms),
                          lfQuiet);
      worker->SetSortXML(
          QStringLiteral("<sort><cmp class=\"DL.IntCmp\" field=\"prc\" order=\"desc\"/></sort>"));
      const int n = worker->RecordCount();
      for (int i = 0; i < std::min(n, 50); ++i) {
        // The table changes between the count and this read, so an index may no longer have a
        // record.
        if (const auto id = worker->RecIdByIdx(i)) {
          // Records added by the main thread have no price. The descending sort is expected to put
          // them last, behind some 300 priced ones, so the first 50 should have a value.
          EXPECT_TRUE(worker->GetFieldValue(*id, prc, vkInteger));
        }
      }
      worker->Refresh();
      ++rounds;
    }
  });
  const int prc = main->FieldIdByName(QStringLiteral("prc"));
  // Runs at least 300 times, and longer if the worker has not yet finished 20 rounds, so that the
  // two threads really overlap.
  for (int i = 0; i < 300 || rounds < 20; ++i) {
    main->EditRec(*main->RecIdByIdx(i % 100));
    main->SetFieldValue(prc, i);
    main->PostChanges();
    if (i % 10 == 0)
      AddRecord(main.Get(), {QStringLiteral("rooms"), QStringLiteral("street")},
                {1, QStringLiteral("Арбат")});
    grid->SetLimXmlEx(
        QStringLiteral("<lim><limit class=\"DL.IntLimit\" field=\"prc\" max=\"%1\"/></lim>").arg(i * 20),
        lfQuiet);
    grid->RecordCount();
  }
  stop = true;
  // The thread uses worker and the counters by reference, so it must end before the layer is
  // unregistered and the locals go.
  thread.join();
  DataLayerFactory().Unregister(QStringLiteral("Test.threads"));
  main->Refresh();
  // 3000 records plus one for every tenth of the first 300 passes makes 3030; a longer loop adds
  // more.
  EXPECT_GE(main->RecordCount(), 3030);
}

}  // namespace
