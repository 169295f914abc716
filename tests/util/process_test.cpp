#include <gtest/gtest.h>

#include "rig/leaks.h"
#include "util/code_page.h"
#include "util/file.h"
#include "util/fixtures/fixtures.h"
#include "util/process.h"
#include "util/sibling_services.h"
#include "win/thread.h"

namespace ostrel::util {
namespace {

using namespace std::chrono_literals;

class Process : public testing::Test {
 protected:
  bool ChildIsRunning() const {
    return !OpenFileHandle(child_.Path(), GENERIC_WRITE, 0, OPEN_EXISTING);
  }

  rig::TempFolder temp_;
  const HeldChild child_{temp_.Path(L"Utils\\VexaMsgCenter.exe")};
};

TEST_F(Process, PassesTheShowCommandAndTheLongestCommandWhole) {
  std::wstring command = child_.Command() + L" ";
  command.resize(780, L'x');
  child_.LetGo();
  EXPECT_TRUE(RunProcessInThread(command, SW_SHOWMINNOACTIVE, rig::kPatience));
  EXPECT_EQ(child_.Record(), "7 " + WideToAnsi(command));
}

TEST_F(Process, AMissingProgramFailsOnlyForACallerWhoWaits) {
  EXPECT_TRUE(RunProcessInThread(temp_.Path(L"missing.exe"), SW_HIDE));
  EXPECT_FALSE(RunProcessInThread(temp_.Path(L"missing.exe"), SW_HIDE, win::kForever));
}

TEST_F(Process, TimeOutsFailAndLeaveTheProgramRunningButNoHandleOrThread) {
  const int threads = rig::CountThreads();
  const auto time_out = [&] {
    EXPECT_FALSE(RunProcessInThread(child_.Command(), SW_HIDE, 100ms));
    EXPECT_TRUE(rig::WaitUntil([&] { return rig::CountThreads() == threads; }));
  };
  time_out();
  const int handles = rig::CountKernelHandles();
  for (int i = 0; i < 3; ++i) {
    time_out();
  }
  EXPECT_EQ(rig::CountKernelHandles(), handles);
  EXPECT_NE(child_.Record(), "");
  EXPECT_TRUE(ChildIsRunning());
}

TEST_F(Process, AWaitCanBeAbandoned) {
  const win::Event cancel;
  bool result = true;
  win::Thread waiter;
  waiter.Start(
      [&] { result = RunProcessInThread(child_.Command(), SW_HIDE, win::kForever, cancel.Get()); });
  EXPECT_NE(child_.Record(), "");
  EXPECT_TRUE(waiter.IsRunning());
  cancel.Set();
  EXPECT_TRUE(waiter.Stop(rig::kPatience));
  EXPECT_FALSE(result);
  EXPECT_TRUE(ChildIsRunning());
}

TEST_F(Process, ALaunchSurvivesAStopThatFollowsAtOnce) {
  const int threads = rig::CountThreads();
  EXPECT_TRUE(RunProcessInThread(child_.Command(), SW_HIDE));
  EXPECT_TRUE(StopProcessThreads(rig::kPatience));
  EXPECT_TRUE(ChildIsRunning());
  EXPECT_TRUE(rig::WaitUntil([&] { return rig::CountThreads() == threads; }));
}

TEST_F(Process, TheShellOpensAProgramWithItsParameters) {
  EXPECT_TRUE(ShellExecuteInThread(nullptr, child_.Path().c_str(), L"one", nullptr, SW_SHOW));
  EXPECT_TRUE(StopProcessThreads(rig::kPatience));
  EXPECT_EQ(child_.Record(), "5 " + WideToAnsi(child_.Command()) + " one");

  const HeldChild beside(rig::BinaryPath(L"tests/util/beside.exe"));
  DeleteFileW((beside.Path() + L".ran").c_str());
  OpenBesideHost(L"beside.exe", L"two", false);
  EXPECT_EQ(beside.Record(), "1 " + WideToAnsi(beside.Command()) + " two");
}

TEST_F(Process, TheMessageCentreStartsFromItsOwnFolderOnly) {
  EXPECT_FALSE(LaunchMessageCenter(temp_.Path(L"missing"), 3));
  EXPECT_FALSE(LaunchMessageCenter(child_.Path() + L"\" \"", 3));
  std::wstring folder = temp_.Path();
  folder.pop_back();
  EXPECT_TRUE(LaunchMessageCenter(folder, 3));
  EXPECT_TRUE(child_.Record().ends_with(WideToAnsi(child_.Command()) + "  /NOTIFY=3"));
}

TEST_F(Process, AThreadCanBeKilled) {
  const auto sleep = [](void*) -> DWORD { return SleepEx(INFINITE, FALSE); };
  DWORD id = 0;
  const HANDLE thread = CreateThread(nullptr, 0, sleep, nullptr, CREATE_SUSPENDED, &id);
  const win::UniqueHandle watched(OpenThread(THREAD_ALL_ACCESS, FALSE, id));
  KillThread(thread, 42);
  DWORD code = 0;
  EXPECT_TRUE(
      rig::WaitUntil([&] { return GetExitCodeThread(watched.Get(), &code) && code == 42; }));
  EXPECT_FALSE(GetHandleInformation(thread, &code));
}

}  // namespace
}  // namespace ostrel::util
