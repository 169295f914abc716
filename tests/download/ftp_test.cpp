#include <algorithm>
#include <list>

#include "download_fixture.h"
#include "rig/ftp_server.h"
#include "rig/leaks.h"

namespace {

/// Wine always answers 0, so that no FTP download would have a size, or ranges.
std::atomic<DWORD> ftp_file_size = 0;

DWORD WINAPI GetToldFileSize(HINTERNET /*file*/, DWORD* high) {
  *high = 0;
  return ftp_file_size;
}

}  // namespace

auto* ftp_get_file_size_import asm("__imp_FtpGetFileSize") = GetToldFileSize;

namespace ostrel::download {
namespace {

class Ftp : public Download {
 protected:
  Ftp() { ftp_file_size = 0; }
  void TellSize() const { ftp_file_size = payload_.size(); }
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
