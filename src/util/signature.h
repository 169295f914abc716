#pragma once

#include <string>
#include <vector>

#include "win/unique.h"

namespace ostrel::util {

/// Whether the file bears an intact Authenticode signature whose certificate leads up to a
/// trusted root, was valid for signing code when the signature was made (now, unless a verified
/// time stamp says otherwise), and is made out to one of the signers of the settings, in any
/// letter case. Shows nothing. Revocation is judged by the system's policy from what the system
/// has cached, since the network could take any time.
bool VerifyFileSigner(const std::wstring& path);

/// A file that nobody can change, replace, delete or move, nor any folder on its path, for as long
/// as this lives: its path names the very file that was opened. Made by `HoldFile`.
class HeldFile {
 public:
  HeldFile() = default;

  explicit operator bool() const { return static_cast<bool>(file_); }
  const std::wstring& Path() const { return path_; }
  HANDLE Handle() const { return file_.Get(); }

 private:
  friend HeldFile HoldFile(const std::wstring& path);

  std::wstring path_;
  std::vector<win::UniqueHandle> folders_;
  win::UniqueHandle file_;
};

/// Holds a file with an absolute path, so that the file that is checked is the one that runs.
/// Nothing is held when the file is missing, is being written, or a folder on its way cannot be
/// held.
HeldFile HoldFile(const std::wstring& path);

/// The question to ask before a file is run or loaded.
inline bool IsTrustedFile(const std::wstring& path) { return VerifyFileSigner(path); }

/// The same for a held file, read through its handle.
bool IsTrustedFile(const HeldFile& file);

}  // namespace ostrel::util
