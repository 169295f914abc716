#pragma once

#include "win/windows.h"

#include <string>
#include <string_view>

namespace ostrel::rig {

/// A path below the checkout, such as SourcePath(L"build/Ostrel.dll").
std::wstring SourcePath(std::wstring_view relative);

/// A path below the folder that this program was built in, such as BinaryPath(L"pki").
std::wstring BinaryPath(std::wstring_view relative);

bool Exists(const std::wstring& path);

/// Empty when the file cannot be read.
std::string ReadBytes(const std::wstring& path);

/// Creates the file's folders as needed. Throws when it cannot write.
void WriteBytes(const std::wstring& path, std::string_view bytes);

/// A new empty folder, removed with its contents at the end of the scope.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  /// The folder, a backslash and the name.
  std::wstring Path(std::wstring_view name = {}) const { return path_ + std::wstring(name); }

 private:
  std::wstring path_;
};

}  // namespace ostrel::rig
