#include <random>

#include "dll/fixture.h"
#include "rig/leaks.h"

namespace ostrel {
namespace {

class Unload : public InBrowser {
 protected:
  static std::wstring ClassOf(HWND window) {
    wchar_t name[MAX_PATH] = {};
    GetClassNameW(window, name, MAX_PATH);
    return name;
  }

  /// Unloads, looks for anything of the library that is left, and loads it again.
  void UnloadCleanly() {
    const HMODULE module = browser_.Module();
    const std::wstring classes[] = {ClassOf(rig::UpdateWindow()), ClassOf(rig::ProgressWindow())};
    browser_.Unload();

    MEMORY_BASIC_INFORMATION memory{};
    VirtualQuery(module, &memory, sizeof(memory));
    EXPECT_NE(memory.Type, DWORD{MEM_IMAGE});
    EXPECT_FALSE(rig::UpdateWindow());
    EXPECT_FALSE(rig::ProgressWindow());
    for (const std::wstring& name : classes) {
      WNDCLASSW description;
      EXPECT_FALSE(GetClassInfoW(module, name.c_str(), &description)) << name;
    }
    browser_.Load();
  }

  /// No installer brings this version, so each call travels the whole road of an update.
  void AskForUnreachableVersion(const wchar_t* arguments) {
    EXPORT(browser_, LoadVexaNotifyExe)(L"9", arguments, OSTREL_SHOW_PROGRESS);
  }

  void ExpectAnUpdateStillWorks() {
    server_.Offer();
    // After an earlier round's launch, this one would be dropped as a repeat.
    Profile::ForgetLaunches();
    AskForUnreachableVersion(L"-after");
    EXPECT_TRUE(WaitUntil([] {
      return std::ranges::any_of(rig::ReadJournal(rig::kNotifierStarted), [](const auto& start) {
        return start.detail.find(L"-after") != std::wstring::npos;
      });
    }));
  }
};

TEST_F(Unload, IsCleanInEveryPhaseOfAnUpdate) {
  UnloadCleanly();

  Load(OSTREL_SHOW_PROGRESS);
  ASSERT_TRUE(WaitUntil(rig::ShowsFailure));
  UnloadCleanly();

  server_.Serve(UpdateServer::kDescription, {.fault = rig::Fault::kSilence});
  Load(OSTREL_SHOW_PROGRESS);
  ASSERT_TRUE(WaitUntil([&] { return server_.Requests().size() == 2; }));
  UnloadCleanly();

  server_.OfferSlowly(60);
  Load(OSTREL_SHOW_PROGRESS);
  ASSERT_TRUE(WaitUntil([] { return rig::BarPercent() > 20; }));
  UnloadCleanly();

  server_.Offer({.body = rig::Program(L"installer.signer"), .fault = rig::Fault::kStall});
  Load(OSTREL_SHOW_PROGRESS);
  ASSERT_TRUE(WaitUntil([] { return rig::BarPercent() >= 20; }));
  UnloadCleanly();

  server_.Offer();
  rig::WriteBytes(rig::NotifierHome(rig::kInstallerWaits), "");
  Load(OSTREL_SHOW_PROGRESS, L"-never");
  ASSERT_TRUE(WaitUntil([] { return Count(rig::kInstallerStarted) == 1; }));
  UnloadCleanly();

  // The installer is left to finish, but nothing of the unloaded library follows it up.
  const win::UniqueHandle installer(
      OpenProcess(SYNCHRONIZE, FALSE, rig::ReadJournal(rig::kInstallerStarted)[0].process_id));
  DeleteFileW(rig::NotifierHome(rig::kInstallerWaits).c_str());
  ASSERT_EQ(WaitForSingleObject(installer.Get(), win::ToTimeout(rig::kPatience)), WAIT_OBJECT_0);
  EXPECT_EQ(Count(rig::kNotifierStarted), 0U);
  ExpectAnUpdateStillWorks();
}

TEST_F(Unload, TheBrowserSurvivesItAtAnyMoment) {
  server_.Offer();
  std::minstd_rand random(GetTickCount());
  for (int round = 0; round < 24; ++round) {
    AskForUnreachableVersion(L"");
    // From the first milliseconds, where threads begin, to the installer and the launch.
    Sleep(random() % (1 + 2 * round * round));
    UnloadCleanly();
  }
  ExpectAnUpdateStillWorks();
}

TEST_F(Unload, LeavesNoHandleOrGdiObjectInTheBrowser) {
  const auto load_and_unload = [] {
    // A server's threads are handles of this process too, so each round has its own.
    UpdateServer server;
    server.OfferSlowly(60);
    const rig::Browser browser(server.DescriptionUrl());
    EXPORT(browser, LoadVexaNotifyExeEx)(L"2", L"", OSTREL_SHOW_PROGRESS);
    EXPECT_TRUE(WaitUntil([] { return rig::BarPercent() >= 20; }));
  };
  // The system's libraries keep what they set up on first use.
  load_and_unload();
  const int handles = rig::CountKernelHandles();
  const int objects = rig::CountGdiObjects();
  for (int round = 0; round < 10; ++round) {
    load_and_unload();
  }
  WaitUntil([&] { return rig::CountKernelHandles() <= handles; });
  EXPECT_LE(rig::CountKernelHandles(), handles);
  EXPECT_LE(rig::CountGdiObjects(), objects);
}

TEST_F(Unload, TheBrowserCanExitInTheMiddleOfAnUpdate) {
  EXPECT_EXIT(
      {
        server_.OfferSlowly(60);
        Load(OSTREL_SHOW_PROGRESS);
        ExitProcess(WaitUntil([] { return rig::BarPercent() >= 20; }) ? 7 : 1);
      },
      testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace ostrel
