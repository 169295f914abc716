#include <latch>
#include <thread>

#include "dll/fixture.h"
#include "rig/metalink_shapes.h"
#include "rig/swap.h"
#include "util/code_page.h"
#include "util/file.h"
#include "util/text.h"

namespace ostrel {
namespace {

class Update : public InBrowser {
 protected:
  static std::string InstalledNotifier() { return rig::ReadBytes(Profile::NotifierPath()); }
  static bool DownloadsAreGone() {
    WIN32_FIND_DATAW found;
    const std::wstring pattern = rig::NotifierHome(L"Bin\\DownTemp\\Setup*");
    return !win::AdoptHandle<win::UniqueFind>(FindFirstFileW(pattern.c_str(), &found));
  }

  /// Where the last update left its description, and where the next one fetches it to.
  static std::wstring LastDescription() { return rig::NotifierHome(L"Bin\\Vexawebmail_ver2.ini"); }
  static std::wstring FetchedDescription() { return LastDescription() + L".new"; }

  /// Notifier 1.0.0.0, and a description left by an earlier update that makes a newer one due.
  static void MakeOptionalUpdateDue() {
    Profile::InstallNotifier(L"old_notifier.signer");
    rig::WriteBytes(LastDescription(),
                    "[Ostrel]\r\nReleaseVer=2.0.0.0\r\n[mail]\r\nRelease=100\r\n");
  }

