// Stands in for the notifier: it opens the window of the account that its command line names,
// and writes down its start and every sidebar click.

#include "win/windows.h"

#include <shellapi.h>

#include <string>

#include "rig/files.h"
#include "rig/journal.h"
#include "win/unique.h"
#include "win/window.h"

namespace ostrel::rig {
namespace {

constexpr UINT kSidebarClick = 0x8004;
constexpr UINT kWatchMilliseconds = 200;

std::wstring WindowName() {
  std::wstring name = L"{533B1D80-9C69-4B7B-912F-2F3B1155923F}";
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const win::UniqueLocal owner(arguments);
  for (int i = 1; i < count; ++i) {
    const std::wstring argument = arguments[i];
    if (!argument.starts_with(L"-VexaUID:")) continue;
    const size_t id = argument.find(L':', argument.find(L':') + 1) + 1;
    name += L"_VexaID:" + argument.substr(id, argument.find(L':', id) - id);
  }
  return name;
}

class NotifierWindow : public win::Window {
  bool ProcessWindowMessage(HWND, UINT message, WPARAM wparam, LPARAM lparam, LRESULT&,
                            DWORD) override {
    if (message == kSidebarClick) {
      WriteJournal(kNotifierClicked, std::to_wstring(wparam) + L" " + std::to_wstring(lparam));
    }
    // One that started too late for its test's clean-up must not live on into the next test.
    if (message == WM_TIMER && !Exists(NotifierHome())) PostQuitMessage(0);
    return false;
  }
};

}  // namespace
}  // namespace ostrel::rig

int main() {
  using namespace ostrel::rig;
  NotifierWindow window;
  SetTimer(window.Create(nullptr, {}, WindowName().c_str(), WS_POPUP), 1, kWatchMilliseconds,
           nullptr);
  WriteJournal(kNotifierStarted, GetCommandLineW());
  for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) {
    DispatchMessageW(&message);
  }
  return 0;
}
