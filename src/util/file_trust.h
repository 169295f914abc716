#pragma once

#include <atomic>
#include <string>

#include "util/sibling_library.h"
#include "util/trust_level.h"

namespace ostrel::util {

// Questions to the sibling library that rates files. Each is false until that library has been
// enabled. For the check that guards what this library runs, see signature.h.

/// Whether the trust library may be asked.
using TrustFlag = std::atomic<bool>;

/// The file exists and its version is above 1.0.0.1014.
bool IsFileTrustLibraryUsable(const std::wstring& path);

/// The first call of the process loads the library and sets `flag` to the outcome. Later calls
/// only give `flag` back.
bool LoadFileTrustLibrary(TrustFlag& flag, const std::wstring& path);

/// `LoadFileTrustLibrary` for a usable library.
bool EnableFileTrustFlag(TrustFlag& flag, const std::wstring& path);

/// `EnableFileTrustFlag` with the flag that the queries without one go by.
bool EnableFileTrust(const std::wstring& path);
bool EnableFileTrustIfPresent(const std::wstring& path);

/// Whether the loader's library has a rating for the file.
bool CheckFileTrustLevel(const SiblingLibraryLoader& loader, const std::wstring& path,
                         TrustLevel& level);

bool QueryFileTrustAnyLevel(const TrustFlag& flag, const std::wstring& path, TrustLevel& level);
bool QueryFileTrustTopLevel(const TrustFlag& flag, const std::wstring& path, TrustLevel& level);

/// `strict` asks for a top level. Otherwise any level will do, unless `reserved` is set.
bool QueryFileTrustMode(const std::wstring& path, bool strict, bool reserved);

inline bool QueryFileTrust(const std::wstring& path) {
  return QueryFileTrustMode(path, false, false);
}
inline bool QueryFileTrustStrict(const std::wstring& path) {
  return QueryFileTrustMode(path, true, false);
}
inline bool IsFileTrustedByLibrary(const std::wstring& path) { return QueryFileTrust(path); }

}  // namespace ostrel::util
