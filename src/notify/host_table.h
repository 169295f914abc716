#pragma once

#include "win/windows.h"

#include <optional>
#include <string>

#include "notify/contract.h"
#include "ostrel.h"
#include "win/lock.h"

namespace ostrel::notify {

struct LoginTokens {
  std::wstring t;
  std::wstring q;
};

/// The browser's answers about the signed-in account. A slot that the browser did not fill
/// answers 0 or an empty text. Safe from any thread; no lock is held while a slot runs.
class HostCallbackTable {
 public:
  /// Asks the host to fill the table anew. A null host changes nothing.
  void InitHostApi(OstrelHost* host);

  bool IsAccountLoggedIn() const;
  int GetAccountType() const;
  std::wstring GetAccountId(size_t capacity = kAccountIdCapacity) const;
  LoginTokens GetLoginTokens() const;
  std::wstring GetAccountExtra() const;

  /// Nothing while nobody is signed in.
  std::optional<std::wstring> GetSignedInId() const;

 private:
  OstrelAccountTable Slots() const;

  win::Lock filling_lock_;
  /// What the host writes to, so that no other thread sees a table half filled.
  OstrelAccountTable filling_{};
  mutable win::Lock slots_lock_;
  OstrelAccountTable slots_{};
};

HostCallbackTable& GetHostTable();

}  // namespace ostrel::notify
