#include <gtest/gtest.h>

#include <algorithm>

#include "util/guid.h"
#include "util/split.h"
#include "util/text.h"
#include "util/text_edit.h"

namespace ostrel::util {
namespace {

using Pieces = std::vector<std::wstring>;

TEST(Text, SplitsAtACharacterKeepingEmptyPieces) {
  EXPECT_EQ(SplitAtChar(L"a,,b,", L','), (Pieces{L"a", L"", L"b", L""}));
  EXPECT_EQ(SplitAtChar(L"a,b,c", L',', 2), (Pieces{L"a", L"b"}));
  EXPECT_EQ(SplitAtChar(L"", L','), Pieces{L""});
  EXPECT_EQ(SplitAtCharA("a;b", ';'), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitAtDelimiters(L";a,;b,", L",;"), (Pieces{L"a", L"b"}));
}

TEST(Text, FindsWhatStandsBetweenMarkers) {
  const struct {
    const char *source, *begin, *end;
    bool found;
    const char* out;
  } cases[] = {
      {"]x[one][two]", "[", "]", true, "one"}, {"[]", "[", "]", true, ""},
      {"k=rest", "k=", "", true, "rest"},      {"k=", "k=", "", false, ""},
      {"[open", "[", "]", false, "old"},       {"none", "[", "", false, "old"},
  };
  for (const auto& c : cases) {
    std::string out = "old";
    EXPECT_EQ(TextBetween(c.source, c.begin, c.end, out), c.found) << c.source;
    EXPECT_EQ(out, c.out) << c.source;
  }
}

TEST(Text, TrimsReplacesAndFinds) {
  for (auto [text, trimmed] :
       {std::pair<std::wstring, std::wstring>{L"  a b\t ", L"a b\t"}, {L"  ", L""}, {L"", L""}}) {
    TrimSpaces(text);
    EXPECT_EQ(text, trimmed);
  }
  std::wstring text = L"aba";
  ReplaceAll(text, L"a", L"aa");
  ReplaceAll(text, L"", L"x");
  EXPECT_EQ(text, L"aabaa");
  EXPECT_EQ(FindNoCase(L"One TWO", L"tWo"), 4);
  EXPECT_EQ(FindNoCase(L"One", L"two"), -1);
}

TEST(Text, AppendsASuffixOnlyWhenItIsMissingAndFits) {
  wchar_t buffer[6] = L"a";
  EXPECT_FALSE(AppendIfMissing(buffer, L".json"));
  EXPECT_STREQ(buffer, L"a");
  EXPECT_TRUE(AppendIfMissing(buffer, L".ini"));
  EXPECT_TRUE(AppendIfMissing(buffer, L".INI"));
  EXPECT_STREQ(buffer, L"a.ini");
  wchar_t unterminated[2] = {L'a', L'b'};
  EXPECT_FALSE(AppendIfMissing(unterminated, L"c"));
}

TEST(Text, FormatsTextsOfTheFormatsOwnWidthAtAnyLength) {
  const std::wstring long_text(5000, L'x');
  EXPECT_EQ(FormatWide(L"%s%d", long_text.c_str(), -3), long_text + L"-3");
  EXPECT_EQ(FormatNarrow("%s%02X", "ab", 10), "ab0A");
}

TEST(Text, MakesDistinctGuidsWithoutBraces) {
  std::wstring guid = MakeGuidText();
  EXPECT_NE(guid, MakeGuidText());
  std::ranges::replace_if(
      guid, [](wchar_t c) { return wcschr(L"0123456789ABCDEF", c); }, L'x');
  EXPECT_EQ(guid, L"xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx");
}

}  // namespace
}  // namespace ostrel::util
