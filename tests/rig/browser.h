#pragma once

#include "win/windows.h"

#include <optional>
#include <string>

#include "ostrel.h"
#include "rig/files.h"
#include "win/unique.h"

namespace ostrel::rig {

struct Account {
  int type = 1;
  std::wstring id = L"alice";
  std::wstring extra = L"Alice A";
  std::wstring token_t = L"token-t";
  std::wstring token_q = L"token-q";
};

/// The browser's interface object, whose table answers for the account given to `SignIn`.
OstrelHost* Host();
void SignIn(const std::optional<Account>& account);

/// Stands in for the browser: it loads a copy of build/Ostrel.dll that has an Ostrel.ini beside
/// it, and hands it `Host`.
class Browser {
 public:
  /// The library will accept the rig's signer and fetch its update description from `update_url`.
  /// `library` is a copy of the library to load in its place.
  explicit Browser(const std::wstring& update_url = L"http://127.0.0.1:1/Vexawebmail_ver2.ini",
                   const std::wstring& library = SourcePath(L"build/Ostrel.dll"));
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;
  ~Browser() { Unload(); }

  /// Throws when the library cannot be loaded.
  void Load();
  /// The library's addresses stay reserved for good, so that whatever of it still ran afterwards
  /// would fault, instead of finding the next copy there.
  void Unload();
  HMODULE Module() const { return module_.Get(); }
  std::wstring LibraryPath() const { return folder_.Path(L"Ostrel.dll"); }

  template <typename Function>
  Function* Find(const char* name) const {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(Module(), name)));
  }

 private:
  TempFolder folder_;
  win::UniqueModule module_;
};

}  // namespace ostrel::rig

/// An export of the browser's library, typed by ostrel.h: EXPORT(browser, GetVexaUID)(text, 9).
#define EXPORT(browser, name) (browser).Find<decltype(::name)>(#name)
