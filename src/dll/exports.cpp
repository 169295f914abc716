#include "win/windows.h"

#include "dll/notify_helper.h"
#include "notify/host_table.h"
#include "notify/paths.h"
#include "ostrel.h"
#include "util/text.h"
#include "win/boundary.h"

namespace ostrel {
namespace {

template <typename Worker, typename... Arguments>
auto Call(Worker worker, Arguments... arguments) {
  return win::AtBoundary([&] { return (NotifyHelper::GetInstance().*worker)(arguments...); });
}

void CopyFolder(std::wstring notify::Paths::*folder, wchar_t* buffer, int capacity) {
  if (capacity < 1) return;
  // The buffer's last character is never used.
  win::AtBoundary([&] { util::CopyText(notify::GetPaths().*folder, buffer, capacity - 1); });
}

}  // namespace
}  // namespace ostrel

using ostrel::Call;
using ostrel::CallerTexts;
using ostrel::NotifyHelper;

int32_t AppInit(OstrelHost* host) {
  ostrel::win::AtBoundary([&] { ostrel::notify::GetHostTable().InitHostApi(host); });
  return 1;
}

void LoadVexaNotifyExe(const wchar_t* required_version, const wchar_t* arguments,
                       uint32_t show_mode) {
  Call(&NotifyHelper::LoadNotifyExe, required_version, arguments, show_mode);
}

void LoadVexaNotifyExeEx(const wchar_t* required_version, const wchar_t* arguments,
                         uint32_t show_mode) {
  Call(&NotifyHelper::LoadNotifyExeEx, required_version, arguments, show_mode);
}

void LoadVexaNotifyExeEx2(const wchar_t* extension_id, const wchar_t* range_version,
                          const wchar_t* own_required_version, const wchar_t* required_version,
                          const wchar_t* arguments, uint32_t show_mode) {
  Call(&NotifyHelper::LoadNotifyExeEx2,
       CallerTexts{extension_id, range_version, own_required_version, required_version}, arguments,
       show_mode);
}

void LoadVexaNotifyExeExternal(const wchar_t* extension_id, const wchar_t* range_version,
                               const wchar_t* own_required_version, const wchar_t* required_version,
                               const wchar_t* arguments, uint32_t show_mode,
                               const wchar_t* account_id, const wchar_t* account_extra,
                               int32_t account_type) {
  Call(&NotifyHelper::LoadNotifyExeExternal,
       CallerTexts{extension_id, range_version, own_required_version, required_version}, arguments,
       show_mode, account_id, account_extra, account_type);
}

HWND GetVexaNotifyExeWnd(const wchar_t* required_version) {
  return Call(&NotifyHelper::GetNotifyExeWnd, required_version);
}

HWND GetVexaNotifyExeWndEx(const wchar_t* required_version) {
  return Call(&NotifyHelper::GetNotifyExeWndEx, required_version);
}

HWND GetVexaNotifyExeWndByVer(const wchar_t* extension_id, const wchar_t* range_version,
                              const wchar_t* own_required_version, const wchar_t* required_version,
                              int32_t check_update) {
  return Call(&NotifyHelper::GetNotifyExeWndByVer,
              CallerTexts{extension_id, range_version, own_required_version, required_version},
              check_update != 0);
}

HWND GetVexaNotifyExeWndExternal(const wchar_t* extension_id, const wchar_t* range_version,
                                 const wchar_t* own_required_version,
                                 const wchar_t* required_version, int32_t check_update,
                                 const wchar_t* account_id) {
  return Call(&NotifyHelper::GetNotifyExeWndExternal,
              CallerTexts{extension_id, range_version, own_required_version, required_version},
              check_update != 0, account_id);
}

void OnSidebarClick(uint32_t kind, LPARAM value) {
  Call(&NotifyHelper::OnSidebarClick, kind, value);
}

int32_t GetVexaUID(wchar_t* buffer, int32_t capacity) {
  return buffer && capacity >= 1 && Call(&NotifyHelper::GetUID, buffer, capacity);
}

uint32_t GetAccountCount(const wchar_t* key) {
  return key && *key ? Call(&NotifyHelper::GetAccountCount, key) : 0;
}

void GetMailIconsPath(wchar_t* buffer, int32_t capacity) {
  ostrel::CopyFolder(&ostrel::notify::Paths::image_folder, buffer, capacity);
}

void GetVexaNotifyDataPath(wchar_t* buffer, int32_t capacity) {
  ostrel::CopyFolder(&ostrel::notify::Paths::data_folder, buffer, capacity);
}