  // How a description may come.
  static rig::HttpReply WithLength(const std::string& text) { return {.body = text}; }
  static rig::HttpReply WithoutLength(const std::string& text) {
    return {.body = text, .headers = {{"Content-Length", ""}}};
  }
  static rig::HttpReply InChunks(const std::string& text) { return rig::ChunkedReply(text); }
  static rig::HttpReply Compressed(const std::string& text) { return rig::GzipReply(text); }
};

TEST_F(Update, InstallsAMissingNotifierAndStartsIt) {
  rig::SignIn(rig::Account{});
  server_.Offer({.body = rig::Program(L"installer.signer"), .bytes_per_second = 1'000'000});
  const win::Event load_returned;
  server_.Observe(
      [&](const rig::HttpRequest&) { EXPECT_TRUE(load_returned.Wait(rig::kPatience)); });
  const std::wstring long_argument(600, L'a');
  Load(OSTREL_SHOW_NOTHING, long_argument.c_str());
  load_returned.Set();

  EXPECT_EQ(Profile::AwaitNotifier(), (Arguments{long_argument, L"-From:Lumora",
                                                 L"-VexaUID:1:alice:Alice A", L"-UIDType:Vexa"}));
  ASSERT_TRUE(UpdateEnds());
  EXPECT_FALSE(server_.Requests(UpdateServer::kDescription).at(0).query.empty());
  EXPECT_GE(server_.Requests(UpdateServer::kReleaseSetup).size(), 3U);
  const std::wstring command = rig::ReadJournal(rig::kInstallerStarted).at(0).detail;
  EXPECT_TRUE(command.starts_with(L"\"" + rig::NotifierHome(L"Bin\\DownTemp\\SetupLumoraNotify_")));
  EXPECT_TRUE(command.ends_with(L".exe\" /S"));
  EXPECT_FALSE(rig::Exists(rig::NotifierHome(L"Bin\\DownTemp")));

  // Release 2.0.0.0 is too old for this caller, so the next update takes the beta.
  ASSERT_TRUE(WaitUntil([&] {
    EXPORT(browser_, LoadVexaNotifyExe)(L"3", L"", OSTREL_SHOW_NOTHING);
    return !server_.Requests(UpdateServer::kBetaSetup).empty();
  }));
  server_.Observe(nullptr);
}

TEST_F(Update, TakesTheBetaWhenItsRangeIsDrawn) {
  server_.Offer({.body = rig::Program(L"installer.signer")}, "[mail]\r\nv0=5.0-5.9\r\nn0=100\r\n");
  Load(OSTREL_SHOW_NOTHING);
  Profile::AwaitNotifier();
  EXPECT_FALSE(server_.Requests(UpdateServer::kBetaSetup).empty());
  EXPECT_TRUE(server_.Requests(UpdateServer::kReleaseSetup).empty());
}

TEST_F(Update, FetchesNoInstallerWhenOnlyTheLibraryIsTooOld) {
  Profile::InstallNotifier(L"notifier.signer");
  server_.Offer();
  EXPORT(browser_, LoadVexaNotifyExeEx2)(L"mail", L"5.2", L"9", L"2", L"-x", OSTREL_SHOW_NOTHING);
  EXPECT_EQ(Profile::AwaitNotifier()[0], L"-x");
  EXPECT_TRUE(UpdateEnds());
  EXPECT_EQ(server_.Requests().size(), 1U);
}

TEST_F(Update, EveryLoadStartsTheNotifierWhileTheFirstMirrorOfItsDescriptionNeverAnswers) {
  constexpr int kLoads = 3;
  // The mirror's share of the description's 30 s.
  constexpr std::chrono::seconds kShare{5};
  constexpr std::chrono::seconds kFewSeconds{4};
  server_.Serve(UpdateServer::kReleaseSetup, {.body = rig::Program(L"installer.signer")});
  // Of its own: what a server holds up counts against all its addresses.
  rig::HttpServer silent;
  silent.Serve("/silent", {.fault = rig::Fault::kSilence});
  server_.Serve("/mirror", {.body = util::FormatNarrow(
                                "[Ostrel]\r\nReleaseVer=2.0.0.0\r\nReleaseSetup=%ls\r\n",
                                server_.Url(UpdateServer::kReleaseSetup).c_str())});
  std::string mirrors;
  for (const std::wstring& url : {silent.Url("/silent"), server_.Url("/mirror")}) {
    mirrors += "<url type='http'>" + util::WideToAnsi(url) + "</url>";
  }
  server_.Serve(UpdateServer::kDescription,
                {.body = "<metalink><files><file name='ini'><resources>" + mirrors +
                         "</resources></file></files></metalink>",
                 .headers = {{"Content-Type", "application/metalink+xml"}}});
  Profile::InstallNotifier(L"notifier.signer");
  for (int load = 0; load < kLoads; ++load) {
    SCOPED_TRACE(load);
    const size_t started = Count(rig::kNotifierStarted);
    Profile::ForgetLaunches();
    // Only the library is too old, so the update starts the notifier once it has the description.
    EXPORT(browser_, LoadVexaNotifyExeEx2)(L"mail", L"5.2", L"9", L"2", L"", OSTREL_SHOW_NOTHING);
    ASSERT_TRUE(
        WaitUntil([&] { return Count(rig::kNotifierStarted) > started; }, kShare + kFewSeconds));
    ASSERT_TRUE(UpdateEnds());
    EndLastNotifier();
  }
  EXPECT_EQ(silent.Requests("/silent").size(), static_cast<size_t>(kLoads));

  DeleteFileW(Profile::NotifierPath().c_str());
  Profile::ForgetLaunches();
  Load(OSTREL_SHOW_NOTHING);
  EXPECT_TRUE(WaitUntil([] { return Count(rig::kInstallerStarted) == 1; }));
  EXPECT_TRUE(WaitUntil([] { return rig::Exists(Profile::NotifierPath()); }));
}

TEST_F(Update, ALoadRightAfterAnUpdateStartsTheNextOne) {
  server_.Offer();
  Load(OSTREL_SHOW_NOTHING, L"-first");
  EXPECT_EQ(Profile::AwaitNotifier()[0], L"-first");
  // The finished update's thread may still be tearing its windows down.
  ASSERT_TRUE(UpdateEnds());
  EXPORT(browser_, LoadVexaNotifyExe)(L"3", L"", OSTREL_SHOW_NOTHING);
  EXPECT_TRUE(WaitUntil([&] { return !server_.Requests(UpdateServer::kBetaSetup).empty(); }));
  EXPECT_EQ(server_.Requests(UpdateServer::kDescription).size(), 2U);
}

TEST_F(Update, ManyThreadsAtOnceStartOneUpdate) {
  server_.Offer();
  rig::WriteBytes(rig::NotifierHome(rig::kInstallerWaits), "");
  {
    constexpr int kCallers = 8;
    std::latch ready(kCallers);
    std::vector<std::jthread> callers(kCallers);
    for (std::jthread& caller : callers) {
      caller = std::jthread([&] {
        ready.arrive_and_wait();
        Load(OSTREL_SHOW_NOTHING);
      });
    }
  }
  DeleteFileW(rig::NotifierHome(rig::kInstallerWaits).c_str());
  Profile::AwaitNotifier();
  ASSERT_TRUE(UpdateEnds());
  EXPECT_EQ(server_.Requests(UpdateServer::kDescription).size(), 1U);
  EXPECT_EQ(Count(rig::kInstallerStarted), 1U);
}

TEST_F(Update, ABadInstallerNeverRunsAndTheOldNotifierStays) {
  Profile::InstallNotifier(L"old_notifier.signer");
  const std::pair<const char*, rig::HttpReply> cases[] = {
      {"unsigned", {.body = rig::Program(L"installer")}},
      {"altered", {.body = rig::Program(L"installer.altered")}},
      {"another name", {.body = rig::Program(L"installer.stranger")}},
      {"self-signed", {.body = rig::Program(L"installer.self_signed")}},
      {"missing", {.status = 404}},
      {"cut short",
       {.body = rig::Program(L"installer.signer"),
        .ranges = false,
        .fault = rig::Fault::kClose,
        .fault_after = 100'000}},
  };
  for (const auto& [name, installer] : cases) {
    SCOPED_TRACE(name);
    Reload();
    server_.Offer(installer);
    Load(OSTREL_SHOW_PROGRESS);
    ASSERT_TRUE(WaitUntil(rig::ShowsFailure));
    EXPECT_TRUE(rig::ReadJournal().empty());
    EXPECT_TRUE(DownloadsAreGone());
    EXPECT_TRUE(InstalledNotifier() == rig::Program(L"old_notifier.signer"));
  }
}

TEST_F(Update, RunsOnlyTheCheckedInstallerWhileItsFolderIsSwapped) {
  using namespace std::chrono_literals;
  constexpr size_t kRounds = 10;
  const std::wstring downloads = rig::NotifierHome(L"Bin\\DownTemp");
  const auto ran_downloaded_notifier = [&] {
    return std::ranges::any_of(rig::ReadJournal(rig::kNotifierStarted), [&](const auto& entry) {
      return entry.detail.find(downloads) != std::wstring::npos;
    });
  };
  server_.Offer();
  size_t swaps = 0;
  for (size_t round = 0; round < kRounds; ++round) {
    Reload();
    // A new folder for each round, away from the programs of the last.
    const std::wstring folder = rig::NotifierHome(L"Bin");
    MoveFileW(folder.c_str(), (folder + L"-" + std::to_wstring(round)).c_str());
    const size_t installed = Count(rig::kInstallerStarted);
    // The stand-in notifier, unsigned, tells when it runs, and from where.
    const rig::FolderSwap swap(downloads + L"\\SetupLumoraNotify_*.exe",
                               rig::Program(L"installer.signer").size(), rig::Program(L"notifier"));
    Load(OSTREL_SHOW_PROGRESS);
    swaps += swap.Done(3s);
    ASSERT_TRUE(WaitUntil([&] {
      return ran_downloaded_notifier() || rig::ShowsFailure() ||
             (Count(rig::kInstallerStarted) > installed && !rig::UpdateWindow());
    }));
  }
  // A swap that comes before the check only has the planted program refused.
  EXPECT_GT(swaps, 0U);
  EXPECT_FALSE(ran_downloaded_notifier());
  EXPECT_GT(Count(rig::kInstallerStarted), 0U);
}

TEST_F(Update, AnInstallerThatLeavesNoTrustedNotifierHasFailed) {
  server_.Offer();
  rig::WriteBytes(rig::NotifierHome(rig::kInstallerDoesNothing), "");
  Load(OSTREL_SHOW_PROGRESS);
  ASSERT_TRUE(WaitUntil(rig::ShowsFailure));
  EXPECT_EQ(Count(rig::kInstallerStarted), 1U);
}

TEST_F(Update, ASilentFailureFallsBackToANotifierThatIsRecentEnough) {
  MakeOptionalUpdateDue();
  server_.Offer({.body = rig::Program(L"installer.stranger")});
  EXPORT(browser_, LoadVexaNotifyExeEx2)(L"mail", L"5.2", L"1", L"1", L"-old", OSTREL_SHOW_NOTHING);
  EXPECT_EQ(Profile::AwaitNotifier()[0], L"-old");
  EXPECT_FALSE(server_.Requests(UpdateServer::kReleaseSetup).empty());
  EXPECT_EQ(Count(rig::kInstallerStarted), 0U);
  EXPECT_FALSE(IsWindowVisible(rig::ProgressWindow()));
}

TEST_F(Update, ALoadWhileTheFallbackStartsTheNotifierStartsNoSecondOne) {
  rig::SignIn(rig::Account{});
  MakeOptionalUpdateDue();
  server_.Offer({.body = rig::Program(L"installer.stranger")});
  browser_.Unload();
  const rig::Browser seamed(server_.DescriptionUrl(), SeamedLibrary());
  const win::Event entered;
  const win::Event release;
  seamed.Find<void(const wchar_t*, int, HANDLE, HANDLE)>("HoldSignatureCheck")(
      L"LumoraNotify.exe", 1, entered.Get(), release.Get());
  EXPORT(seamed, LoadVexaNotifyExeEx2)
  (L"mail", L"5.2", L"1", L"1", L"-update", OSTREL_SHOW_NOTHING);
  // The installer is refused, and the update is checking the notifier that it falls back on.
  ASSERT_TRUE(entered.Wait(rig::kPatience));
  // Only the library is too old for this caller, and the notifier is recent enough.
  EXPORT(seamed, LoadVexaNotifyExeEx2)(L"mail", L"5.2", L"9", L"1", L"-load", OSTREL_SHOW_NOTHING);
  release.Set();
  EXPECT_EQ(Profile::AwaitNotifier()[0], L"-update");
  EXPECT_EQ(Count(rig::kNotifierStarted), 1U);
}

TEST_F(Update, WithoutADescriptionItFailsAndIsNotTriedAgain) {
  Load(OSTREL_SHOW_PROGRESS);
  ASSERT_TRUE(WaitUntil(rig::ShowsFailure));
  const HWND failed = rig::UpdateWindow();
  server_.Offer();
  Load(OSTREL_SHOW_PROGRESS, L"-ignored");
  EXPECT_EQ(rig::UpdateWindow(), failed);

  Reload();
  Load(OSTREL_SHOW_PROGRESS, L"-reloaded");
  EXPECT_EQ(Profile::AwaitNotifier()[0], L"-reloaded");
  EXPECT_EQ(server_.Requests(UpdateServer::kDescription).size(), 2U);
}

TEST_F(Update, AnUpdateThatStoppedShortStillLetsANotifierRecentEnoughStart) {
  Load(OSTREL_SHOW_PROGRESS);
  ASSERT_TRUE(WaitUntil(rig::ShowsFailure));
  const HWND stopped = rig::UpdateWindow();
  // Only the library is too old for this caller, so each Load asks for an update.
  const auto load = [&](const wchar_t* arguments) {
    EXPORT(browser_, LoadVexaNotifyExeEx2)
    (L"mail", L"5.2", L"9", L"2", arguments, OSTREL_SHOW_NOTHING);
  };
  Profile::InstallNotifier(L"old_notifier.signer");
  load(L"-too-old");
  Profile::InstallNotifier(L"notifier.signer");
  load(L"-recent");
  EXPECT_EQ(Profile::AwaitNotifier()[0], L"-recent");
  EXPECT_EQ(Count(rig::kNotifierStarted), 1U);
  EXPECT_EQ(rig::UpdateWindow(), stopped);
  EXPECT_EQ(server_.Requests(UpdateServer::kDescription).size(), 1U);
}

TEST_F(Update, EveryWholeDescriptionReplacesTheLastOne) {
  const std::string last = "[Ostrel]\r\nReleaseVer=1.0\r\n";
  const std::string setup = util::WideToAnsi(server_.Url(UpdateServer::kReleaseSetup));
  const std::string withdrawn = "[mail]\r\nRelease=0\r\n";
  const struct {
    const char* name;
    std::string text;
    rig::HttpReply (*send)(const std::string& text);
  } cases[] = {
      {"not a description", "\x01\xFF<html>]=[", WithLength},
      {"no offers left", withdrawn, WithLength},
      {"no last line break, with its length", "[mail]\r\nRelease=0", WithLength},
      {"of unannounced length", withdrawn, WithoutLength},
      {"in chunks", withdrawn, InChunks},
      {"compressed", withdrawn, Compressed},
      {"no installer", "[Ostrel]\nReleaseVer=1\nReleaseSetup=http://x/", WithLength},
      {"an address cut to fit",
       "[Ostrel]\nReleaseVer=2.1\nReleaseSetup=" + setup + "?" + std::string(260, 'a'), WithLength},
  };
  for (const auto& [name, text, send] : cases) {
    SCOPED_TRACE(name);
    rig::WriteBytes(LastDescription(), last);
    Reload();
    server_.Serve(UpdateServer::kDescription, send(text));
    Load(OSTREL_SHOW_PROGRESS);
    EXPECT_TRUE(BarReaches(10));
    EXPECT_EQ(rig::ReadBytes(LastDescription()), text);
    EXPECT_FALSE(rig::Exists(FetchedDescription()));
  }
  Reload();
  EXPECT_EQ(server_.Requests().size(), std::size(cases));
}

TEST_F(Update, AWholeDescriptionWithoutALastLineBreakUpdatesHoweverItIsServed) {
  server_.Offer();
  // The address is the last line, and its query is the last of that.
  const std::string text = "[Ostrel]\r\nReleaseVer=2.0.0.0\r\nReleaseSetup=" +
                           util::WideToAnsi(server_.Url(UpdateServer::kReleaseSetup)) + "?whole";
  const std::pair<const char*, rig::HttpReply (*)(const std::string&)> cases[] = {
      {"with its length", WithLength},
      {"without a length", WithoutLength},
      {"in chunks", InChunks},
      {"compressed", Compressed},
  };
  for (const auto& [name, send] : cases) {
    SCOPED_TRACE(name);
    Reload();
    Profile::ForgetLaunches();
    // Away from the notifier that the last case installed, which still runs.
    const size_t installed = Count(rig::kInstallerStarted);
    const std::wstring folder = rig::NotifierHome(L"Bin");
    MoveFileW(folder.c_str(), (folder + L"-" + std::to_wstring(installed)).c_str());
    const size_t started = Count(rig::kNotifierStarted);
    server_.Serve(UpdateServer::kDescription, send(text));
    Load(OSTREL_SHOW_NOTHING);
    EXPECT_TRUE(WaitUntil([&] { return Count(rig::kNotifierStarted) > started; }));
    EXPECT_EQ(Count(rig::kInstallerStarted), installed + 1);
    EXPECT_EQ(rig::ReadBytes(LastDescription()), text);
    EXPECT_FALSE(rig::Exists(FetchedDescription()));
  }
  for (const rig::HttpRequest& request : server_.Requests(UpdateServer::kReleaseSetup)) {
    EXPECT_EQ(request.query, "whole");
  }
}

TEST_F(Update, ADescriptionThatItsTransferShowsCutIsAFailedDownload) {
  const std::string last = "[Ostrel]\r\nReleaseVer=1.0\r\n";
  const std::string offer = "[mail]\r\nRelease=100\r\n[Ostrel]\r\nReleaseVer=2.1\r\nReleaseSetup=" +
                            util::WideToAnsi(server_.Url(UpdateServer::kReleaseSetup)) + "\r\n";
  const size_t in_address = offer.find("/release") + 5;
  const auto cut = [&](rig::HttpReply reply, rig::Fault fault, size_t at) {
    reply.ranges = false;
    reply.fault = fault;
    reply.fault_after = at;
    return reply;
  };
  rig::HttpReply damaged = rig::GzipReply(offer);
  damaged.body[damaged.body.size() / 2] ^= 0x11;
  const std::pair<const char*, rig::HttpReply> cases[] = {
      {"short of its length", cut({.body = offer}, rig::Fault::kClose, in_address)},
      {"short of its length, reset", cut({.body = offer}, rig::Fault::kReset, in_address)},
      {"short of its length, in an encoding that is read as it comes",
       cut({.body = offer, .headers = {{"Content-Encoding", "x-custom"}}}, rig::Fault::kClose,
           in_address)},
      // A reset that comes with the last bytes can look like the end of the data; one that comes
      // while more is awaited fails the read.
      {"without a length, reset while it is read",
       cut(WithoutLength(offer.substr(0, in_address)), rig::Fault::kLateReset, SIZE_MAX)},
      {"in chunks, reset while it is read",
       cut(rig::ChunkedReply(offer.substr(0, in_address), false), rig::Fault::kLateReset,
           SIZE_MAX)},
      {"compressed, and damaged", damaged},
  };
  for (const auto& [name, reply] : cases) {
    SCOPED_TRACE(name);
    rig::WriteBytes(LastDescription(), last);
    Reload();
    server_.Serve(UpdateServer::kDescription, reply);
    Load(OSTREL_SHOW_PROGRESS);
    EXPECT_TRUE(WaitUntil(rig::ShowsFailure));
    EXPECT_EQ(rig::ReadBytes(LastDescription()), last);
    EXPECT_FALSE(rig::Exists(FetchedDescription()));
  }
  Reload();
  EXPECT_EQ(server_.Requests().size(), std::size(cases)) << "no address of a cut one is fetched";
}

TEST_F(Update, AMetalinkDocumentShortOfItsLengthFailsAndNoneOfItsMirrorsIsAsked) {
  constexpr char kMirror[] = "/mirror/setup.exe";
  server_.Serve(kMirror, {.body = rig::Program(L"installer.signer")});
  const std::string document = "<metalink><files><file><resources><url type='http'>" +
                               util::WideToAnsi(server_.Url(kMirror)) +
                               "</url></resources></file></files></metalink>";
  // What comes still reads as a document: only its length tells that it was cut.
  rig::HttpReply reply{.body = document + std::string(100, '\n'),
                       .headers = {{"Content-Type", "application/metalink+xml"}},
                       .ranges = false,
                       .fault = rig::Fault::kClose,
                       .fault_after = document.size()};
  server_.Offer(reply);
  Load(OSTREL_SHOW_PROGRESS);
  ASSERT_TRUE(WaitUntil(rig::ShowsFailure));
  EXPECT_FALSE(server_.Requests(UpdateServer::kReleaseSetup).empty());
  EXPECT_TRUE(server_.Requests(kMirror).empty());
  EXPECT_EQ(Count(rig::kInstallerStarted), 0U);

  Reload();
  reply.fault = rig::Fault::kNone;
  server_.Offer(reply);
  Load(OSTREL_SHOW_NOTHING);
  Profile::AwaitNotifier();
  EXPECT_FALSE(server_.Requests(kMirror).empty());
}

TEST(UpdateThroughMetalink, HostileShapesEndAsTheyShouldAndValidOnesUpdate) {
  constexpr char kMirror[] = "/mirror/setup.exe";
  for (size_t index = 0;; ++index) {
    UpdateServer server;
    const std::vector<rig::MetalinkShape> shapes =
        rig::HostileMetalinks(util::WideToAnsi(server.Url(kMirror)));
    if (index == shapes.size()) break;
    const rig::MetalinkShape& shape = shapes[index];
    SCOPED_TRACE(shape.name);
    server.Serve(kMirror, {.body = rig::Program(L"installer.signer")});
    server.Offer(
        {.body = shape.document, .headers = {{"Content-Type", "application/metalink+xml"}}});
    const Profile profile;
    const rig::Browser browser(server.DescriptionUrl());
    EXPORT(browser, LoadVexaNotifyExeEx2)
    (L"mail", L"5.2", L"1", L"2.0.0.0", L"", OSTREL_SHOW_PROGRESS);
    ASSERT_TRUE(WaitUntil([] { return !rig::UpdateWindow() || rig::ShowsFailure(); }));
    EXPECT_EQ(rig::ShowsFailure(), !shape.read);
    EXPECT_EQ(server.Requests(kMirror).empty(), !shape.read);
    if (shape.read) Profile::AwaitNotifier();
  }
}

TEST_F(Update, OffersThatTheServerWithdrawsAreNoLongerTaken) {
  Profile::InstallNotifier(L"old_notifier.signer");
  rig::WriteBytes(LastDescription(),
                  "[Ostrel]\r\nReleaseVer=2.0.0.0\r\n[mail]\r\nRelease=100\r\n[news]\r\n"
                  "Release=100\r\n");
  const std::string withdrawn = "[mail]\r\nRelease=0\r\n";
  server_.Serve(UpdateServer::kDescription, {.body = withdrawn});
  const auto load = [&](const wchar_t* extension_id) {
    EXPORT(browser_, LoadVexaNotifyExeEx2)
    (extension_id, L"5.2", L"1", L"1", L"-old", OSTREL_SHOW_NOTHING);
  };
  load(L"mail");
  ASSERT_TRUE(WaitUntil([&] { return rig::ReadBytes(LastDescription()) == withdrawn; }));
  // Another extension, which has not drawn today.
  Reload();
  load(L"news");
  EXPECT_EQ(Profile::AwaitNotifier()[0], L"-old");
  EXPECT_EQ(server_.Requests().size(), 1U);
}

TEST_F(Update, ReadsADescriptionInUtf16BigEndian) {
  server_.Offer();
  const std::wstring text = L"[Ostrel]\r\nReleaseVer=2.0.0.0\r\nReleaseSetup=" +
                            server_.Url(UpdateServer::kReleaseSetup) + L"\r\n";
  std::string bytes = "\xFE\xFF";
  for (const wchar_t letter : text) {
    bytes += {static_cast<char>(letter >> 8), static_cast<char>(letter)};
  }
  server_.Serve(UpdateServer::kDescription, {.body = bytes});
  Load(OSTREL_SHOW_NOTHING);
  Profile::AwaitNotifier();
  EXPECT_EQ(rig::ReadBytes(LastDescription()), bytes);
}

TEST_F(Update, ReplacesALastDescriptionThatIsReadOnlyAndBeingRead) {
  rig::WriteBytes(LastDescription(), "[Ostrel]\r\nReleaseVer=1.0\r\n");
  SetFileAttributesW(LastDescription().c_str(), FILE_ATTRIBUTE_READONLY);
  // As the exports read it.
  win::UniqueHandle reader =
      util::OpenFileHandle(LastDescription(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
  ASSERT_TRUE(reader);
  server_.Offer();
  Load(OSTREL_SHOW_NOTHING);
  Profile::AwaitNotifier();
  EXPECT_TRUE(rig::ReadBytes(LastDescription()).starts_with("[Ostrel]\r\nReleaseVer=2.0.0.0\r\n"));
  EXPECT_FALSE(rig::Exists(FetchedDescription()));
  reader.Reset();
  EXPECT_FALSE(rig::Exists(LastDescription() + L".tmp"));
}

TEST_F(Update, ADescriptionAboveOneMebibyteIsAFailedDownload) {
  const std::string last = "[Ostrel]\r\nReleaseVer=1.0\r\n";
  rig::WriteBytes(LastDescription(), last);
  std::string large = "[Ostrel]\r\nReleaseVer=2.1\r\n";
  large.resize(1024 * 1024 + 1, ';');
  server_.Serve(UpdateServer::kDescription, {.body = large});
  Load(OSTREL_SHOW_PROGRESS);
  EXPECT_TRUE(WaitUntil(rig::ShowsFailure));
  EXPECT_EQ(rig::ReadBytes(LastDescription()), last);
}

TEST_F(Update, AnAddressThatTheEngineRefusesIsAFailedDownload) {
  // Asked to crack the second, the system would fault.
  for (const char* setup : {"C:\\x", "file:?"}) {
    SCOPED_TRACE(setup);
    Reload();
    server_.Serve(UpdateServer::kDescription,
                  {.body = std::string("[Ostrel]\nReleaseVer=2.1\nReleaseSetup=") + setup});
    Load(OSTREL_SHOW_PROGRESS);
    EXPECT_TRUE(WaitUntil(rig::ShowsFailure));
  }
  browser_.Unload();

  const rig::Browser misconfigured(L"no address");
  EXPORT(misconfigured, LoadVexaNotifyExe)(L"2", L"", OSTREL_SHOW_PROGRESS);
  EXPECT_TRUE(WaitUntil(rig::ShowsFailure));
}

}  // namespace
}  // namespace ostrel
