#pragma once

#include "win/windows.h"

#include <unzip.h>

#include <cstdint>
#include <string>

#include "util/folder.h"

namespace ostrel::util {

/// Unpacks every entry below the destination, creating folders and overwriting files, and tells
/// of each step on the standard output. True only when all of it was extracted.
///
/// The walk stops at an entry that is damaged or cannot be written, or whose name would leave
/// the destination or make a path of more than 255 characters. Nothing of that entry is kept;
/// the files before it stay. A file that cannot be opened is passed over.
bool ExtractZip(const std::wstring& zip_path, const std::wstring& destination);

struct ExtractOptions {
  /// Puts every file directly into the destination.
  bool without_paths = false;
  /// Otherwise a file that exists is kept, which is no error.
  bool overwrite = true;
  const char* password = nullptr;
};

// Two results beside minizip's own.
constexpr int kEntryNameRefused = -200;
constexpr int kEntryOutputNotOpened = -201;

/// The walk of `ExtractZip` over an archive that stands at its first entry. The result is UNZ_OK
/// or the last error.
int ExtractAllEntries(unzFile archive, const ExtractOptions& options,
                      const std::wstring& destination);
int ExtractCurrentEntry(unzFile archive, const ExtractOptions& options,
                        const std::wstring& destination);

/// Sets the creation and last-write times from a local DOS date (high half) and time (low half).
void SetEntryFileTime(const std::wstring& path, uint32_t dos_date_time);

inline bool MakeDirectoryPath(const std::wstring& path) { return CreateDirectoryPath(path); }
inline bool CreateOneDirectory(const std::wstring& path) { return CreateDirectoryOne(path); }

}  // namespace ostrel::util
