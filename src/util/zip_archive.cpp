#include "util/zip_archive.h"

#include "win/windows.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "util/code_page.h"
#include "util/file.h"
#include "util/path.h"
#include "util/split.h"
#include "util/text.h"
#include "win/unique.h"

namespace ostrel::util {
namespace {

constexpr size_t kNameCapacity = 256;
constexpr size_t kLongestOutputPath = 255;
constexpr unsigned kChunkSize = 8192;

using UniqueArchive = win::Unique<unzFile, unzClose>;
using OpenEntry = win::Unique<unzFile, unzCloseCurrentFile>;

template <typename... Arguments>
void Print(const char* format, Arguments... arguments) {
  std::fputs(FormatNarrow(format, arguments...).c_str(), stdout);
}

/// Prints a result that is an error, and passes it on.
int Checked(int result, const char* function) {
  if (result < UNZ_OK) Print("error %d with zipfile in %s\n", result, function);
  return result;
}

/// By its wide path, which the ANSI code page may be unable to spell.
UniqueArchive OpenArchive(const std::wstring& path) {
  zlib_filefunc64_def functions;
  fill_fopen64_filefunc(&functions);
  functions.zopen64_file = [](void*, const void* name, int) -> void* {
    return _wfopen(static_cast<const wchar_t*>(name), L"rbN");
  };
  return UniqueArchive(unzOpen2_64(path.c_str(), &functions));
}

/// An archive without entries is a bare end record, and minizip does not open that.
bool IsEmptyArchive(const std::wstring& path) {
  constexpr std::array<char, 20> kBareEndRecord = {'P', 'K', 5, 6};
  std::array<char, kBareEndRecord.size()> start{};
  DWORD read = 0;
  const win::UniqueHandle file = OpenFileHandle(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  return file && ReadFile(file.Get(), start.data(), start.size(), &read, nullptr) &&
         read == start.size() && start == kBareEndRecord;
}

bool StaysInside(const std::wstring& name) {
  if (name.empty() || name.find_first_of(kPathSeparators) == 0) return false;
  // A colon brings in a drive or a stream.
  if (name.find(L':') != std::wstring::npos) return false;
  // The system drops dots and blanks from the end of a name, so ".. " may go up as well.
  return std::ranges::none_of(
      SplitAtDelimiters(name, kPathSeparators), [](const std::wstring& step) {
        return step != L"." && step.find_first_not_of(L". ") == std::wstring::npos;
      });
}

win::UniqueHandle OpenOutput(const std::wstring& path) {
  MakeDirectoryPath(GetDirectoryPart(path));
  win::UniqueHandle file = OpenFileHandle(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
  // Names such as "NUL" and "COM1" mean a device in every folder.
  if (file && GetFileType(file.Get()) != FILE_TYPE_DISK) file.Reset();
  return file;
}

int CopyEntryData(OpenEntry entry, uint64_t size, HANDLE output) {
  char chunk[kChunkSize];
  uint64_t copied = 0;
  while (const int count = unzReadCurrentFile(entry.Get(), chunk, kChunkSize)) {
    if (count < 0) return Checked(count, "unzReadCurrentFile");
    if (!WriteToFile(output, std::string_view(chunk, count))) {
      Print("error in writing extracted file\n");
      return UNZ_ERRNO;
    }
    copied += count;
  }
  // minizip compares the checksum only when the data was as long as announced.
  if (copied != size) return Checked(UNZ_BADZIPFILE, "unzReadCurrentFile");
  return Checked(unzCloseCurrentFile(entry.Release()), "unzCloseCurrentFile");
}

int ExtractFile(unzFile archive, const unz_file_info& info, const char* password,
                const std::wstring& path) {
  const int opened = unzOpenCurrentFilePassword(archive, password);
  if (opened != UNZ_OK) return Checked(opened, "unzOpenCurrentFilePassword");
  OpenEntry entry(archive);

  const std::string shown_path = WideToMultiByte(path, CP_THREAD_ACP);
  win::UniqueHandle output = OpenOutput(path);
  if (!output) {
    Print("error opening %s\n", shown_path.c_str());
    return kEntryOutputNotOpened;
  }
  Print(" extracting: %s\n", shown_path.c_str());
  const int result = CopyEntryData(std::move(entry), info.uncompressed_size, output.Get());
  output.Reset();
  if (result == UNZ_OK) {
    SetEntryFileTime(path, info.dosDate);
  } else {
    DeleteFileW(path.c_str());
  }
  return result;
}

}  // namespace

bool ExtractZip(const std::wstring& zip_path, const std::wstring& destination) {
  if (destination.empty()) return false;
  const UniqueArchive archive = OpenArchive(zip_path);
  if (!archive) return IsEmptyArchive(zip_path);
  MakeDirectoryPath(destination);
  return ExtractAllEntries(archive.Get(), {}, destination) == UNZ_OK;
}

int ExtractAllEntries(unzFile archive, const ExtractOptions& options,
                      const std::wstring& destination) {
  unz_global_info contents{};
  int outcome = unzGetGlobalInfo(archive, &contents);
  if (outcome != UNZ_OK) Print("error %d with zipfile in unzGetGlobalInfo \n", outcome);
  for (uLong index = 0; index < contents.number_entry; ++index) {
    int result = index == 0 ? UNZ_OK : Checked(unzGoToNextFile(archive), "unzGoToNextFile");
    if (result == UNZ_OK) result = ExtractCurrentEntry(archive, options, destination);
    if (result == UNZ_OK) continue;
    outcome = result;
    if (result != kEntryOutputNotOpened) break;
  }
  return outcome;
}

int ExtractCurrentEntry(unzFile archive, const ExtractOptions& options,
                        const std::wstring& destination) {
  unz_file_info info{};
  char stored_name[kNameCapacity] = {};
  const int result =
      unzGetCurrentFileInfo(archive, &info, stored_name, kNameCapacity - 1, nullptr, 0, nullptr, 0);
  if (result != UNZ_OK) return Checked(result, "unzGetCurrentFileInfo");

  // The name is judged as the wide text that will reach the system.
  const std::wstring name = MultiByteToWide(stored_name, CP_THREAD_ACP);
  const std::wstring path =
      JoinPath(destination, options.without_paths ? GetFileNamePart(name) : name);
  const bool whole = std::string_view(stored_name).size() == info.size_filename &&
                     path.size() <= kLongestOutputPath;
  if (!whole || !StaysInside(name)) {
    Print("error opening %s\n", stored_name);
    return kEntryNameRefused;
  }

  if (EndsWithSeparator(name)) {
    if (options.without_paths) return UNZ_OK;
    Print("creating directory: %s\n", stored_name);
    // Creating also answers true when a file has the name.
    return MakeDirectoryPath(path) && IsFolder(path) ? UNZ_OK : UNZ_ERRNO;
  }
  if (!options.overwrite && PathExists(path)) return UNZ_OK;
  return ExtractFile(archive, info, options.password, path);
}

void SetEntryFileTime(const std::wstring& path, uint32_t dos_date_time) {
  const win::UniqueHandle file =
      OpenFileHandle(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
  FILETIME local;
  FILETIME universal;
  if (file && DosDateTimeToFileTime(HIWORD(dos_date_time), LOWORD(dos_date_time), &local) &&
      LocalFileTimeToFileTime(&local, &universal)) {
    SetFileTime(file.Get(), &universal, nullptr, &universal);
  }
}

}  // namespace ostrel::util
