#include <gtest/gtest.h>

#include <filesystem>

#include "rig/archive.h"
#include "rig/files.h"
#include "util/code_page.h"
#include "util/file.h"
#include "util/inflate.h"
#include "util/zip_archive.h"

namespace ostrel::util {
namespace {

using rig::Exists;
using rig::ReadBytes;

// 2020-06-15 12:30:10
constexpr uLong kDosTime = 0x50CF63C5;

class Zip : public testing::Test {
 protected:
  void Pack(const rig::ZipEntries& entries, int method = Z_DEFLATED) {
    rig::WriteZip(archive_, entries, method, kDosTime);
  }

  rig::TempFolder temp_;
  const std::wstring archive_ = temp_.Path(L"a.zip");
  const std::wstring out_ = temp_.Path(L"\u63D0\\out\\");
};

TEST_F(Zip, ExtractsFoldersAndFilesWithTheirTimesOverWhatIsThere) {
  const std::string big(20000, 'b');
  Pack({{"empty/", ""}, {"a/b\\big", big}, {"./..old", "new"}, {"nothing", ""}});
  rig::WriteBytes(out_ + L"..old", "a longer old text");
  const std::wstring beyond_ansi = temp_.Path(L"\u63D0\\a.zip");
  MoveFileW(archive_.c_str(), beyond_ansi.c_str());

  EXPECT_TRUE(ExtractZip(beyond_ansi, out_));
  EXPECT_TRUE(Exists(out_ + L"empty\\") && Exists(out_ + L"nothing"));
  EXPECT_EQ(ReadBytes(out_ + L"a\\b\\big"), big);
  EXPECT_EQ(ReadBytes(out_ + L"..old"), "new");

  WIN32_FILE_ATTRIBUTE_DATA data{};
  GetFileAttributesExW((out_ + L"..old").c_str(), GetFileExInfoStandard, &data);
  FILETIME local;
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  WORD date = 0, time = 0;
  FileTimeToDosDateTime(&local, &date, &time);
  EXPECT_EQ(static_cast<uLong>(MAKELONG(time, date)), kDosTime);
}

TEST_F(Zip, AnEmptyArchiveIsFineButAnyOtherFileIsNot) {
  EXPECT_FALSE(ExtractZip(archive_, out_));
  rig::WriteBytes(archive_, std::string(100, 'x'));
  EXPECT_FALSE(ExtractZip(archive_, out_));
  EXPECT_FALSE(Exists(out_));
  Pack({});
  EXPECT_TRUE(ExtractZip(archive_, out_));
}

TEST_F(Zip, ANameThatWouldLeaveTheDestinationOrBeCutStopsTheWalk) {
  const std::string absolute = WideToAnsi(temp_.Path(L"evil"));
  for (const std::string& name :
       std::vector<std::string>{"../evil", "a/../../evil", "..\\evil/", ".. /evil", absolute,
                                absolute.substr(2), "/evil", "C:evil", "first:stream",
                                std::string(256 - out_.size(), 'n'), std::string(300, 'n')}) {
    SCOPED_TRACE(name);
    Pack({{"first", "1"}, {name, "2"}, {"last", "3"}});
    EXPECT_FALSE(ExtractZip(archive_, out_));
    EXPECT_TRUE(DeleteFileW((out_ + L"first").c_str()));
    // Only the archive and the two empty folders are left.
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(temp_.Path()), {}), 3);
  }
}

