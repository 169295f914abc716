#include <gtest/gtest.h>

#include "rig/wait.h"
#include "util/clipboard.h"
#include "win/unique.h"

namespace ostrel::util {
namespace {

win::UniqueWindow MakeOwner() {
  return win::UniqueWindow(
      CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
}

TEST(Clipboard, TakesATextUnlessItIsEmptyOrSomebodyElseHasItOpen) {
  const win::UniqueWindow owner = MakeOwner();
  const win::UniqueWindow reader = MakeOwner();
  // The desktop looks at the clipboard too, now and then.
  ASSERT_TRUE(rig::WaitUntil([&] { return SetClipboardText(L"\u63D0 text", owner.Get()); }));
  EXPECT_TRUE(SetClipboardText(L"", owner.Get()));
  EXPECT_TRUE(SetClipboardText(nullptr, owner.Get()));

  ASSERT_TRUE(rig::WaitUntil([&] { return OpenClipboard(reader.Get()); }));
  EXPECT_FALSE(SetClipboardText(L"refused", owner.Get()));
  const HANDLE memory = GetClipboardData(CF_UNICODETEXT);
  EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(memory)), L"\u63D0 text");
  GlobalUnlock(memory);
  CloseClipboard();
}

}  // namespace
}  // namespace ostrel::util
