#include <algorithm>
#include <list>

#include "download/status_callback.h"
#include "download_fixture.h"
#include "rig/ftp_server.h"
#include "rig/leaks.h"
#include "util/code_page.h"

namespace {

using namespace ostrel;

/// Wine always answers 0, so that no FTP download would have a size, or ranges.
std::atomic<DWORD> ftp_file_size = 0;

DWORD WINAPI GetToldFileSize(HINTERNET /*file*/, DWORD* high) {
  *high = 0;
  return ftp_file_size;
}

/// Looked up at every call: the runtime may call a system function before it has set up static
/// variables.
template <typename Function>
Function* Real(const wchar_t* library, const char* name) {
  return reinterpret_cast<Function*>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(library), name)));
}

/// A restart command that has been answered, and whose answer the thread that sent it receives
/// only when the test says: while it waits, it looks to the library as if the server had not yet
/// answered.
struct HeldRestart {
  /// Holds the next restart.
  void Arm() {
    thread = 0;
    waits_for_good = false;
    reached = false;
    answered.Reset();
    received.Reset();
    armed = true;
  }

  std::atomic<bool> armed = false;
  std::atomic<DWORD> thread = 0;
  win::Event answered;
  win::Event received;
  /// The thread has called `Sleep(INFINITE)`.
  std::atomic<bool> waits_for_good = false;
  /// Another thread is about to terminate it.
  std::atomic<bool> reached = false;
};
HeldRestart held_restart;

BOOL WINAPI SendFtpCommand(HINTERNET connect, BOOL expects_data, DWORD flags,
                           const wchar_t* command, DWORD_PTR context, HINTERNET* data) {
  auto* const real = Real<decltype(FtpCommandW)>(L"wininet.dll", "FtpCommandW");
  const BOOL sent = real(connect, expects_data, flags, command, context, data);
  if (std::wstring_view(command).starts_with(L"REST") && held_restart.armed.exchange(false)) {
    held_restart.thread = GetCurrentThreadId();
    held_restart.answered.Set();
    held_restart.received.Wait(win::kForever);
  }
  return sent;
}

/// A thread is opened to be terminated once it has been taken from the one that holds the restart.
HANDLE WINAPI OpenThreadOfProcess(DWORD access, BOOL inherit, DWORD id) {
  if ((access & THREAD_TERMINATE) && id != 0 && id == held_restart.thread) {
    held_restart.reached = true;
    // The answer comes just after the thread was taken, and it goes as far as it can by itself:
    // out of the library's callback, or nowhere.
    held_restart.received.Set();
    rig::WaitUntil([] {
      return held_restart.waits_for_good ||
             download::WaitForStatusCallbacks(win::Deadline(win::Milliseconds::zero()));
    });
  }
  auto* const real = Real<decltype(OpenThread)>(L"kernel32.dll", "OpenThread");
  return real(access, inherit, id);
}

void WINAPI SleepOrWaitForGood(DWORD milliseconds) {
  if (milliseconds == INFINITE && GetCurrentThreadId() == held_restart.thread) {
    held_restart.waits_for_good = true;
  }
  auto* const real = Real<decltype(Sleep)>(L"kernel32.dll", "Sleep");
  real(milliseconds);
}

/// Wine's FTP read brings whatever has come, but a read may as well wait for the whole of its
/// length, as its HTTP reads do. While this is set, every FTP read of this program does.
std::atomic<bool> reads_fill_their_length = false;

BOOL WINAPI ReadFillingTheLength(HINTERNET file, void* buffer, DWORD length, DWORD* read) {
  auto* const read_file = Real<decltype(InternetReadFile)>(L"wininet.dll", "InternetReadFile");
  *read = 0;
  DWORD count = 0;
  do {
    if (!read_file(file, static_cast<char*>(buffer) + *read, length - *read, &count)) {
      return *read != 0;
    }
    *read += count;
  } while (reads_fill_their_length && count != 0 && *read < length);
  return TRUE;
}

}  // namespace

