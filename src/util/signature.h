#pragma once

#include <string>

#include "util/held_file.h"
#include "win/unique.h"

namespace ostrel::util {

/// Whether the file bears an intact Authenticode signature whose certificate leads up to a
/// trusted root, was valid for signing code when the signature was made (now, unless a verified
/// time stamp says otherwise), and is made out to one of the signers of the settings, in any
/// letter case. Shows nothing. Revocation is judged by the system's policy from what the system
/// has cached, since the network could take any time.
bool VerifyFileSigner(const std::wstring& path);

/// The question to ask before a file is run or loaded.
inline bool IsTrustedFile(const std::wstring& path) { return VerifyFileSigner(path); }

/// The same for a held file, read through its handle.
bool IsTrustedFile(const HeldFile& file);

/// Loads the library at an absolute path only when it is trusted. The file and its folders are
/// held as `HoldFile` holds them from the check until the system has loaded it, so that the
/// library loaded is the one checked. Null otherwise.
win::UniqueModule LoadTrustedLibrary(const std::wstring& path, const std::wstring& own_folder);

}  // namespace ostrel::util
