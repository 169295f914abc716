#include <atomic>
#include <random>
#include <thread>

#include "dll/fixture.h"
#include "download/closing_threads.h"
#include "rig/ftp_server.h"
#include "rig/leaks.h"
#include "util/code_page.h"
#include "util/text.h"
#include "win/internet.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;

/// How long the browser must live on after an unload: WinINet waits 30 s for an FTP server's reply,
/// and a thread that it held up then returns to where it came from.
constexpr auto kAfterlife = 40s;

class Unload : public InBrowser {
 protected:
  /// A metalink document whose first mirror is on an FTP server, and whose others are here.
  rig::HttpReply MirrorList(const rig::FtpServer& ftp, const std::string& body,
                            size_t bytes_per_second = 0) {
    std::string mirrors = "<url type='ftp'>" + util::WideToAnsi(ftp.Url("/mirrored")) + "</url>";
    for (const char* path : {"/mirror/a", "/mirror/b"}) {
      server_.Serve(path, {.body = body, .bytes_per_second = bytes_per_second});
      mirrors += "<url type='http'>" + util::WideToAnsi(server_.Url(path)) + "</url>";
    }
    return {.body = "<metalink><files><file name='mirrored'><resources>" + mirrors +
                    "</resources></file></files></metalink>",
            .headers = {{"Content-Type", "application/metalink+xml"}}};
  }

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

