#include "util/browser_engine.h"

#include "win/windows.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <atomic>

#include "util/path.h"
#include "util/version.h"

namespace ostrel::util {
namespace {

constexpr wchar_t kEngineKey[] = L"Software\\Microsoft\\Internet Explorer";
constexpr wchar_t kEngineProgram[] = L"internet explorer\\iexplore.exe";
constexpr std::wstring_view kKnownVersions = L"6789";

std::atomic<int> engine_class = kUnknownBrowserEngine;

}  // namespace

std::wstring GetBrowserEngineVersionText() {
  wchar_t version[MAX_PATH] = {};
  // The stored text may lack its NUL.
  DWORD size = sizeof version - sizeof(wchar_t);
  if (SHGetValueW(HKEY_LOCAL_MACHINE, kEngineKey, L"Version", nullptr, version, &size) ==
          ERROR_SUCCESS &&
      *version) {
    return version;
  }
  return GetFileVersionString(JoinPath(GetSpecialFolder(CSIDL_PROGRAM_FILES), kEngineProgram));
}

int GetBrowserEngineClass() {
  if (engine_class == kUnknownBrowserEngine) {
    const size_t known = kKnownVersions.find(GetBrowserEngineVersionText()[0]);
    if (known != std::wstring_view::npos) engine_class = static_cast<int>(known) + 1;
  }
  return engine_class;
}

}  // namespace ostrel::util
