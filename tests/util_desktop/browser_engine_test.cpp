#include <gtest/gtest.h>

#include "util/browser_engine.h"
#include "win/unique.h"

namespace ostrel::util {
namespace {

TEST(BrowserEngine, IsClassedByItsFirstDigitOnceThatIsKnown) {
  win::UniqueKey machine;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, L"Software\\OstrelTestMachine", machine.Put()),
            ERROR_SUCCESS);
  ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine.Get()), ERROR_SUCCESS);
  for (const auto& [version, engine] :
       {std::pair<std::wstring, int>{L"11.0", 1000}, {L"8.0", 3}, {L"6.0", 3}}) {
    RegSetKeyValueW(machine.Get(), L"Software\\Microsoft\\Internet Explorer", L"Version", REG_SZ,
                    version.data(), version.size() * sizeof(wchar_t));
    EXPECT_EQ(GetBrowserEngineVersionText(), version);
    EXPECT_EQ(GetBrowserEngineClass(), engine);
  }
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\OstrelTestMachine");
}

}  // namespace
}  // namespace ostrel::util
