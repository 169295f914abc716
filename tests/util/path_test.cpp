#include <gtest/gtest.h>

#include "rig/files.h"
#include "util/path.h"

namespace ostrel::util {
namespace {

TEST(Path, IsTakenApartAtEitherSeparator) {
  const struct {
    const wchar_t *path, *directory, *name, *last_folder;
  } cases[] = {
      {L"C:\\a\\b\\f.txt", L"C:\\a\\b\\", L"f.txt", L"b"},
      {L"a\\b/c//", L"a\\b/c//", L"", L"c"},
      {L"f.txt", L"", L"f.txt", L""},
      {L"", L"", L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetDirectoryPart(c.path), c.directory);
    EXPECT_EQ(GetFileNamePart(c.path), c.name);
    EXPECT_EQ(GetLastFolderName(c.path), c.last_folder);
  }
  EXPECT_EQ(GetParentFolder(L"C:\\a\\b\\"), L"C:\\a\\");
  EXPECT_EQ(GetParentFolder(L"C:\\a\\f.txt"), L"C:\\a\\");
  EXPECT_EQ(GetParentFolder(L"C:\\a"), L"C:\\");
}

TEST(Path, IsInsideAFolderOnlyByWholeComponents) {
  const std::wstring escapes_after_the_cut = L"C:\\a\\" + std::wstring(260, L'x') + L"\\..\\..\\b";
  const std::tuple<std::wstring, std::wstring, bool> cases[] = {
      {L"C:\\a", L"c:/A/f.txt", true},
      {L"C:\\a\\", L"C:\\a", true},
      {L"C:\\", L"C:\\a", true},
      {L"C:\\a", L"C:\\ab", false},
      {L"C:\\a", L"C:\\a\\..\\b", false},
      {L"C:\\a", L"C:\\a\\*", false},
      {L"", L"\\a", false},
      {L"C:\\a", escapes_after_the_cut, false},
  };
  for (const auto& [folder, path, inside] : cases) {
    EXPECT_EQ(IsPathInside(folder, path), inside) << path.c_str();
  }
}

TEST(Path, NamesAreJudgedByTheirCharacters) {
  EXPECT_TRUE(IsValidFileName(L"a b"));
  EXPECT_FALSE(IsValidFileName(L"a.b"));
  EXPECT_TRUE(IsValidPathName(L"C:\\a.b\\c.%"));
  EXPECT_FALSE(IsValidPathName(L"C:\\a%\\c.d"));
}

TEST(Path, LeadsToTheProgramsOwnFolder) {
  const std::wstring folder = rig::BinaryPath(L"tests/util/");
  EXPECT_EQ(GetHostProgramFolder(), folder);
  EXPECT_EQ(GetModuleFolderPath(nullptr, L"x.ini"), folder + L"x.ini");
  EXPECT_EQ(GetAppDataFolder(), _wgetenv(L"APPDATA"));
}

}  // namespace
}  // namespace ostrel::util
