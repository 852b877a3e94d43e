// The reusable worker: requests fold, completion comes once, failures go to their callback, and a
// worker that is stopped never calls back.
#include "TestSupport.h"

#include "common/UBaseThread.h"

#include "utils/UVymError.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(BaseThread, RequestsDuringAJobFoldIntoOneMoreRunAndOneCompletion) {
  TBaseThread worker;
  std::atomic<int> runs{0};
  std::atomic<bool> release{false};
  int done = 0;
  worker.OnExecute = [&](TBaseThread*) {
    ++runs;
    while (runs == 1 && !release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  worker.OnDone = [&](TBaseThread* w) {
    EXPECT_TRUE(w->JobDone());
    ++done;
  };
  worker.Resume();
  ASSERT_TRUE(WaitFor([&] { return runs == 1; }));
  EXPECT_FALSE(worker.IsIdle());
  worker.Resume();
  worker.Resume();
  worker.Resume();
  release = true;
  ASSERT_TRUE(WaitFor([&] { return done == 1 && worker.IsIdle(); }));
  EXPECT_EQ(runs, 2);
  // Idle again: the next request is a fresh job.
  worker.Resume();
  ASSERT_TRUE(WaitFor([&] { return done == 2; }));
  EXPECT_EQ(runs, 3);
}

TEST(BaseThread, AFailingJobReportsItsErrorAndNoCompletion) {
  TBaseThread worker;
  bool fail = true;
  int done = 0;
  QStringList errors;
  worker.OnExecute = [&](TBaseThread*) {
    if (fail) throw EVymError(QStringLiteral("getdata.fpsp: нет связи"));
  };
  worker.OnDone = [&](TBaseThread*) { ++done; };
  worker.OnError = [&](TBaseThread* w) { errors << w->ErrorText(); };
  worker.Resume();
  ASSERT_TRUE(WaitFor([&] { return errors.size() == 1 && worker.IsIdle(); }));
  EXPECT_EQ(errors.front(), QStringLiteral("getdata.fpsp: нет связи"));
  EXPECT_EQ(done, 0);
  fail = false;
  worker.Resume();
  ASSERT_TRUE(WaitFor([&] { return done == 1; }));
  EXPECT_TRUE(worker.ErrorText().isEmpty());
}

TEST(BaseThread, StoppingDuringAJobEndsWithoutCallingBack) {
  std::atomic<bool> started{false};
  int callbacks = 0;
  {
    TBaseThread worker;
    worker.OnExecute = [&](TBaseThread*) {
      started = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    worker.OnDone = [&](TBaseThread*) { ++callbacks; };
    worker.Resume();
    ASSERT_TRUE(WaitFor([&] { return started.load(); }));
  }  // destroyed while the job runs: the UI thread does not serve the report and must not hang
  QCoreApplication::processEvents();
  EXPECT_EQ(callbacks, 0);
  // A worker that never ran is simply freed.
  TBaseThread idle;
  int ran = 0;
  idle.OnExecute = [&](TBaseThread*) { ++ran; };
  idle.Stop();
  idle.Resume();
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, 0);
}
}  // namespace
