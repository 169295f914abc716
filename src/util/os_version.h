#pragma once

#include "win/windows.h"

namespace ostrel::util {

/// The versions of Windows in one ordered number.
enum OsVersionCode : int {
  kOsUnknown = -1000,
  kOs2000 = 1,
  kOsXp = 2,
  kOsXpSp1 = 3,
  kOsXpSp2 = 4,
  kOsXpSp3 = 5,
  kOsServer2003 = 6,
  kOsVista = 7,
  kOsVistaWithServicePack = 8,
  kOs7 = 9,
  kOs8 = 10,
  kOs81 = 11,
  kOsNewer = 1000,
};

constexpr DWORD kVistaMajorVersion = 6;

OsVersionCode ClassifyOsVersion(const OSVERSIONINFOW& version);

// These ask once, and get the version that the host's manifest lets it see.

OsVersionCode GetOsVersionCode();
bool IsVistaOrLater();
DWORD GetOsMajorVersion();

}  // namespace ostrel::util
