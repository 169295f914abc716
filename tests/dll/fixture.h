#pragma once

#include "win/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rig/browser.h"
#include "rig/journal.h"
#include "rig/profile.h"
#include "rig/update_server.h"
#include "rig/update_view.h"
#include "rig/wait.h"

namespace ostrel {

using Arguments = std::vector<std::wstring>;
using rig::Profile;
using rig::UpdateServer;
using rig::WaitUntil;

/// The built library in the stand-in browser of a new user, with an update server that offers
/// nothing yet.
class InBrowser : public testing::Test {
 protected:
  static size_t Count(const wchar_t* event) { return rig::ReadJournal(event).size(); }
  static bool UpdateEnds() {
    return WaitUntil([] { return !rig::UpdateWindow(); });
  }
  /// So that the notifiers that many updates start do not pile up, and the last one's file can go.
  static void EndLastNotifier() {
    const win::UniqueHandle notifier(
        OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                    rig::ReadJournal(rig::kNotifierStarted).back().process_id));
    TerminateProcess(notifier.Get(), 0);
    WaitForSingleObject(notifier.Get(), win::ToTimeout(rig::kPatience));
  }
  static bool BarReaches(int percent) {
    return WaitUntil([&] { return rig::BarPercent() == percent; });
  }

  /// Asks for notifier 2.0.0.0 as an extension does.
  void Load(uint32_t show_mode, const wchar_t* arguments = L"") {
    EXPORT(browser_, LoadVexaNotifyExeEx2)(L"mail", L"5.2", L"1", L"2.0.0.0", arguments, show_mode);
  }

  /// The library with seams through which a test holds WinINet or a signature check up.
  static std::wstring SeamedLibrary() { return rig::BinaryPath(L"tests/dll/seamed_ostrel.dll"); }

  /// A library that has had no update yet.
  void Reload() {
    browser_.Unload();
    browser_.Load();
  }

  Profile profile_;
  UpdateServer server_;
  rig::Browser browser_{server_.DescriptionUrl()};
};

}  // namespace ostrel
