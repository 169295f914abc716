#include "util/path.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>

#include "util/split.h"
#include "util/text.h"

namespace ostrel::util {
namespace {

constexpr size_t kParentCapacity = 1024;
constexpr DWORD kLongestPath = 32768;

}  // namespace

std::wstring GetDirectoryPart(std::wstring_view path) {
  return std::wstring(path.substr(0, path.find_last_of(kPathSeparators) + 1));
}

std::wstring GetFileNamePart(std::wstring_view path) {
  return std::wstring(path.substr(path.find_last_of(kPathSeparators) + 1));
}

std::wstring GetLastFolderName(std::wstring_view path) {
  std::vector<std::wstring> names = SplitAtDelimiters(path, kPathSeparators);
  std::erase_if(names,
                [](const std::wstring& name) { return name.find(L'.') != std::wstring::npos; });
  return names.empty() ? std::wstring() : names.back();
}

std::wstring GetParentFolder(std::wstring_view path) {
  wchar_t parent[kParentCapacity];
  CopyText(path, parent, kParentCapacity);
  if (EndsWithSeparator(parent)) PathRemoveFileSpecW(parent);
  PathRemoveFileSpecW(parent);
  return JoinPath(parent, L"");
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
  return std::wstring(folder).append(EndsWithSeparator(folder) ? L"" : L"\\").append(name);
}

void AddTrailingBackslash(std::wstring& path) {
  if (!path.empty() && !path.ends_with(L'\\')) path += L'\\';
  path = CutText(path, MAX_PATH);
}

std::wstring CanonicalizePath(std::wstring_view path) {
  std::wstring source(path.substr(0, MAX_PATH));
  std::ranges::replace(source, L'/', L'\\');
  // The system may add a backslash to what it is given.
  wchar_t canonical[MAX_PATH + 2] = {};
  return !source.empty() && PathCanonicalizeW(canonical, source.c_str()) ? canonical : L"";
}

bool PathsEqualNoCase(std::wstring_view a, std::wstring_view b) { return EqualsNoCase(a, b); }

bool IsValidFileName(std::wstring_view name) {
  return !name.empty() && name.find_first_of(L".\\/:?\"*<>|%") == std::wstring_view::npos;
}

bool IsValidPathName(std::wstring_view path) {
  wchar_t stem[MAX_PATH];
  CopyText(path, stem, MAX_PATH);
  PathRemoveExtensionW(stem);
  return !path.empty() && !wcspbrk(stem, L"/?\"*<>|%");
}

bool IsPathInside(std::wstring_view folder, std::wstring_view path) {
  if (folder.size() >= MAX_PATH || path.size() >= MAX_PATH) return false;
  const std::wstring outer = CanonicalizePath(folder);
  const std::wstring inner = CanonicalizePath(path);
  if (!IsValidPathName(outer) || !IsValidPathName(inner)) return false;
  const std::wstring prefix = JoinPath(outer, L"");
  return PathsEqualNoCase(JoinPath(inner, L"").substr(0, prefix.size()), prefix);
}

std::wstring GetModulePath(HMODULE module) {
  for (const DWORD capacity : {DWORD{MAX_PATH}, kLongestPath}) {
    std::wstring path(capacity, L'\0');
    path.resize(GetModuleFileNameW(module, path.data(), capacity));
    if (path.size() < capacity) return path;
  }
  return {};
}

std::wstring GetModuleFolderPath(HMODULE module, std::wstring_view name) {
  std::wstring path = GetModulePath(module);
  if (path.empty()) return {};
  wchar_t long_path[MAX_PATH];
  const DWORD length = GetLongPathNameW(path.c_str(), long_path, MAX_PATH);
  if (length > 0 && length < MAX_PATH) path = long_path;
  return GetDirectoryPart(path).append(name);
}

std::wstring GetHostProgramFolder() { return GetDirectoryPart(GetModulePath(nullptr)); }

std::wstring GetSpecialFolder(int csidl) {
  wchar_t folder[MAX_PATH] = {};
  return SHGetSpecialFolderPathW(nullptr, folder, csidl, FALSE) ? folder : L"";
}

std::wstring GetAppDataFolder() { return GetSpecialFolder(CSIDL_APPDATA); }

}  // namespace ostrel::util