  // A description that the unload cuts off is not left behind.
  const std::wstring fetched = rig::NotifierHome(L"Bin\\Vexawebmail_ver2.ini.new");
  server_.Serve(UpdateServer::kDescription, {.body = "[Ostrel]\r\nReleaseVer=2.0.0.0\r\n",
                                             .fault = rig::Fault::kStall,
                                             .fault_after = 10});
  Load(OSTREL_SHOW_PROGRESS);
  ASSERT_TRUE(WaitUntil([&] { return rig::Exists(fetched); }));
  UnloadCleanly();
  EXPECT_FALSE(rig::Exists(fetched));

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

TEST_F(Unload, NothingOfItRunsOnWhileAnFtpServerHoldsUpAnUpdateThatHasEnded) {
  // Active mode: WinINet sends PORT. Under Wine an FTP mirror reads as of size 0, and is given up
  // once its transfer has begun; the other connections fetch the installer meanwhile.
  const rig::FtpServer withholds_end({.file = {.body = "MZ"}, .stalls_at = "226"});
  const rig::FtpServer withholds_greeting({.stalls_at = "220"});
  const std::string installer = rig::Program(L"installer.signer");
  for (const rig::FtpServer* ftp : {&withholds_end, &withholds_greeting}) {
    // Slow enough for the FTP transfer to begin first.
    server_.Offer(MirrorList(*ftp, installer, installer.size()));
    for (const auto moment : {500ms, 2000ms, 10'000ms}) {
      SCOPED_TRACE(moment.count());
      const size_t started = Count(rig::kNotifierStarted);
      Profile::ForgetLaunches();
      AskForUnreachableVersion(L"");
      ASSERT_TRUE(WaitUntil([&] { return Count(rig::kNotifierStarted) > started; }));
      std::this_thread::sleep_for(moment);
      EXPECT_GT(ftp->OpenConnections(), 0);
      UnloadCleanly();
    }
  }
  std::this_thread::sleep_for(kAfterlife);
}

TEST_F(Unload, EveryLoadStartsTheNotifierWhileAnFtpMirrorHoldsUpItsConnections) {
  // Longer than WinINet waits for the held replies, so that the mirror is asked again.
  constexpr auto kLoadsFor = 35s;
  constexpr auto kFewSeconds = 5s;
  constexpr int kFewThreads = 40;
  const rig::FtpServer ftp({.file = {.body = "[Ostrel]"}, .stalls_at = "226"});
  server_.Serve(UpdateServer::kDescription, MirrorList(ftp, "[Ostrel]\r\nReleaseVer=2.0.0.0"));
  Profile::InstallNotifier(L"notifier.signer");
  int loads = 0;
  int most = 0;
  for (const DWORD start = GetTickCount(); win::Milliseconds(GetTickCount() - start) < kLoadsFor;
       ++loads) {
    SCOPED_TRACE(loads);
    const size_t started = Count(rig::kNotifierStarted);
    Profile::ForgetLaunches();
    // Only the library is too old, so each update fetches the description and starts the
    // notifier, and a new update can begin as soon as it has.
    EXPORT(browser_, LoadVexaNotifyExeEx2)(L"mail", L"5.2", L"9", L"2", L"", OSTREL_SHOW_NOTHING);
    ASSERT_TRUE(WaitUntil([&] { return Count(rig::kNotifierStarted) > started; }, kFewSeconds));
    ASSERT_TRUE(UpdateEnds());
    EndLastNotifier();
    most = std::max(most, rig::CountThreads());
  }
  EXPECT_GT(loads, 6);
  // The FTP mirror is asked until it holds up as many connections as it may, and then passed over.
  EXPECT_GT(ftp.Commands("RETR").size(), 1U);
  EXPECT_LT(ftp.Commands("RETR").size(), static_cast<size_t>(loads));
  EXPECT_LE(most, kFewThreads);

  // Another FTP server is untouched by what that one holds.
  const rig::FtpServer honest({.file = {.body = rig::Program(L"installer.signer")}});
  server_.Serve(
      UpdateServer::kDescription,
      {.body = util::FormatNarrow("[Ostrel]\r\nReleaseVer=2.0.0.0\r\nReleaseSetup=%ls\r\n",
                                  honest.Url("/setup.exe").c_str())});
  DeleteFileW(Profile::NotifierPath().c_str());
  Profile::ForgetLaunches();
  EXPECT_GT(ftp.OpenConnections(), 0);
  EXPORT(browser_, LoadVexaNotifyExeEx2)(L"mail", L"5.2", L"9", L"2", L"", OSTREL_SHOW_NOTHING);
  EXPECT_TRUE(WaitUntil([] { return Count(rig::kInstallerStarted) == 1; }));
  EXPECT_TRUE(WaitUntil([] { return rig::Exists(Profile::NotifierPath()); }));
  ASSERT_TRUE(UpdateEnds());
  EXPECT_LE(rig::CountThreads(), kFewThreads);
  UnloadCleanly();
  std::this_thread::sleep_for(kAfterlife);
}

TEST_F(Unload, ReloadsKeepWhatAServerHoldsUpBounded) {
  constexpr int kReloads = 12;
  // Each connection that the server holds is a thread of the server's and one of WinINet's.
  constexpr int kThreadsEach = 2;
  constexpr int kFewMore = 10;
  constexpr int kHeld = static_cast<int>(download::kMostHeldPerServer);
  server_.Serve(UpdateServer::kDescription, {.fault = rig::Fault::kSilence});
  const int threads = rig::CountThreads();
  for (int reload = 0; reload < kReloads; ++reload) {
    SCOPED_TRACE(reload);
    const size_t asked = server_.Requests().size();
    AskForUnreachableVersion(L"");
    // Once the server holds up as many as it may, it is asked no more, whatever loaded since.
    const bool answered = WaitUntil([&] { return server_.Requests().size() > asked; },
                                    reload < kHeld ? rig::kPatience : 1s);
    EXPECT_EQ(answered, reload < kHeld);
    UnloadCleanly();
  }
  EXPECT_EQ(server_.OpenConnections(), kHeld);
  EXPECT_LE(rig::CountThreads(), threads + kHeld * kThreadsEach + kFewMore);
}

TEST_F(Unload, WaitsForACallbackInFlightWhenNoUpdateIsLeft) {
  constexpr DWORD kHoldMilliseconds = 300;
  browser_.Unload();
  rig::Browser seamed(server_.DescriptionUrl(), SeamedLibrary());
  const win::Event entered;
  const auto hold = seamed.Find<bool(WORD, DWORD, HANDLE)>("HoldStatusCallback");
  ASSERT_TRUE(hold(server_.Port(), kHoldMilliseconds, entered.Get()));
  ASSERT_TRUE(entered.Wait(rig::kPatience));
  seamed.Unload();
  // A thread that was still inside would fault on its way out, in the reserved addresses.
  Sleep(2 * kHoldMilliseconds);
}

TEST_F(Unload, TheCallbackThatWinInetHoldsReturnsWhenCalledAfterIt) {
  browser_.Unload();
  rig::Browser seamed(server_.DescriptionUrl(), SeamedLibrary());
  const auto given = seamed.Find<INTERNET_STATUS_CALLBACK()>("GivenStatusCallback");
  EXPORT(seamed, LoadVexaNotifyExe)(L"9", L"", OSTREL_SHOW_PROGRESS);
  ASSERT_TRUE(WaitUntil([&] { return given() != nullptr; }));
  const INTERNET_STATUS_CALLBACK callback = given();
  seamed.Unload();
  // As a thread of WinINet's would, had it read the address just before the unload.
  INTERNET_ASYNC_RESULT result{.dwResult = 1, .dwError = ERROR_SUCCESS};
  for (const DWORD_PTR context : {DWORD_PTR{1}, DWORD_PTR{0}}) {
    std::thread([&] {
      callback(nullptr, context, INTERNET_STATUS_REQUEST_COMPLETE, &result, sizeof(result));
    }).join();
  }
}

TEST_F(Unload, NoHandleMadeWhileAnFtpConnectionClosesCallsIntoIt) {
  browser_.Unload();
  const rig::FtpServer ftp({.file = {.body = "[Ostrel]"}});
  server_.Serve(UpdateServer::kDescription, MirrorList(ftp, "[Ostrel]\r\nReleaseVer=2.0.0.0"));
  Profile::InstallNotifier(L"notifier.signer");
  rig::Browser seamed(server_.DescriptionUrl(), SeamedLibrary());
  std::atomic<int> calls_in = -1;
  seamed.Find<void(std::atomic<int>*)>("ArmCloseGap")(&calls_in);
  // The FTP mirror is given up at its first response: under Wine its file has no size.
  EXPORT(seamed, LoadVexaNotifyExeEx2)(L"mail", L"5.2", L"9", L"2", L"", OSTREL_SHOW_NOTHING);
  ASSERT_TRUE(WaitUntil([] { return Count(rig::kNotifierStarted) > 0; }));
  ASSERT_TRUE(WaitUntil([&] { return calls_in != -1; }));
  EXPECT_EQ(calls_in, 0);
  seamed.Unload();
}

TEST_F(Unload, ThatEndsAThreadInASignatureCheckStillLetsTheNextUpdateReplaceTheNotifier) {
  server_.Offer();
  browser_.Unload();
  // The checks of the notifier that the update makes: once the installer has run, and at its start.
  for (const int check : {1, 2}) {
    SCOPED_TRACE(check);
    Profile::ForgetLaunches();
    Profile::InstallNotifier(L"old_notifier.signer");
    rig::WriteBytes(rig::NotifierHome(rig::kInstallerDoesNothing), "");
    {
      rig::Browser seamed(server_.DescriptionUrl(), SeamedLibrary());
      const win::Event entered;
      const win::Event never;
      seamed.Find<void(const wchar_t*, int, HANDLE, HANDLE)>("HoldSignatureCheck")(
          L"LumoraNotify.exe", check, entered.Get(), never.Get());
      EXPORT(seamed, LoadVexaNotifyExe)(L"2.0.0.0", L"", OSTREL_SHOW_NOTHING);
      ASSERT_TRUE(entered.Wait(rig::kPatience));
      // The thread in the check does not return, and so is ended.
      seamed.Unload();
    }
    DeleteFileW(rig::NotifierHome(rig::kInstallerDoesNothing).c_str());
    browser_.Load();
    Profile::ForgetLaunches();
    const size_t started = Count(rig::kNotifierStarted);
    EXPORT(browser_, LoadVexaNotifyExe)(L"2.0.0.0", L"", OSTREL_SHOW_NOTHING);
    ASSERT_TRUE(WaitUntil([&] { return Count(rig::kNotifierStarted) > started; }));
    EndLastNotifier();
    ASSERT_TRUE(rig::ReadBytes(Profile::NotifierPath()) == rig::Program(L"notifier.signer"));
    browser_.Unload();
  }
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
