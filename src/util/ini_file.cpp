#include "util/ini_file.h"

#include <algorithm>

#include "util/hex.h"
#include "util/split.h"
#include "util/text.h"

namespace ostrel::util {
namespace {

constexpr DWORD kValueCapacity = 4096;
constexpr DWORD kPairCapacity = 260;
constexpr DWORD kSectionListCapacity = 32766;

IniFile shared_file;

/// With a null key: the names of the section's keys, each followed by a NUL.
std::wstring ReadProfileText(const wchar_t* path, const wchar_t* section, const wchar_t* key,
                             DWORD capacity) {
  std::wstring text(capacity, L'\0');
  text.resize(GetPrivateProfileStringW(section, key, L"", text.data(), capacity, path));
  return text;
}

std::vector<std::wstring> SplitAtNuls(std::wstring_view list) {
  return SplitAtDelimiters(list, {L"\0", 1});
}

}  // namespace

void IniFile::SetPath(const wchar_t* path) {
  if (path) path_ = path;
}

DWORD IniFile::GetString(const wchar_t* section, const wchar_t* key, wchar_t* out, DWORD capacity,
                         const wchar_t* fallback) const {
  if (!out || capacity < 2) return 0;
  return GetPrivateProfileStringW(section, key, fallback, out, capacity - 1, path_.c_str());
}

std::wstring IniFile::GetStringValue(const wchar_t* section, const wchar_t* key,
                                     const wchar_t* fallback) const {
  std::wstring value(kValueCapacity, L'\0');
  return value.substr(0, GetString(section, key, value.data(), kValueCapacity, fallback));
}

bool IniFile::WriteInt(const wchar_t* section, const wchar_t* key, int value) const {
  return WritePrivateProfileStringW(section, key, FormatWide(L"%d", value).c_str(), path_.c_str());
}

bool IniFile::WriteStruct(const wchar_t* section, const wchar_t* key, const void* data,
                          DWORD size) const {
  return WritePrivateProfileStructW(section, key, const_cast<void*>(data), size, path_.c_str());
}

bool IniFile::ReadStruct(const wchar_t* section, const wchar_t* key, void* data,
                         DWORD& size) const {
  return ReadProfileStruct(section, key, data, size, path_.c_str());
}

IniFile& GetSharedIniFile() { return shared_file; }

bool ReadProfileStruct(const wchar_t* section, const wchar_t* key, void* data, DWORD& size,
                       const wchar_t* path) {
  if (!section || !key || !data || !path) return false;
  const std::wstring text = ReadProfileText(path, section, key, kValueCapacity);
  const DWORD pairs = text.size() / 2;
  if (pairs == 0) return false;
  size = std::min(size, pairs - 1);

  const auto byte_at = [&](size_t index) {
    return HexToByte(text[2 * index], text[2 * index + 1]);
  };
  uint8_t sum = 0;
  for (DWORD i = 0; i < size; ++i) {
    static_cast<uint8_t*>(data)[i] = byte_at(i);
    sum += byte_at(i);
  }
  return sum == byte_at(size);
}

std::vector<IniPair> ReadSectionPairs(const wchar_t* path, const wchar_t* section, DWORD capacity) {
  // A list ends with two NULs, and the last character of the room stays unused.
  if (capacity < 3) return {};
  std::vector<IniPair> pairs;
  for (const std::wstring& key :
       SplitAtNuls(ReadProfileText(path, section, nullptr, capacity - 1))) {
    std::wstring value = ReadProfileText(path, section, key.c_str(), kPairCapacity);
    if (!value.empty()) pairs.push_back({CutText(key, kPairCapacity), std::move(value)});
  }
  return pairs;
}

std::vector<std::wstring> ReadSectionNames(const wchar_t* path) {
  std::wstring list(kSectionListCapacity, L'\0');
  list.resize(GetPrivateProfileSectionNamesW(list.data(), kSectionListCapacity, path));
  return SplitAtNuls(list);
}

std::set<std::wstring> ReadSectionNameSet(const wchar_t* path) {
  const std::vector<std::wstring> names = ReadSectionNames(path);
  return {names.begin(), names.end()};
}

}  // namespace ostrel::util