TEST_F(Zip, ADamagedEntryFailsAndIsNotKept) {
  constexpr size_t kSizeBeforeLocalName = 8;
  constexpr size_t kSizeBeforeListedName = 22;
  const std::pair<int, std::function<void(std::string&)>> damages[] = {
      {0, [](std::string& bytes) { bytes[bytes.find("payload")] ^= 1; }},
      {Z_DEFLATED, [](std::string& bytes) { bytes[bytes.find("broken") + 6] = '\xFF'; }},
      {Z_DEFLATED,
       [](std::string& bytes) {
         ++bytes[bytes.find("broken") - kSizeBeforeLocalName];
         ++bytes[bytes.rfind("broken") - kSizeBeforeListedName];
       }},
  };
  for (const auto& [method, damage] : damages) {
    Pack({{"first", "1"}, {"broken", "payload"}, {"last", "3"}}, method);
    std::string bytes = ReadBytes(archive_);
    damage(bytes);
    rig::WriteBytes(archive_, bytes);
    EXPECT_FALSE(ExtractZip(archive_, out_));
    EXPECT_TRUE(DeleteFileW((out_ + L"first").c_str()));
    EXPECT_FALSE(Exists(out_ + L"broken") || Exists(out_ + L"last"));
  }
}

TEST_F(Zip, AFileThatCannotBeOpenedFailsButTheRestIsExtracted) {
  for (const char* name : {"folder", "NUL"}) {
    Pack({{"folder/", ""}, {name, "1"}, {"last", "2"}});
    EXPECT_FALSE(ExtractZip(archive_, out_)) << name;
    EXPECT_TRUE(DeleteFileW((out_ + L"last").c_str()));
  }
}

TEST_F(Zip, CanDropPathsAndKeepExistingFiles) {
  Pack({{"a/", ""}, {"a/kept", "new"}, {"a/flat", "new"}});
  rig::WriteBytes(out_ + L"kept", "old");
  const win::Unique<unzFile, unzClose> zip(unzOpen(WideToAnsi(archive_).c_str()));
  EXPECT_EQ(ExtractAllEntries(zip.Get(), {.without_paths = true, .overwrite = false}, out_),
            UNZ_OK);
  EXPECT_EQ(ReadBytes(out_ + L"kept") + ReadBytes(out_ + L"flat"), "oldnew");
  EXPECT_FALSE(Exists(out_ + L"a"));
}

std::string Deflate(std::string bytes, bool gzip) {
  std::string packed(bytes.size() + 100, '\0');
  z_stream stream{.next_in = reinterpret_cast<Bytef*>(bytes.data()),
                  .avail_in = static_cast<uInt>(bytes.size()),
                  .next_out = reinterpret_cast<Bytef*>(packed.data()),
                  .avail_out = static_cast<uInt>(packed.size())};
  deflateInit2(&stream, 6, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
  deflate(&stream, Z_FINISH);
  deflateEnd(&stream);
  return packed.substr(0, stream.total_out);
}

TEST(Inflate, UnpacksWholeStreamsOfTheExpectedKind) {
  const std::string text(2 * 8192, 't');
  const std::string zlib = Deflate(text, false);
  const std::string gzip = Deflate(text, true);
  const std::tuple<std::string, bool, int> cases[] = {
      {zlib, false, Z_OK},
      {zlib, true, Z_OK},
      {gzip, true, Z_OK},
      {gzip, false, Z_DATA_ERROR},
      {zlib.substr(0, zlib.size() - 1), false, Z_DATA_ERROR},
      {"", true, Z_DATA_ERROR}};
  for (const auto& [input, detect, result] : cases) {
    std::string output = "old";
    EXPECT_EQ(InflateToBuffer(input, output, detect), result);
    EXPECT_EQ(output, result == Z_OK ? text : "");
  }
}

TEST(Inflate, WritesTheZeroTailOnlyAfterSomethingCameOut) {
  const rig::TempFolder temp;
  const win::UniqueHandle file =
      OpenFileHandle(temp.Path(L"a"), GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW);
  EXPECT_FALSE(InflateToFileWithZeroTail(Deflate("", true), file.Get()));
  EXPECT_TRUE(InflateToFileWithZeroTail(Deflate("ab", true), file.Get()));
  EXPECT_EQ(ReadBytes(temp.Path(L"a")), std::string("ab\0\0\0\0", 6));
  EXPECT_FALSE(InflateToFile(Deflate("ab", true), nullptr));
}

}  // namespace
}  // namespace ostrel::util
