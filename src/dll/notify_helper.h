#pragma once

#include "win/windows.h"

#include <cstdint>
#include <optional>
#include <string>

#include "update/decision.h"
#include "update/update_thread.h"

namespace ostrel {

/// The four texts of `update::Requirements` as an export receives them: any may be null.
struct CallerTexts {
  const wchar_t* extension_id = nullptr;
  const wchar_t* range_version = nullptr;
  const wchar_t* own_required_version = nullptr;
  const wchar_t* required_version = nullptr;
};

/// Carries out the exports, each on its caller's thread; ostrel.h says what they do.
class NotifyHelper {
 public:
  static NotifyHelper& GetInstance();
  NotifyHelper();

  void LoadNotifyExe(const wchar_t* required_version, const wchar_t* arguments, uint32_t show_mode);
  void LoadNotifyExeEx(const wchar_t* required_version, const wchar_t* arguments,
                       uint32_t show_mode);
  void LoadNotifyExeEx2(const CallerTexts& texts, const wchar_t* arguments, uint32_t show_mode);
  void LoadNotifyExeExternal(const CallerTexts& texts, const wchar_t* arguments, uint32_t show_mode,
                             const wchar_t* account_id, const wchar_t* account_extra,
                             int account_type);

  HWND GetNotifyExeWnd(const wchar_t* required_version);
  HWND GetNotifyExeWndEx(const wchar_t* required_version);
  HWND GetNotifyExeWndByVer(const CallerTexts& texts, bool check_update);
  HWND GetNotifyExeWndExternal(const CallerTexts& texts, bool check_update,
                               const wchar_t* account_id);

  bool GetUID(wchar_t* buffer, int capacity);
  uint32_t GetAccountCount(const wchar_t* key);
  void OnSidebarClick(uint32_t kind, LPARAM value);

  /// For unloading: when it returns, within 1.5 s, no thread runs the library's code any more.
  void Shutdown();

 private:
  /// How the notifier is to be started.
  struct Launch {
    std::wstring command_line;
    std::optional<std::wstring> account_id = std::wstring();
  };
  enum class Rollout { kIgnore, kTakePart };

  static void SeedRandom();
  static Launch LaunchForSignedInAccount(const wchar_t* arguments);

  /// Starts the notifier or an update. True when an update was due and none could start, an
  /// earlier one standing in the way; the notifier is then started only when that update has
  /// stopped short and the notifier is recent enough for the caller.
  bool LaunchOrUpdate(const CallerTexts& texts, const Launch& launch, uint32_t show_mode,
                      Rollout rollout);
  HWND FindCheckedWindow(const CallerTexts& texts, bool check_update,
                         const std::optional<std::wstring>& account_id);

  update::UpdateDecision decision_;
  update::UpdateThread update_{decision_};
};

}  // namespace ostrel
