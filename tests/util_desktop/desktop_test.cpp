#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ostrel::util
