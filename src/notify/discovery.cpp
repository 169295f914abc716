#include "notify/discovery.h"

#include <psapi.h>
#include <shlwapi.h>

#include "notify/contract.h"
#include "util/text.h"
#include "util/version.h"
#include "win/unique.h"

namespace ostrel::notify {
namespace {

/// Empty when it cannot be found out.
std::wstring ProgramOf(HWND window) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  const win::UniqueHandle process(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process_id));
  HMODULE program = nullptr;
  DWORD needed = 0;
  if (!process || !EnumProcessModules(process.Get(), &program, sizeof(HMODULE), &needed)) return {};
  wchar_t path[MAX_PATH];
  return {path, GetModuleFileNameExW(process.Get(), program, path, MAX_PATH)};
}

}  // namespace

bool IsVersionBelow(const std::wstring& version, const std::wstring& other) {
  return StrCmpIW(version.c_str(), other.c_str()) < 0;
}

HWND FindNotifyWindow(const std::optional<std::wstring>& account_id) {
  std::wstring name = kWindowName;
  if (account_id) name += kAccountMark + *account_id;
  return FindWindowW(nullptr, util::CutText(name, MAX_PATH).c_str());
}

HWND CheckNotifyWindowVersion(HWND window, const std::wstring& required_version) {
  if (!window) return nullptr;
  const std::wstring version = util::GetFileVersionString(ProgramOf(window));
  return !version.empty() && IsVersionBelow(version, required_version) ? nullptr : window;
}

}  // namespace ostrel::notify
