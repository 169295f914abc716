#include "util/os_version.h"

#include <atomic>

#include "util/text.h"

namespace ostrel::util {
namespace {

struct KnownVersion {
  DWORD major;
  DWORD minor;
  /// Null matches any.
  const wchar_t* service_pack;
  OsVersionCode code;
};

constexpr KnownVersion kKnownVersions[] = {
    {5, 0, nullptr, kOs2000},
    {5, 1, L"Service Pack 1", kOsXpSp1},
    {5, 1, L"Service Pack 2", kOsXpSp2},
    {5, 1, L"Service Pack 3", kOsXpSp3},
    {5, 1, nullptr, kOsXp},
    {5, 2, nullptr, kOsServer2003},
    {6, 0, L"Service Pack 1", kOsVistaWithServicePack},
    {6, 0, L"Service Pack 2", kOsVistaWithServicePack},
    {6, 0, nullptr, kOsVista},
    {6, 1, nullptr, kOs7},
    {6, 2, nullptr, kOs8},
    {6, 3, nullptr, kOs81},
};

constexpr int kNotAsked = -1;

/// All zero when the system does not answer.
OSVERSIONINFOW AskVersion() {
  OSVERSIONINFOW version = {sizeof(version)};
  return GetVersionExW(&version) ? version : OSVERSIONINFOW{};
}

}  // namespace

OsVersionCode ClassifyOsVersion(const OSVERSIONINFOW& version) {
  if (version.dwPlatformId != VER_PLATFORM_WIN32_NT) return kOsUnknown;
  const std::wstring_view service_pack(
      version.szCSDVersion, wcsnlen(version.szCSDVersion, std::size(version.szCSDVersion) - 1));
  for (const KnownVersion& known : kKnownVersions) {
    if (known.major == version.dwMajorVersion && known.minor == version.dwMinorVersion &&
        (!known.service_pack || EqualsNoCase(service_pack, known.service_pack))) {
      return known.code;
    }
  }
  return version.dwMajorVersion >= kVistaMajorVersion ? kOsNewer : kOsUnknown;
}

OsVersionCode GetOsVersionCode() {
  static constinit std::atomic<int> code = kNotAsked;
  if (code == kNotAsked) code = ClassifyOsVersion(AskVersion());
  return static_cast<OsVersionCode>(code.load());
}

bool IsVistaOrLater() { return GetOsVersionCode() >= kOsVista; }

DWORD GetOsMajorVersion() {
  static constinit std::atomic<int> major = kNotAsked;
  if (major == kNotAsked) major = static_cast<int>(AskVersion().dwMajorVersion);
  return major;
}

}  // namespace ostrel::util
