#include <gtest/gtest.h>

#include <filesystem>

#include "util/file.h"
#include "util/fixtures/fixtures.h"
#include "util/folder.h"
#include "util/process.h"

namespace ostrel::util {
namespace {

using rig::Exists;
using rig::ReadBytes;

class Files : public testing::Test {
 protected:
  std::wstring Write(const std::wstring& name, std::string_view bytes = "x") {
    rig::WriteBytes(temp_.Path(name), bytes);
    return temp_.Path(name);
  }

  static win::UniqueHandle Lock(const std::wstring& path) {
    return OpenFileHandle(path, GENERIC_READ, 0, OPEN_EXISTING);
  }

  int CountEntries(const std::wstring& folder = L"") {
    return std::distance(std::filesystem::directory_iterator(temp_.Path(folder)), {});
  }

  rig::TempFolder temp_;
};

TEST_F(Files, FoldersAreCreatedUpToTheLastSeparator) {
  EXPECT_TRUE(CreateDirectoryPath(temp_.Path(L"a/b\\c\\")));
  EXPECT_TRUE(Exists(temp_.Path(L"a\\b\\c")));
  EXPECT_TRUE(CreateDirectoryPath(temp_.Path(L"d\\e")));
  EXPECT_EQ(CountEntries(L"d"), 0);
  EXPECT_TRUE(CreateDirectoryPath(L"C:\\"));

  std::wstring too_long = temp_.Path(L"long\\");
  too_long.resize(261, L'x');
  for (const std::wstring& path :
       {too_long, std::wstring(), std::wstring(L"bare"), Write(L"file") + L"\\sub\\"}) {
    EXPECT_FALSE(CreateDirectoryPath(path)) << path.c_str();
  }
  EXPECT_FALSE(Exists(temp_.Path(L"long")));
}

TEST_F(Files, DeletingTakesAReadOnlyFileButNoFolder) {
  const std::wstring file = Write(L"sub\\file");
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(DeleteFileRobust(file));
  EXPECT_FALSE(Exists(file));
  EXPECT_TRUE(DeleteFileRobust(file));
  EXPECT_TRUE(DeleteFileRobust(temp_.Path(L"sub")));
  EXPECT_TRUE(Exists(temp_.Path(L"sub")));
}

TEST_F(Files, ARunningProgramIsMovedOutOfTheWay) {
  const HeldChild deleted(temp_.Path(L"deleted.exe"));
  const HeldChild replaced(temp_.Path(L"replaced.exe"));
  for (const HeldChild* child : {&deleted, &replaced}) {
    RunProcessInThread(child->Command(), SW_HIDE);
    ASSERT_NE(child->Record(), "");
  }
  EXPECT_FALSE(DeleteFileRobust(deleted.Path()));
  EXPECT_FALSE(Exists(deleted.Path()));
  EXPECT_TRUE(Exists(deleted.Path() + L".tmp"));
  EXPECT_TRUE(ReplaceFileByCopy(Write(L"new", "new"), replaced.Path()));
  EXPECT_EQ(ReadBytes(replaced.Path()), "new");
}

TEST_F(Files, ReplacingCreatesFoldersAndOverwritesReadOnlyFiles) {
  const std::wstring target = temp_.Path(L"a\\b\\target");
  EXPECT_TRUE(ReplaceFileByCopy(Write(L"one", "1"), target));
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(ReplaceFileByCopy(Write(L"two", "2"), target));
  EXPECT_EQ(ReadBytes(target), "2");
  EXPECT_EQ(CountEntries(L"a\\b"), 1);
}

TEST_F(Files, AFailedReplacementKeepsTheTargetAndLeavesNoLitter) {
  const std::wstring source = Write(L"source", "new");
  const std::wstring target = Write(L"target", "old");
  EXPECT_FALSE(ReplaceFileByCopy(temp_.Path(L"missing"), target));
  EXPECT_FALSE(ReplaceFileByCopy(temp_.Path(L"TARGET"), target));
  for (const std::wstring& busy : {source, target}) {
    const win::UniqueHandle lock = Lock(busy);
    EXPECT_FALSE(IsFileUnlocked(busy));
    EXPECT_FALSE(ReplaceFileByCopy(source, target));
  }
  EXPECT_TRUE(IsFileUnlocked(target));
  ReplaceFileByCopy(temp_.Path(L".\\target"), target);
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(CountEntries(), 2);
}

TEST_F(Files, AnOverlongPathNeverMeansTheFileAtItsBeginning) {
  const std::wstring bystander = Write(std::wstring(259 - temp_.Path().size(), L'n'), "kept");
  const std::wstring meant = bystander + L"-more";
  CreateEmptyFile(meant);
  ReplaceFileByCopy(Write(L"source"), meant);
  DeleteFileRobust(meant);
  DeleteDirectoryTree(meant);
  EXPECT_EQ(ReadBytes(bystander), "kept");
}

TEST_F(Files, TreesAreDeletedWithAllTheyHold) {
  for (const std::wstring root : {L"shell", L"plain"}) {
    Write(root + L"\\a\\b\\no-extension");
    Write(root + L"\\top.txt");
  }
  SetFileAttributesW(temp_.Path(L"plain\\top.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  DeleteDirectoryTree(temp_.Path(L"shell"));
  DeleteDirectoryTree(Write(L"file"));
  EXPECT_TRUE(DeleteFolderRecursive(temp_.Path(L"plain")));
  EXPECT_FALSE(DeleteFolderRecursive(temp_.Path(L"plain")));
  EXPECT_EQ(CountEntries(), 0);
}

TEST_F(Files, CreatingAndProbingReportFailure) {
  const std::wstring file = Write(L"file");
  EXPECT_TRUE(CreateEmptyFile(file));
  EXPECT_EQ(ReadBytes(file), "");
  EXPECT_TRUE(CreateEmptyFile(temp_.Path(L"a\\new")));
  EXPECT_FALSE(CreateEmptyFile(file + L"\\below"));
  EXPECT_FALSE(IsFolderReadOnly(temp_.Path()));
  EXPECT_TRUE(IsFolderReadOnly(temp_.Path(L"missing\\")));
  EXPECT_EQ(CountEntries(), 2);
}

TEST_F(Files, AProgramIsKnownByItsExtensionOrItsFirstBytes) {
  const std::string header = "MZ" + std::string(62, ' ');
  EXPECT_TRUE(IsExecutableFile(Write(L"a.CMD")));
  EXPECT_TRUE(IsExecutableFile(Write(L"b.txt", header)));
  EXPECT_FALSE(IsExecutableFile(Write(L"c.txt", header.substr(0, 63))));
  EXPECT_FALSE(IsExecutableFile(Write(L"no-extension")));
  EXPECT_FALSE(IsExecutableFile(temp_.Path(L"missing.exe")));
  EXPECT_TRUE(HasExtensionInList(temp_.Path(L"b.txt"), L".TXT"));
}

TEST_F(Files, CopyingAFoldersFilesSkipsHiddenOnesFoldersAndTheNamedOne) {
  Write(L"from\\taken", "new");
  Write(L"from\\skipped");
  Write(L"from\\sub\\deep");
  SetFileAttributesW(Write(L"from\\.hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
  CopyFolderFiles(temp_.Path(L"to\\"), temp_.Path(L"from\\"), L"SKIPPED");
  EXPECT_EQ(ReadBytes(temp_.Path(L"to\\taken")), "new");
  EXPECT_EQ(CountEntries(L"to"), 1);
}

TEST_F(Files, CopyingATreeOverwritesOnRequestAndReportsAnyFailure) {
  const std::wstring from = temp_.Path(L"from");
  const std::wstring to = temp_.Path(L"to");
  const std::wstring first = Write(L"from\\a", "new");
  Write(L"from\\sub\\b", "deep");
  Write(L"from\\.dotted\\c");
  const std::wstring existing = Write(L"to\\a", "old");

  EXPECT_TRUE(CopyFolderTree(from, to, false));
  EXPECT_EQ(ReadBytes(existing), "old");
  EXPECT_EQ(ReadBytes(to + L"\\sub\\b"), "deep");
  EXPECT_FALSE(Exists(to + L"\\.dotted"));
  EXPECT_TRUE(CopyFolderTree(from, to, true));
  EXPECT_EQ(ReadBytes(existing), "new");

  const win::UniqueHandle lock = Lock(first);
  EXPECT_FALSE(CopyFolderTree(from, to, true));
  EXPECT_FALSE(CopyFolderTree(temp_.Path(L"missing"), to, true));
}

}  // namespace
}  // namespace ostrel::util