auto* ftp_get_file_size_import asm("__imp_FtpGetFileSize") = GetToldFileSize;
auto* ftp_command_import asm("__imp_FtpCommandW") = SendFtpCommand;
auto* open_thread_import asm("__imp_OpenThread") = OpenThreadOfProcess;
auto* sleep_import asm("__imp_Sleep") = SleepOrWaitForGood;
auto* internet_read_file_import asm("__imp_InternetReadFile") = ReadFillingTheLength;

namespace ostrel::download {
namespace {

class Ftp : public Download {
 protected:
  Ftp() {
    ftp_file_size = 0;
    reads_fill_their_length = false;
  }
  void TellSize() const { ftp_file_size = payload_.size(); }

  /// A metalink document that lists the servers' files as its mirrors, in their order.
  std::wstring ServeMirrors(std::initializer_list<const rig::FtpServer*> mirrors) {
    std::string urls;
    for (const rig::FtpServer* ftp : mirrors) {
      urls += "<url type='ftp'>" + util::WideToAnsi(ftp->Url("/file")) + "</url>";
    }
    return ServeFile({.body = "<metalink><files><file name='f'><resources>" + urls +
                              "</resources></file></files></metalink>",
                      .headers = {{"Content-Type", "application/metalink+xml"}}});
  }
};

TEST_F(Ftp, VsftpdDeliversAFileOfUnknownSizeAndOneInRanges) {
  payload_ = rig::MakePayload(5'000'001);
  const rig::ServedFile file(payload_);
  EXPECT_EQ(Fetch(file.FtpUrl()), DE_SUCCEEDED);
  EXPECT_EQ(engine_.GetTotalSize(), kUnknownSize);

  TellSize();
  size_t connections = 0;
  on_event_ = [&](int event) {
    if (event == DE_RECEIVING) connections = engine_.GetConnectionCount();
    return true;
  };
  EXPECT_EQ(Fetch(file.FtpUrl(), 4), DE_SUCCEEDED);
  EXPECT_EQ(connections, 4U);
}

TEST_F(Ftp, ARangeCountsOnlyWhenTheServerAgreedToRestartThere) {
  TellSize();
  for (const bool refuses : {false, true}) {
    SCOPED_TRACE(refuses);
    const rig::FtpServer ftp({.file = {.body = payload_, .bytes_per_second = 700'000},
                              .refuses_restarts = refuses,
                              .awaited_restarts = 2});
    EXPECT_EQ(Fetch(ftp.Url("/file"), 2), DE_SUCCEEDED);
    EXPECT_EQ(ftp.Commands("REST 0").size(), 1U);
    EXPECT_EQ(ftp.Commands("REST 500000").size(), 1U);
    EXPECT_TRUE(rig::WaitUntil([&] { return ftp.OpenConnections() == 0; }));
  }
}

TEST_F(Ftp, TurnsPassiveWhenTheServerCannotReachUs) {
  TellSize();
  const rig::FtpServer ftp({.file = {.body = payload_}, .passive_only = true});
  Prepare(ftp.Url("/a%20b").insert(6, L"ann@"));
  engine_.SetRequestOptions({.default_user = L"bob", .default_password = L"secret"});
  EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
  EXPECT_EQ(ftp.Commands("PORT").size(), 1U);
  EXPECT_EQ(ftp.Commands("PASV").size(), 1U);
  for (const char* line : {"USER ann", "PASS secret", "RETR /a b"}) {
    EXPECT_EQ(ftp.Commands(line).size(), 2U) << line;
  }
}

TEST_F(Ftp, AMirrorIsAskedForItsOwnPathWithoutTheFragment) {
  const rig::FtpServer ftp({.file = {.body = payload_}});
  Prepare(server_.Url("/elsewhere"));
  ASSERT_EQ(engine_.AddMirrors(std::vector<std::wstring>{L"nonsense", ftp.Url("/mirrored#f?q")}),
            1U);
  EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
  EXPECT_EQ(ftp.Commands("RETR"), std::vector<std::string>{"RETR /mirrored"});
}

TEST_F(Ftp, FailsWhenATransferOfUnknownSizeIsBrokenOff) {
  for (const Fault fault : {Fault::kClose, Fault::kReset}) {
    // Passive, because Wine crashes on a data connection that is reset before it has accepted it.
    const rig::FtpServer ftp({.file = {.body = payload_,
                                       .bytes_per_second = 200'000,
                                       .fault = fault,
                                       .fault_after = 100'000},
                              .passive_only = true});
    EXPECT_EQ(Fetch(ftp.Url("/file")), DE_FAILED);
  }
}

TEST_F(Ftp, APathCannotCarryACommand) {
  const rig::FtpServer ftp({.file = {.body = payload_}});
  EXPECT_EQ(Fetch(ftp.Url("/file%0D%0ADELE%20file")), DE_FAILED);
  EXPECT_TRUE(ftp.Commands("DELE").empty());
}

TEST_F(Ftp, AServerThatHoldsUpARestartAfterTheEndHasNoThreadTerminated) {
  TellSize();
  const rig::FtpServer ftp(
      {.file = {.body = payload_}, .awaited_restarts = 2, .restart_stall = 3s});
  std::optional<rig::ThreadWatch> threads;
  {
    DownloadEngine engine;
    engine.SetDownloadItem(engine_.GetDownloadItem());
    engine.SetUrl(ftp.Url("/file"));
    engine.SetSavePath(save_path_);
    engine.SetMaxConnections(2);
    ASSERT_TRUE(engine.Start());
    engine.WaitForThread();
    EXPECT_EQ(engine.GetResult(), DE_SUCCEEDED);
    ASSERT_EQ(ftp.Commands("REST 500000").size(), 1U);
    // A thread of WinINet's waits for the answer, inside the library.
    threads.emplace();
  }
  EXPECT_EQ(threads->CountTerminated(), 0);
}

TEST_F(Ftp, ARestartingThreadIsCountedOutOnceWhetherItsAnswerOrTheStopComesFirst) {
  for (const bool answer_first : {true, false}) {
    SCOPED_TRACE(answer_first ? "answer first" : "stop first");
    const rig::FtpServer ftp({.file = {.body = payload_}});
    held_restart.Arm();
    Prepare(ftp.Url("/file"), 1);
    ASSERT_TRUE(engine_.Start());
    ASSERT_TRUE(held_restart.answered.Wait(rig::kPatience));
    const rig::ThreadWatch threads;
    if (answer_first) {
      held_restart.received.Set();
      EXPECT_EQ(Finish(), DE_SUCCEEDED);
      EXPECT_TRUE(engine_.Stop(rig::kPatience));
    } else {
      // The stop's limit passes while the thread seems to wait for the server.
      EXPECT_FALSE(engine_.Stop(200ms));
      EXPECT_TRUE(held_restart.reached);
    }
    EXPECT_EQ(threads.CountTerminated(), answer_first ? 0 : 1);
    // Neither counted out twice nor left counted in: no thread is inside the callback.
    EXPECT_TRUE(WaitForStatusCallbacks(win::Deadline(1s)));
  }
}

TEST_F(Ftp, AServerThatHoldsUpClosedConnectionsIsPassedOverUntilItLetsOneGo) {
  constexpr int kHeldConnections = 4;
  payload_ = rig::MakePayload(100'000);
  const rig::FtpServer holds(
      {.file = {.body = payload_, .bytes_per_second = 100'000}, .stalls_at = "226"});
  const rig::FtpServer honest({.file = {.body = payload_}});
  // Each download is given up once its data flows, and WinINet then waits for the "226".
  on_event_ = [](int event) { return event != DE_RECEIVING; };
  for (int held = 0; held < kHeldConnections; ++held) {
    EXPECT_EQ(Fetch(holds.Url("/file")), DE_FAILED);
  }
  on_event_ = nullptr;
  ASSERT_EQ(holds.OpenConnections(), kHeldConnections);
  const size_t asked = holds.Commands("USER").size();

  // Another FTP server serves meanwhile, alone or as the next mirror.
  EXPECT_EQ(Fetch(honest.Url("/file")), DE_SUCCEEDED);
  Prepare(server_.Url("/elsewhere"));
  engine_.AddMirrors(std::vector{holds.Url("/mirrored"), honest.Url("/file")});
  EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
  EXPECT_EQ(holds.Commands("USER").size(), asked);

  // Alone, the server is waited for, and asked as soon as it has let a connection go.
  Prepare(holds.Url("/file"));
  ASSERT_TRUE(engine_.Start());
  EXPECT_FALSE(rig::WaitUntil([&] { return holds.Commands("USER").size() > asked; }, 1s));
  holds.LetGo();
  EXPECT_EQ(Finish(), DE_SUCCEEDED);
}

TEST_F(Ftp, ServersThatHoldUpClosedConnectionsShutOutNoServerThatHoldsNone) {
  constexpr int kEach = 4;
  constexpr int kFilling = 8;
  constexpr int kAllowance = 8;
  payload_ = rig::MakePayload(100'000);
  std::list<rig::FtpServer> servers;
  // A server holds up each connection that it is asked on, once its data flows.
  const auto asks_new_server = [&](int times) {
    const rig::FtpServer& ftp = servers.emplace_back(rig::FtpScript{
        .file = {.body = payload_, .bytes_per_second = 100'000}, .stalls_at = "226"});
    on_event_ = [](int event) { return event != DE_RECEIVING; };
    for (int time = 0; time < times; ++time) {
      Prepare(ftp.Url("/file"));
      engine_.SetTimeout(1s);
      EXPECT_NE(StartAndFinish(), DE_SUCCEEDED);
    }
    on_event_ = nullptr;
    return ftp.Commands("USER").size() == static_cast<size_t>(times);
  };
  for (int server = 0; server < kFilling; ++server) {
    EXPECT_TRUE(asks_new_server(kEach));
  }
  EXPECT_EQ(servers.front().OpenConnections(), kEach);

  // All that servers may hold up together is held now, and one that holds nothing still serves.
  const rig::FtpServer honest({.file = {.body = payload_}});
  Prepare(honest.Url("/file"));
  engine_.SetTimeout(5s);
  EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);

  // So does each further one, up to a bound for them all.
  for (int server = 0; server < kAllowance; ++server) {
    EXPECT_TRUE(asks_new_server(1));
  }
  EXPECT_FALSE(asks_new_server(1));
}

TEST_F(Ftp, AMirrorIsKeptWhileItSendsAndLeftForTheNextOnceItStalls) {
  // A share of 3 s.
  constexpr auto kLimit = 18s;
  const struct {
    const char* name;
    HttpReply file;
    bool kept;
  } cases[] = {
      // A read of all four bytes would wait 6 s.
      {"a byte every 2 s", {.body = "abcd", .byte_interval = 2s}, true},
      {"stalls", {.body = payload_, .fault = Fault::kStall, .fault_after = 100'000}, false},
  };
  reads_fill_their_length = true;
  for (const auto& [name, file, kept] : cases) {
    SCOPED_TRACE(name);
    payload_ = file.body;
    TellSize();
    const rig::FtpServer first({.file = file});
    const rig::FtpServer next({.file = {.body = payload_}});
    Prepare(ServeMirrors({&first, &next}), 1);
    engine_.SetTimeout(kLimit);
    const DWORD start = GetTickCount();
    EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
    EXPECT_EQ(next.Commands("RETR").empty(), kept);
    if (!kept) {
      EXPECT_LT(win::Milliseconds(GetTickCount() - start), kLimit / 2);
    }
  }
}

TEST_F(Ftp, TimesOutWhereverTheServerStalls) {
  for (const char* command : {"220", "PASS", "REST", "RETR", "none"}) {
    SCOPED_TRACE(command);
    const rig::FtpServer ftp(
        {.file = {.body = payload_, .fault = Fault::kStall, .fault_after = 100'000},
         .stalls_at = command});
    Prepare(ftp.Url("/file"));
    engine_.SetTimeout(500ms);
    EXPECT_EQ(StartAndFinish(), DE_CANCELLED);
  }
  EXPECT_TRUE(engine_.Stop(rig::kPatience));
}

}  // namespace
}  // namespace ostrel::download
