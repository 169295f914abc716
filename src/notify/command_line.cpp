#include "notify/command_line.h"

#include "win/windows.h"

#include <shlwapi.h>

#include <array>

#include "notify/contract.h"
#include "notify/host_table.h"
#include "util/text.h"

namespace ostrel::notify {
namespace {

constexpr std::array kAccountTypeNames{L"Unknown", L"Vexa", L"Sina", L"RenRen", L"Mail", L"Fetion"};

/// Room for both account switches and the three characters that part them.
constexpr size_t kSwitchesCapacity = 260;
constexpr std::wstring_view kBetweenSwitches = L"\" \"";

/// A blank and the text in quotes, escaped so that CommandLineToArgvW gives it back whole:
/// backslashes count only before a quote, and there they are doubled.
std::wstring NextArgument(std::wstring_view text) {
  std::wstring quoted = L" \"";
  size_t backslashes = 0;
  for (const wchar_t character : text) {
    if (character == L'"') quoted.append(backslashes + 1, L'\\');
    backslashes = character == L'\\' ? backslashes + 1 : 0;
    quoted += character;
  }
  return quoted.append(backslashes, L'\\') + L'"';
}

/// The texts are cut before they are escaped, so that no cut can split an escape.
std::wstring AccountArguments(const Account& account) {
  const std::wstring identity =
      util::CutText(util::FormatWide(kAccountSwitchFormat, account.type, account.id.c_str(),
                                     account.extra.c_str()),
                    kSwitchesCapacity);
  const size_t used = identity.size() + kBetweenSwitches.size();
  const bool has_type_name = account.type > 0 && account.type < std::ssize(kAccountTypeNames);
  if (!has_type_name || used >= kSwitchesCapacity) return NextArgument(identity);

  const std::wstring type = util::FormatWide(kTypeSwitchFormat, kAccountTypeNames[account.type]);
  return NextArgument(identity) + NextArgument(util::CutText(type, kSwitchesCapacity - used));
}

}  // namespace

std::optional<Account> GetSignedInAccount() {
  const HostCallbackTable& host = GetHostTable();
  if (!host.IsAccountLoggedIn()) return std::nullopt;
  return Account{host.GetAccountType(), host.GetAccountId(), host.GetAccountExtra()};
}

std::wstring BuildShortCommandLine(const std::wstring& arguments) {
  const bool has_origin = StrStrIW(arguments.c_str(), kOriginPrefix) != nullptr;
  return util::CutText(arguments + NextArgument(has_origin ? L"" : kOriginSwitch),
                       kCommandLineCapacity);
}

std::wstring BuildAccountCommandLine(const std::wstring& arguments,
                                     const std::optional<Account>& account) {
  const std::wstring switches = account ? AccountArguments(*account) : NextArgument(L"");
  return util::CutText(BuildShortCommandLine(arguments) + switches, kCommandLineCapacity);
}

}  // namespace ostrel::notify
