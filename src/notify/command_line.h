#pragma once

#include <optional>
#include <string>

namespace ostrel::notify {

struct Account {
  int type = 0;
  std::wstring id;
  std::wstring extra;
};

/// The browser's signed-in account, if there is one.
std::optional<Account> GetSignedInAccount();

/// The caller's arguments as they are, then the origin switch.
std::wstring BuildShortCommandLine(const std::wstring& arguments);

/// The same, then the account's switches, or an empty argument in their place. Nothing in the
/// account's texts can end an argument or add one.
std::wstring BuildAccountCommandLine(const std::wstring& arguments,
                                     const std::optional<Account>& account);

}  // namespace ostrel::notify
