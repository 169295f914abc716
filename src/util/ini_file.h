#pragma once

#include "win/windows.h"

#include <set>
#include <string>
#include <vector>

namespace ostrel::util {

/// The system's profile functions around one path. Every call reads or writes the file anew; a
/// missing file, section or key reads as the fallback. For one thread at a time.
class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(const wchar_t* path) { SetPath(path); }

  /// A null path changes nothing.
  void SetPath(const wchar_t* path);

  /// Copies at most `capacity` - 2 characters and a NUL, and returns the number of characters.
  DWORD GetString(const wchar_t* section, const wchar_t* key, wchar_t* out, DWORD capacity,
                  const wchar_t* fallback = L"") const;

  /// `GetString` with a capacity of 4096.
  std::wstring GetStringValue(const wchar_t* section, const wchar_t* key,
                              const wchar_t* fallback = L"") const;

  bool WriteInt(const wchar_t* section, const wchar_t* key, int value) const;

  /// Stores the bytes in hexadecimal, followed by their sum.
  bool WriteStruct(const wchar_t* section, const wchar_t* key, const void* data, DWORD size) const;

  /// See `ReadProfileStruct`.
  bool ReadStruct(const wchar_t* section, const wchar_t* key, void* data, DWORD& size) const;

 private:
  std::wstring path_;
};

/// One instance for the whole library. Its path is empty until somebody sets it.
IniFile& GetSharedIniFile();

/// Reads what `IniFile::WriteStruct` stored, lowering `size` to the number of bytes there are.
/// False for a null argument, a missing value or a wrong sum; the last still fills `data`.
bool ReadProfileStruct(const wchar_t* section, const wchar_t* key, void* data, DWORD& size,
                       const wchar_t* path);

struct IniPair {
  std::wstring key;
  std::wstring value;
  bool operator==(const IniPair&) const = default;
};

/// The section's keys that have a value, both cut to 259 characters. `capacity` is the room, in
/// characters, for the names of all keys together.
std::vector<IniPair> ReadSectionPairs(const wchar_t* path, const wchar_t* section, DWORD capacity);

/// In the order of the file.
std::vector<std::wstring> ReadSectionNames(const wchar_t* path);
std::set<std::wstring> ReadSectionNameSet(const wchar_t* path);

}  // namespace ostrel::util
