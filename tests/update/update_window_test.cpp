// What the built DLL cannot show in reasonable time, or at all: its limits and the self-update.

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "notify/paths.h"
#include "rig/archive.h"
#include "rig/files.h"
#include "rig/journal.h"
#include "rig/profile.h"
#include "rig/update_server.h"
#include "rig/update_view.h"
#include "rig/wait.h"
#include "update/update_window.h"
#include "util/code_page.h"
#include "util/file_trust.h"

namespace ostrel::update {
namespace {

using namespace std::chrono_literals;
using rig::UpdateServer;
using rig::WaitUntil;

class UpdateSteps : public testing::Test {
 protected:
  UpdateSteps() {
    WritePrivateProfileStringW(L"Settings", L"UpdateUrl", server_.DescriptionUrl().c_str(),
                               util::GetModuleFolderPath(nullptr, L"Ostrel.ini").c_str());
    SetEnvironmentVariableW(L"TMP", temp_.Path().c_str());
    server_.Offer();
  }

  void ExpectFailureWithin(const UpdateLimits& limits) {
    UpdateWindow window(request_, decision_, limits);
    ASSERT_TRUE(window.Open());
    SendMessageW(window.Handle(), UWM_START, TRUE, 0);
    // Shorter than any of the real limits.
    EXPECT_TRUE(WaitUntil(rig::ShowsFailure, 15s));
  }

  /// Runs the self-update and the steps that follow it, up to the end of the update.
  void UpdateSelf() {
    rig::WriteZip(temp_.Path(L"served"), {{"Ostrel.dll", "new"}});
    server_.Serve("/self.zip", {.body = rig::ReadBytes(temp_.Path(L"served"))});
    rig::WriteBytes(library_, "old");
    rig::WriteBytes(notify::GetPaths().update_description,
                    "[Ostrel]\nReleaseVer=2.0\nReleaseSetup=" +
                        util::WideToAnsi(server_.Url(UpdateServer::kReleaseSetup)));
    UpdateWindow window(request_, decision_);
    ASSERT_TRUE(window.Open());
    window.DownloadSelfZip(server_.Url("/self.zip"), library_);
    ASSERT_TRUE(WaitUntil([&] { return !window.Handle(); }));
    for (const auto& entry : std::filesystem::directory_iterator(temp_.Path())) {
      EXPECT_NE(entry.path().extension(), ".zip");
    }
  }

  rig::Profile profile_;
  rig::TempFolder temp_;
  UpdateServer server_;
  UpdateDecision decision_;
  const UpdateRequest request_{{.required_version = L"2"}, L"-updated", /*visible=*/true};
  const std::wstring library_ = temp_.Path(L"browser\\Ostrel.dll");
};

TEST_F(UpdateSteps, EachStepFailsAtItsTimeLimit) {
  rig::WriteBytes(rig::NotifierHome(rig::kInstallerWaits), "");
  ExpectFailureWithin({.installer = 300ms});
  ASSERT_TRUE(WaitUntil([] { return rig::ReadJournal(rig::kInstallerStarted).size() == 1; }));
  const std::wstring command = rig::ReadJournal(rig::kInstallerStarted)[0].detail;
  EXPECT_TRUE(rig::Exists(command.substr(1, command.rfind(L'"') - 1))) << "It runs on.";

  server_.Offer({.fault = rig::Fault::kSilence});
  ExpectFailureWithin({.setup_download = 300ms});

  server_.Serve(UpdateServer::kDescription, {.fault = rig::Fault::kSilence});
  ExpectFailureWithin({.description = 300ms});
}

TEST_F(UpdateSteps, NothingIsSavedUnderAPathThatWouldBeCut) {
  std::wstring folder = temp_.Path(L"");
  folder.resize(MAX_PATH - 6, L'x');
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  SetEnvironmentVariableW(L"TMP", folder.c_str());
  UpdateSelf();
  EXPECT_TRUE(server_.Requests("/self.zip").empty());
}

TEST_F(UpdateSteps, ALibraryThatNobodyVouchesForReplacesNothing) {
  UpdateSelf();
  EXPECT_EQ(rig::ReadBytes(library_), "old");
  EXPECT_EQ(rig::Profile::AwaitNotifier()[0], L"-updated");
}

/// The browser's main window, which closes when it is asked to.
class BrowserWindow : public win::Window {
 public:
  BrowserWindow() : Window({.class_name = L"Lumora_Major"}) {}

 private:
  bool ProcessWindowMessage(HWND window, UINT message, WPARAM, LPARAM, LRESULT&, DWORD) override {
    if (message == 0x2409) DestroyWindow(window);
    return false;
  }
};

TEST_F(UpdateSteps, ATrustedLibraryReplacesThisOneAndTheBrowserIsAskedToRestart) {
  const std::wstring rater = rig::BinaryPath(L"tests/util/fixtures/sibling_objects.dll");
  const win::UniqueModule module(LoadLibraryW(rater.c_str()));
  win::FindExport<uint32_t>(module.Get(), "properties")[4] = 0x2000;
  ASSERT_TRUE(util::EnableFileTrust(rater));

  std::jthread browser([] {
    BrowserWindow window;
    window.Create(nullptr, {}, L"", WS_POPUP);
    EXPECT_TRUE(WaitUntil([&] {
      if (const HWND box = FindWindowW(nullptr, L"提示")) PostMessageW(box, WM_COMMAND, IDOK, 0);
      return !window.Handle();
    }));
  });
  UpdateSelf();
  browser.join();
  EXPECT_EQ(rig::ReadBytes(library_), "new");
  EXPECT_TRUE(rig::ReadJournal(rig::kNotifierStarted).empty());
}

}  // namespace
}  // namespace ostrel::update
