#include "win/windows.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include "notify/command_line.h"
#include "util/text.h"
#include "win/unique.h"

namespace ostrel::notify {
namespace {

std::vector<std::wstring> Parse(const std::wstring& arguments) {
  int count = 0;
  wchar_t** parsed = CommandLineToArgvW((L"program " + arguments).c_str(), &count);
  const win::UniqueLocal owner(parsed);
  return {parsed + 1, parsed + count};
}

TEST(CommandLine, OrdinaryValuesGiveTheExactLine) {
  EXPECT_EQ(BuildShortCommandLine(LR"(-a "b c\")"), LR"(-a "b c\" "-From:Lumora")");
  EXPECT_EQ(BuildShortCommandLine(L"-FROM:x"), LR"(-FROM:x "")");
  EXPECT_EQ(BuildAccountCommandLine(L"-a", std::nullopt), LR"(-a "-From:Lumora" "")");
  EXPECT_EQ(BuildAccountCommandLine(L"-a", Account{5, L"id", LR"(x\y z)"}),
            LR"(-a "-From:Lumora" "-VexaUID:5:id:x\y z" "-UIDType:Fetion")");
  for (const int type : {-1, 0, 6}) {
    EXPECT_EQ(BuildAccountCommandLine(L"", Account{type, L"id", L"x"}),
              LR"( "-From:Lumora" "-VexaUID:)" + std::to_wstring(type) + LR"(:id:x")");
  }
  EXPECT_EQ(BuildAccountCommandLine(std::wstring(900, L'a'), Account{}), std::wstring(779, L'a'));
}

TEST(CommandLine, AccountTextsComeBackWholeAndAddNoArgument) {
  for (const std::wstring text : {LR"(" "-evil)", LR"(ends\)", LR"(\\" x \")", LR"("")"}) {
    EXPECT_EQ(
        Parse(BuildAccountCommandLine(L"", Account{1, text, text})),
        (std::vector<std::wstring>{
            L"-From:Lumora", util::FormatWide(L"-VexaUID:1:%s:%s", text.c_str(), text.c_str()),
            L"-UIDType:Vexa"}));
  }
}

TEST(CommandLine, ACutNeverSplitsAnEscape) {
  for (size_t length = 220; length < 260; ++length) {
    const std::wstring extra = std::wstring(length, L'x') + LR"(\\" -evil \)";
    const auto parsed = Parse(BuildAccountCommandLine(L"", Account{1, L"id", extra}));
    ASSERT_TRUE(parsed.size() == 2 || parsed.size() == 3);
    EXPECT_EQ(parsed[1], (L"-VexaUID:1:id:" + extra).substr(0, 259));
    EXPECT_TRUE(parsed.size() == 2 || std::wstring(L"-UIDType:Vexa").starts_with(parsed[2]));
  }
}

}  // namespace
}  // namespace ostrel::notify
