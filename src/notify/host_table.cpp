#include "notify/host_table.h"

#include <cstddef>

namespace ostrel::notify {
namespace {

static_assert(sizeof(OstrelAccountTable) == 296);
static_assert(offsetof(OstrelAccountTable, is_account_logged_in) == 0x100);
static_assert(offsetof(OstrelAccountTable, get_account_type) == 0x108);
static_assert(offsetof(OstrelAccountTable, get_account_id) == 0x110);
static_assert(offsetof(OstrelAccountTable, get_login_tokens) == 0x118);
static_assert(offsetof(OstrelAccountTable, get_account_extra) == 0x120);

constexpr size_t kTokenCapacity = 2048;
constexpr size_t kExtraCapacity = 260;

constinit HostCallbackTable host_table;

/// Cuts a buffer down to its text, whether or not the host ended that with a NUL.
void Trim(std::wstring& buffer) { buffer.resize(wcsnlen(buffer.data(), buffer.size() - 1)); }

std::wstring ReadText(void (*slot)(wchar_t*, uint32_t), size_t capacity) {
  std::wstring text(capacity, L'\0');
  if (slot) slot(text.data(), capacity);
  Trim(text);
  return text;
}

}  // namespace

void HostCallbackTable::InitHostApi(OstrelHost* host) {
  if (!host) return;
  const win::Locked filling(filling_lock_);
  filling_ = {.size = sizeof(filling_)};
  host->operations->fill_table(host, &filling_, OSTREL_ACCOUNT_TABLE);
  const win::Locked publishing(slots_lock_);
  slots_ = filling_;
}

bool HostCallbackTable::IsAccountLoggedIn() const {
  const auto slot = Slots().is_account_logged_in;
  return slot && slot() != 0;
}

int HostCallbackTable::GetAccountType() const {
  const auto slot = Slots().get_account_type;
  return slot ? slot() : 0;
}

std::wstring HostCallbackTable::GetAccountId(size_t capacity) const {
  return ReadText(Slots().get_account_id, capacity);
}

LoginTokens HostCallbackTable::GetLoginTokens() const {
  LoginTokens tokens{std::wstring(kTokenCapacity, L'\0'), std::wstring(kTokenCapacity, L'\0')};
  if (const auto slot = Slots().get_login_tokens) {
    slot(tokens.t.data(), kTokenCapacity, tokens.q.data(), kTokenCapacity);
  }
  Trim(tokens.t);
  Trim(tokens.q);
  return tokens;
}

std::wstring HostCallbackTable::GetAccountExtra() const {
  return ReadText(Slots().get_account_extra, kExtraCapacity);
}

std::optional<std::wstring> HostCallbackTable::GetSignedInId() const {
  if (!IsAccountLoggedIn()) return std::nullopt;
  return GetAccountId();
}

OstrelAccountTable HostCallbackTable::Slots() const {
  const win::Locked locked(slots_lock_);
  return slots_;
}

HostCallbackTable& GetHostTable() { return host_table; }

}  // namespace ostrel::notify
