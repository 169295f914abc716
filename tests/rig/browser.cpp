#include "rig/browser.h"

#include <stdexcept>

#include "locations.h"
#include "util/text.h"
#include "win/lock.h"

namespace ostrel::rig {
namespace {

win::Lock account_lock;
std::optional<Account> signed_in;

std::optional<Account> CurrentAccount() {
  const win::Locked locked(account_lock);
  return signed_in;
}

template <std::wstring Account::*field>
void GetText(wchar_t* buffer, uint32_t capacity) {
  if (const auto account = CurrentAccount()) util::CopyText(*account.*field, buffer, capacity);
}

void FillTable(OstrelHost* /*host*/, void* memory, int32_t table_id) {
  auto& table = *static_cast<OstrelAccountTable*>(memory);
  if (table_id != OSTREL_ACCOUNT_TABLE || table.size != sizeof(table)) return;
  table.is_account_logged_in = []() -> int32_t { return CurrentAccount().has_value(); };
  table.get_account_type = [] { return CurrentAccount().value_or(Account{}).type; };
  table.get_account_id = GetText<&Account::id>;
  table.get_account_extra = GetText<&Account::extra>;
  table.get_login_tokens = [](wchar_t* t, uint32_t t_capacity, wchar_t* q, uint32_t q_capacity) {
    GetText<&Account::token_t>(t, t_capacity);
    GetText<&Account::token_q>(q, q_capacity);
  };
}

}  // namespace

OstrelHost* Host() {
  static const OstrelHostOperations operations{FillTable};
  static OstrelHost host{&operations};
  return &host;
}

void SignIn(const std::optional<Account>& account) {
  const win::Locked locked(account_lock);
  signed_in = account;
}

Browser::Browser(const std::wstring& update_url, const std::wstring& library) {
  WriteBytes(LibraryPath(), ReadBytes(library));
  WriteBytes(folder_.Path(L"Ostrel.ini"),
             util::FormatNarrow("[Settings]\r\nSigners=Nobody|%s\r\nUpdateUrl=%ls\r\n", kSignerName,
                                update_url.c_str()));
  Load();
}

void Browser::Load() {
  module_.Reset(LoadLibraryW(LibraryPath().c_str()));
  if (!module_) throw std::runtime_error("cannot load build/Ostrel.dll; run ./dev build");
  EXPORT(*this, AppInit)(Host());
}

void Browser::Unload() {
  const auto* image = reinterpret_cast<const char*>(module_.Get());
  if (!image) return;
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      image + reinterpret_cast<const IMAGE_DOS_HEADER*>(image)->e_lfanew);
  const SIZE_T size = headers->OptionalHeader.SizeOfImage;
  module_.Reset();
  VirtualAlloc(const_cast<char*>(image), size, MEM_RESERVE, PAGE_NOACCESS);
}

}  // namespace ostrel::rig
