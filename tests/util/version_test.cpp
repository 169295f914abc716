#include <gtest/gtest.h>

#include "util/fixtures/fixtures.h"
#include "util/version.h"
#include "win/unique.h"

namespace ostrel::util {
namespace {

TEST(Version, IsReadFromAFileOrAModule) {
  const std::wstring child = FixturePath(L"child.exe");
  EXPECT_EQ(GetFileVersionString(child), L"6.9.2.40000");
  wchar_t cut[8];
  EXPECT_TRUE(GetFileVersionText(child.c_str(), cut, 8));
  EXPECT_STREQ(cut, L"6.9.2.4");
  EXPECT_EQ(GetVersionInfoString(child, L"FileDescription"), L"Child program");
  EXPECT_EQ(GetVersionInfoString(child, L"NoSuchValue"), std::nullopt);

  const win::UniqueModule library(LoadLibraryW(FixturePath(L"sibling_table.dll").c_str()));
  EXPECT_EQ(GetModuleVersionString(library.Get()), L"1.0.0.1014");
  EXPECT_EQ(GetModuleVersionString(nullptr), L"");
}

TEST(Version, IsAbsentWithoutAResource) {
  for (const std::wstring& path :
       {std::wstring(), FixturePath(L"missing.exe"), rig::BinaryPath(L"tests/util/Ostrel.ini"),
        rig::BinaryPath(L"tests/util/util_tests.exe")}) {
    wchar_t text[] = L"untouched";
    EXPECT_FALSE(GetFileVersionText(path.c_str(), text, std::size(text))) << path.c_str();
    EXPECT_STREQ(text, L"untouched");
  }
}

TEST(Version, ComparesNumberByNumber) {
  const wchar_t* ascending[] = {nullptr, L"", L"1.0.0.1014", L"1.2", L"1.2.0", L"1.9b", L"1.10"};
  for (int a = 0; a < std::ssize(ascending); ++a) {
    for (int b = 0; b < std::ssize(ascending); ++b) {
      EXPECT_EQ(CompareVersionNumbers(ascending[a], ascending[b]), a < b ? -1 : a > b) << a << b;
    }
  }
}

}  // namespace
}  // namespace ostrel::util
