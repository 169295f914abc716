#include <gtest/gtest.h>

#include <stdexcept>

#include "rig/leaks.h"
#include "rig/wait.h"
#include "win/thread.h"

namespace ostrel::win {
namespace {

using namespace std::chrono_literals;

TEST(Thread, RunsOneFunctionAtATimeAndSurvivesAnException) {
  const Event release;
  Thread thread;
  ASSERT_TRUE(thread.Start([&] {
    release.Wait(kForever);
    throw std::runtime_error("escapes");
  }));
  ASSERT_TRUE(thread.WaitUntilBegun(rig::kPatience));
  EXPECT_NE(thread.Id(), GetCurrentThreadId());
  EXPECT_FALSE(thread.Start([] {}));
  release.Set();
  ASSERT_TRUE(thread.Wait(rig::kPatience));

  bool ran = false;
  ASSERT_TRUE(thread.Start([&] { ran = true; }));
  ASSERT_TRUE(thread.Wait(rig::kPatience));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(rig::WaitUntil([] { return rig::CountThreads() == 1; }));
}

TEST(Thread, AFunctionHasEitherEndedOrNeverBeginsOnceStopReturns) {
  Thread().Start([] {});
  const int handles = rig::CountKernelHandles();
  std::atomic<bool> stopped = false;
  std::atomic<bool> ran_late = false;
  for (int round = 0; round < 100; ++round) {
    Thread thread;
    stopped = false;
    ASSERT_TRUE(thread.Start([&] { ran_late = ran_late || stopped; }));
    EXPECT_TRUE(thread.Stop(rig::kPatience));
    stopped = true;
  }
  EXPECT_FALSE(ran_late);
  EXPECT_TRUE(rig::WaitUntil([&] { return rig::CountKernelHandles() <= handles; }));
}

TEST(Thread, TerminatesAFunctionThatOutlastsTheLimit) {
  Thread thread;
  ASSERT_TRUE(thread.Start([] { Sleep(INFINITE); }));
  ASSERT_TRUE(thread.WaitUntilBegun(rig::kPatience));
  const UniqueHandle handle(OpenThread(SYNCHRONIZE, FALSE, thread.Id()));
  EXPECT_FALSE(thread.Stop(10ms));
  EXPECT_EQ(WaitForSingleObject(handle.Get(), ToTimeout(rig::kPatience)), WAIT_OBJECT_0);
}

}  // namespace
}  // namespace ostrel::win
