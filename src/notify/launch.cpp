#include "notify/launch.h"

#include <shlwapi.h>
#include <wincrypt.h>

#include "notify/contract.h"
#include "notify/discovery.h"
#include "notify/host_table.h"
#include "notify/paths.h"
#include "util/base64.h"
#include "util/code_page.h"
#include "util/file.h"
#include "util/process.h"
#include "util/signature.h"
#include "util/text.h"
#include "util/version.h"
#include "win/lock.h"
#include "win/unique.h"

namespace ostrel::notify {
namespace {

constexpr int64_t kDebounceSeconds = 4;
constexpr size_t kTokenAccountCapacity = 260;

win::Lock launch_record_lock;

bool ReadHandOverValue(const wchar_t* name, void* data, DWORD size) {
  return SHGetValueW(HKEY_CURRENT_USER, kHandOverKey, name, nullptr, data, &size) == ERROR_SUCCESS;
}

bool WasJustLaunched(const std::wstring& account_id, uint32_t now) {
  uint32_t then = 0;
  // The stored text has no NUL; the extra character is one that the read cannot reach.
  wchar_t last_id[kAccountIdCapacity + 1] = {};
  return ReadHandOverValue(kLaunchTimeValue, &then, sizeof(then)) &&
         ReadHandOverValue(kLaunchAccountValue, last_id, kAccountIdCapacity * sizeof(wchar_t)) &&
         util::EqualsNoCase(last_id, account_id) &&
         std::abs(int64_t{now} - int64_t{then}) < kDebounceSeconds;
}

/// Empty on failure.
std::string ProtectAsBase64(std::wstring text) {
  // The notifier expects the text's bytes and one byte of its NUL.
  DATA_BLOB plain{static_cast<DWORD>(text.size() * sizeof(wchar_t) + 1),
                  reinterpret_cast<BYTE*>(text.data())};
  DATA_BLOB sealed{};
  if (!CryptProtectData(&plain, kTokenDescription, nullptr, nullptr, nullptr, 0, &sealed)) {
    return {};
  }
  const win::UniqueLocal owner(sealed.pbData);
  return util::Base64Encode({sealed.pbData, sealed.cbData});
}

}  // namespace

bool IsFileVersionAtLeast(const std::wstring& path, const std::wstring& version) {
  return util::PathExists(path) && !IsVersionBelow(util::GetFileVersionString(path), version) &&
         util::IsTrustedFile(path);
}

bool IsNotifyVersionAtLeast(const std::wstring& version) {
  return IsFileVersionAtLeast(GetPaths().notifier, version);
}

bool ShouldLaunchNow(const std::optional<std::wstring>& account_id, uint32_t now) {
  if (!account_id) return true;
  const win::Locked locked(launch_record_lock);
  if (WasJustLaunched(*account_id, now)) return false;
  SHSetValueW(HKEY_CURRENT_USER, kHandOverKey, kLaunchTimeValue, REG_DWORD, &now, sizeof(now));
  // The notifier expects this value without its terminating NUL.
  SHSetValueW(HKEY_CURRENT_USER, kHandOverKey, kLaunchAccountValue, REG_SZ, account_id->c_str(),
              account_id->size() * sizeof(wchar_t));
  return true;
}

void StoreLoginTokens() {
  const HostCallbackTable& host = GetHostTable();
  if (!host.IsAccountLoggedIn()) return;
  const LoginTokens tokens = host.GetLoginTokens();
  const std::wstring id = host.GetAccountId(kTokenAccountCapacity);
  // The notifier reads the two by lines: a break in one would make it read another token.
  const auto unusable = [](const std::wstring& token) {
    return token.empty() || token.find_first_of(L"\r\n") != std::wstring::npos;
  };
  if (unusable(tokens.t) || unusable(tokens.q) || id.empty()) return;

  const std::string value = ProtectAsBase64(L"Q=" + tokens.q + L"\r\nT=" + tokens.t);
  if (value.empty()) return;
  SHSetValueA(HKEY_CURRENT_USER, util::WideToAnsiString(kHandOverKey).c_str(),
              util::WideToMultiByte(id, CP_THREAD_ACP).c_str(), REG_SZ, value.c_str(),
              value.size());
}

void LaunchNotifyExe(const std::wstring& arguments, const std::optional<std::wstring>& account_id,
                     HANDLE cancel) {
  if (!ShouldLaunchNow(account_id)) return;
  const std::wstring& path = GetPaths().notifier;
  util::HeldFile program = util::HoldFile(path, GetPaths().home_folder);
  // Missing, or still being written.
  if (!program) return;
  if (!util::IsTrustedFile(program)) {
    program = {};
    util::DeleteFileRobust(path);
    return;
  }
  StoreLoginTokens();
  const std::wstring command = util::FormatWide(L"\"%s\" %s ", path.c_str(), arguments.c_str());
  util::RunProcessInThread(util::CutText(command, kCommandLineCapacity), SW_SHOW, util::kDoNotWait,
                           cancel, std::move(program));
}

}  // namespace ostrel::notify
