#include <gtest/gtest.h>

#include <atomic>

#include "rig/wait.h"
#include "util/desktop.h"
#include "win/thread.h"
#include "win/unique.h"

namespace ostrel::util {
namespace {

win::UniqueWindow MakePopup(DWORD style) {
  return win::UniqueWindow(CreateWindowExW(0, L"STATIC", L"", WS_POPUP | style, 0, 0, 20, 20,
                                           nullptr, nullptr, nullptr, nullptr));
}

TEST(Desktop, PumpsOneMessageOfTheGivenWindow) {
  const win::UniqueWindow first = MakePopup(0);
  const win::UniqueWindow second = MakePopup(0);
  PostMessageW(first.Get(), WM_CLOSE, 0, 0);
  PostMessageW(second.Get(), WM_KEYDOWN, 'A', 1);
  PostMessageW(second.Get(), WM_KEYDOWN, 'B', 1);
  MSG typed;
  PumpOneMessage(second.Get(), false);
  EXPECT_FALSE(PeekMessageW(&typed, second.Get(), WM_CHAR, WM_CHAR, PM_REMOVE));
  PumpOneMessage(second.Get(), true);
  EXPECT_TRUE(PeekMessageW(&typed, second.Get(), WM_CHAR, WM_CHAR, PM_REMOVE));
  EXPECT_TRUE(IsWindow(first.Get()));
  PumpOneMessage(first.Get(), false);
  EXPECT_FALSE(IsWindow(first.Get()));
}

TEST(Desktop, TakesTheForegroundFromAnotherThreadButNotFromItsOwn) {
  const win::UniqueWindow own = MakePopup(WS_VISIBLE);
  const win::UniqueWindow sibling = MakePopup(WS_VISIBLE);
  std::atomic<HWND> foreign = nullptr;
  std::atomic<bool> done = false;
  win::Thread thread;
  thread.Start([&] {
    const win::UniqueWindow window = MakePopup(WS_VISIBLE);
    ForceForegroundWindow(window.Get());
    foreign = window.Get();
    rig::WaitUntil([&] { return done.load(); });
  });
  EXPECT_TRUE(rig::WaitUntil([&] { return foreign && GetForegroundWindow() == foreign; }));
  ForceForegroundWindow(own.Get());
  EXPECT_TRUE(rig::WaitUntil([&] { return GetForegroundWindow() == own.Get(); }));
  ForceForegroundWindow(sibling.Get());
  EXPECT_EQ(GetForegroundWindow(), own.Get());
  done = true;
  rig::WaitUntil([&] { return !thread.IsRunning(); });
}

}  // namespace
}  // namespace ostrel::util
