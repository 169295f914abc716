#include "dll/notify_helper.h"

#include "notify/account_counts.h"
#include "notify/command_line.h"
#include "notify/contract.h"
#include "notify/discovery.h"
#include "notify/host_table.h"
#include "notify/launch.h"
#include "ostrel.h"
#include "util/font_cache.h"
#include "util/listed_handle.h"
#include "util/process.h"
#include "util/text.h"
#include "win/deadline.h"
#include "win/lazy.h"

namespace ostrel {
namespace {

using Verdict = update::UpdateDecision::Verdict;

constexpr win::Milliseconds kUnloadLimit{1400};

constinit win::Lazy<NotifyHelper> instance;

std::wstring Text(const wchar_t* text) { return std::wstring(util::TextOrEmpty(text)); }

std::optional<std::wstring> TextIfGiven(const wchar_t* text) {
  return text && *text ? std::optional(Text(text)) : std::nullopt;
}

update::Requirements ToRequirements(const CallerTexts& texts) {
  return {Text(texts.extension_id), Text(texts.range_version), Text(texts.own_required_version),
          Text(texts.required_version)};
}

WPARAM ClickCode(uint32_t kind) {
  constexpr WPARAM kCodeOfKind[] = {5, 4};
  constexpr WPARAM kCodeOfOtherKinds = 1;
  return kind < std::size(kCodeOfKind) ? kCodeOfKind[kind] : kCodeOfOtherKinds;
}

}  // namespace

NotifyHelper& NotifyHelper::GetInstance() { return instance.Get(); }

NotifyHelper::NotifyHelper() { SeedRandom(); }

void NotifyHelper::SeedRandom() { update::SeedRandom(GetTickCount()); }

void NotifyHelper::LoadNotifyExe(const wchar_t* required_version, const wchar_t* arguments,
                                 uint32_t show_mode) {
  Launch launch;
  if (arguments) launch.command_line = notify::BuildShortCommandLine(arguments);
  LaunchOrUpdate({.required_version = required_version}, launch, show_mode, Rollout::kIgnore);
}

void NotifyHelper::LoadNotifyExeEx(const wchar_t* required_version, const wchar_t* arguments,
                                   uint32_t show_mode) {
  LaunchOrUpdate({.required_version = required_version}, LaunchForSignedInAccount(arguments),
                 show_mode, Rollout::kIgnore);
}

void NotifyHelper::LoadNotifyExeEx2(const CallerTexts& texts, const wchar_t* arguments,
                                    uint32_t show_mode) {
  if (LaunchOrUpdate(texts, LaunchForSignedInAccount(arguments), show_mode, Rollout::kTakePart) &&
      show_mode == OSTREL_SHOW_PROGRESS_NOW) {
    update_.RevealUpdate();
  }
}

void NotifyHelper::LoadNotifyExeExternal(const CallerTexts& texts, const wchar_t* arguments,
                                         uint32_t show_mode, const wchar_t* account_id,
                                         const wchar_t* account_extra, int account_type) {
  std::optional<notify::Account> account;
  if (TextIfGiven(account_id) && TextIfGiven(account_extra)) {
    account = {account_type, account_id, account_extra};
  }
  const Launch launch{
      arguments ? notify::BuildAccountCommandLine(arguments, account) : std::wstring(),
      account_id ? std::optional(Text(account_id)) : std::nullopt};
  LaunchOrUpdate(texts, launch, show_mode, Rollout::kTakePart);
}

NotifyHelper::Launch NotifyHelper::LaunchForSignedInAccount(const wchar_t* arguments) {
  if (!arguments) return {};
  const std::optional<notify::Account> account = notify::GetSignedInAccount();
  return {notify::BuildAccountCommandLine(arguments, account),
          account ? account->id : std::wstring()};
}

bool NotifyHelper::LaunchOrUpdate(const CallerTexts& texts, const Launch& launch,
                                  uint32_t show_mode, Rollout rollout) {
  util::FontCache::GetInstance();
  const update::Requirements needs = ToRequirements(texts);
  const bool silent = show_mode == OSTREL_SHOW_NOTHING;
  bool current = false;
  if (rollout == Rollout::kTakePart) {
    decision_.RaiseEx2Flag();
    current = decision_.CheckNeedUpdate(needs, silent) == Verdict::kNothingToUpdate;
  } else {
    current = notify::IsNotifyVersionAtLeast(needs.required_version);
  }
  if (current) {
    notify::LaunchNotifyExe(launch.command_line, launch.account_id);
    return false;
  }
  const update::UpdateStart start = update_.StartUpdate({needs, launch.command_line, !silent});
  // An update that stopped short holds off the next until the unload, and this library with it;
  // a notifier recent enough for the caller is started all the same.
  if (start == update::UpdateStart::kHeldByStoppedUpdate &&
      notify::IsNotifyVersionAtLeast(needs.required_version)) {
    notify::LaunchNotifyExe(launch.command_line, launch.account_id);
  }
  return start != update::UpdateStart::kStarted;
}

HWND NotifyHelper::GetNotifyExeWnd(const wchar_t* required_version) {
  if (!TextIfGiven(required_version)) return nullptr;
  return notify::CheckNotifyWindowVersion(notify::FindNotifyWindow(std::nullopt), required_version);
}

HWND NotifyHelper::GetNotifyExeWndEx(const wchar_t* required_version) {
  return GetNotifyExeWndByVer({L"", L"", L"", required_version}, /*check_update=*/false);
}

HWND NotifyHelper::GetNotifyExeWndByVer(const CallerTexts& texts, bool check_update) {
  return FindCheckedWindow(texts, check_update, notify::GetHostTable().GetSignedInId());
}

HWND NotifyHelper::GetNotifyExeWndExternal(const CallerTexts& texts, bool check_update,
                                           const wchar_t* account_id) {
  return FindCheckedWindow(texts, check_update, TextIfGiven(account_id));
}

HWND NotifyHelper::FindCheckedWindow(const CallerTexts& texts, bool check_update,
                                     const std::optional<std::wstring>& account_id) {
  if (!texts.extension_id || !texts.range_version || !texts.own_required_version ||
      !texts.required_version) {
    return nullptr;
  }
  const HWND window = notify::CheckNotifyWindowVersion(notify::FindNotifyWindow(account_id),
                                                       texts.required_version);
  if (!window || !check_update || decision_.Ex2Flag()) return window;
  const Verdict verdict = decision_.CheckNeedUpdate(ToRequirements(texts), /*silent=*/true);
  return verdict == Verdict::kNothingToUpdate ? window : nullptr;
}

bool NotifyHelper::GetUID(wchar_t* buffer, int capacity) {
  const std::optional<std::wstring> account_id = notify::GetHostTable().GetSignedInId();
  util::CopyText(account_id ? notify::kAccountMark + *account_id : std::wstring(), buffer,
                 capacity);
  return account_id.has_value();
}

uint32_t NotifyHelper::GetAccountCount(const wchar_t* key) { return notify::ReadAccountCount(key); }

void NotifyHelper::OnSidebarClick(uint32_t kind, LPARAM value) {
  if (const HWND window = notify::FindNotifyWindow(notify::GetHostTable().GetSignedInId())) {
    PostMessageW(window, notify::NWM_SIDEBAR_CLICK, ClickCode(kind), value);
  }
}

void NotifyHelper::Shutdown() {
  const win::Deadline deadline(kUnloadLimit);
  update_.CancelUpdateWindow();
  update_.StopUpdateThread(deadline);
  util::StopProcessThreads(deadline.Left());
  // What a thread held when it had to be terminated would otherwise stay held by the browser.
  util::CloseHandlesLeftByEndedThreads();
}

}  // namespace ostrel
