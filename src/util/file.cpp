#include "util/file.h"

#include <shlwapi.h>

#include "util/folder.h"
#include "util/path.h"
#include "util/text.h"
#include "util/text_edit.h"

namespace ostrel::util {
namespace {

constexpr wchar_t kAsideSuffix[] = L".tmp";
constexpr wchar_t kStagingPrefix[] = L"new";
constexpr wchar_t kProgramExtensions[] = L".exe|.scr|.bat|.dll|.com|.cmd|";

bool MoveOver(const std::wstring& from, const std::wstring& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING);
}

void DeleteNowOrAtRestart(const std::wstring& path) {
  if (!DeleteFileW(path.c_str())) MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

}  // namespace

bool PathExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// PathIsDirectoryW may load a library on first use, which no thread can do during an unload.
bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

win::UniqueHandle OpenFileHandle(const std::wstring& path, DWORD access, DWORD sharing,
                                 DWORD disposition) {
  return win::AdoptHandle(CreateFileW(path.c_str(), access, sharing, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::string ReadWholeFile(const std::wstring& path, size_t size_limit) {
  const win::UniqueHandle file = OpenFileHandle(
      path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
  LARGE_INTEGER size;
  if (!file || !GetFileSizeEx(file.Get(), &size) || size.QuadPart > INT_MAX ||
      static_cast<uint64_t>(size.QuadPart) > size_limit) {
    return {};
  }
  std::string bytes(size.LowPart, 0);
  DWORD read = 0;
  if (!ReadFile(file.Get(), bytes.data(), size.LowPart, &read, nullptr) || read != size.LowPart) {
    return {};
  }
  return bytes;
}

bool WriteToFile(HANDLE file, std::string_view bytes) {
  DWORD written = 0;
  return WriteFile(file, bytes.data(), bytes.size(), &written, nullptr) && written == bytes.size();
}

bool MoveIntoPlace(const std::wstring& staged, const std::wstring& target) {
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (MoveOver(staged, target)) return true;

  // The file of a running program cannot be replaced, nor one that a reader holds, but both can
  // be renamed.
  const std::wstring aside = target + kAsideSuffix;
  if (!MoveOver(target, aside)) return false;
  if (!MoveOver(staged, target)) {
    MoveOver(aside, target);
    return false;
  }
  DeleteNowOrAtRestart(aside);
  return true;
}

bool DeleteFileRobust(const std::wstring& path) {
  if (!PathExists(path) || IsFolder(path)) return true;
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (DeleteFileW(path.c_str())) return true;
  const std::wstring aside = path + kAsideSuffix;
  if (MoveOver(path, aside)) DeleteNowOrAtRestart(aside);
  return false;
}

bool ReplaceFileByCopy(const std::wstring& source, const std::wstring& target) {
  if (!PathExists(source) || PathsEqualNoCase(source, target)) return false;
  if (target.empty() || IsFolder(target)) return false;
  const std::wstring folder = GetDirectoryPart(target);
  CreateDirectoryPath(folder);

  // The target is not touched until a whole copy lies beside it.
  wchar_t staged[MAX_PATH];
  if (!GetTempFileNameW(folder.empty() ? L"." : folder.c_str(), kStagingPrefix, 0, staged)) {
    return false;
  }
  if (CopyFileW(source.c_str(), staged, FALSE) && MoveIntoPlace(staged, target)) return true;
  DeleteFileRobust(staged);
  return false;
}

bool CreateEmptyFile(const std::wstring& path) {
  CreateDirectoryPath(GetDirectoryPart(path));
  return static_cast<bool>(OpenFileHandle(path, GENERIC_WRITE, 0, CREATE_ALWAYS));
}

bool IsFileUnlocked(const std::wstring& path) {
  return !PathExists(path) || OpenFileHandle(path, GENERIC_ALL, 0, OPEN_EXISTING);
}

bool HasExtensionInList(const std::wstring& path, const std::wstring& list) {
  const std::wstring extension = PathFindExtensionW(path.c_str());
  if (extension.empty() || !PathExists(CanonicalizePath(path))) return false;
  return EqualsNoCase(extension, list) || FindNoCase(list, extension + L'|') >= 0;
}

bool IsExecutableFile(const std::wstring& path) {
  if (HasExtensionInList(path, kProgramExtensions)) return true;
  const win::UniqueHandle file =
      OpenFileHandle(CanonicalizePath(path), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  IMAGE_DOS_HEADER header{};
  DWORD read = 0;
  return file && ReadFile(file.Get(), &header, sizeof header, &read, nullptr) &&
         read == sizeof header && header.e_magic == IMAGE_DOS_SIGNATURE;
}

}  // namespace ostrel::util
