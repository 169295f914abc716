#include <random>

#include "download_fixture.h"
#include "rig/ftp_server.h"

namespace ostrel::download {
namespace {

/// Whatever still ran the library's code or used its memory afterwards would crash the test.
class Unloading : public Download {
 protected:
  /// Gives the answer of the engine's `Stop`, called from DllMain once the moment has come.
  bool UnloadDuring(const std::wstring& url, const std::function<void()>& wait_for_moment,
                    win::Milliseconds limit = 10s, HANDLE held = nullptr) {
    const std::wstring path = rig::BinaryPath(L"tests/download/unloadable_engine.dll");
    win::UniqueModule library(LoadLibraryW(path.c_str()));
    const auto find = [&](const char* name) {
      return reinterpret_cast<void*>(GetProcAddress(library.Get(), name));
    };
    const auto start =
        reinterpret_cast<bool (*)(const wchar_t*, const wchar_t*, DWORD, bool*, HANDLE)>(
            find("StartDownload"));
    if (forbid_code_) reinterpret_cast<void (*)()>(find("ForbidMakingCode"))();
    final_event_ = reinterpret_cast<int (*)()>(find("FinalEvent"));
    bool stopped_cleanly = false;
    EXPECT_TRUE(
        start(url.c_str(), save_path_.c_str(), win::ToTimeout(limit), &stopped_cleanly, held));
    wait_for_moment();
    final_event_ = nullptr;
    library.Reset();
    EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr);
    return stopped_cleanly;
  }

  /// Time for WinINet's threads to meet the end of their connections.
  static void LetStragglersRun() { Sleep(100); }

  /// Whether the library that `UnloadDuring` loads may make no code, as in a host that forbids it.
  bool forbid_code_ = false;
  /// The download's final event, or 0; while the moment is awaited.
  int (*final_event_)() = nullptr;
};

TEST_F(Unloading, AtAnyMomentOfAnHttpDownloadNothingNeedsTerminating) {
  const HttpReply replies[] = {
      {.fault = Fault::kSilence},
      {.body = payload_, .fault = Fault::kStall, .fault_after = 50'000},
      {.body = payload_, .bytes_per_second = 500'000},
      {.body = payload_},
  };
  std::mt19937 random;
  for (const HttpReply& reply : replies) {
    for (int round = 0; round < 15; ++round) {
      // Of its own, as a server that holds up what it is asked on is asked no more.
      rig::HttpServer server;
      server.Serve("/file", reply);
      const auto moment = [&] {
        if (round % 2 == 0) rig::WaitUntil([&] { return !server.Requests().empty(); });
        Sleep(random() % (round * round + 1));
      };
      ASSERT_TRUE(UnloadDuring(server.Url("/file"), moment)) << round;
    }
    LetStragglersRun();
  }
}

TEST_F(Unloading, WhereNoCodeMayBeMadeTheCallbackInsideTheLibraryIsWaitedFor) {
  forbid_code_ = true;
  int final_event = 0;
  const auto finished = [&] {
    EXPECT_TRUE(rig::WaitUntil([&] { return (final_event = final_event_()) != 0; }));
  };
  server_.Serve("/file", {.body = payload_});
  EXPECT_TRUE(UnloadDuring(server_.Url("/file"), finished));
  EXPECT_EQ(final_event, DE_SUCCEEDED);
  EXPECT_TRUE(Saved() == payload_);

  // Statuses are still coming when the library goes.
  rig::HttpServer slow;
  slow.Serve("/file", {.body = payload_, .bytes_per_second = 2'000'000});
  std::mt19937 random;
  for (int round = 0; round < 10; ++round) {
    const auto moment = [&] {
      const size_t earlier = slow.Requests().size();
      rig::WaitUntil([&] { return slow.Requests().size() > earlier; });
      Sleep(random() % 200);
    };
    ASSERT_TRUE(UnloadDuring(slow.Url("/file"), moment)) << round;
  }
  LetStragglersRun();
}

TEST_F(Unloading, WhatATerminatedWorkerWasUsingIsLeftAlone) {
  server_.Serve("/file", {.body = payload_, .fault = Fault::kStall, .fault_after = 50'000});
  const win::Event held;
  const auto in_callback = [&] { ASSERT_TRUE(held.Wait(rig::kPatience)); };
  EXPECT_FALSE(UnloadDuring(server_.Url("/file"), in_callback, 200ms, held.Get()));
  LetStragglersRun();
  // Closing them could have waited for whatever the worker held.
  EXPECT_FALSE(DeleteFileW(save_path_.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(server_.OpenConnections(), 1);
}

TEST_F(Unloading, AThreadThatAnFtpServerHoldsUpIsTerminatedAtTheLimit) {
  for (const char* command : {"PASS", "REST", "RETR"}) {
    SCOPED_TRACE(command);
    {
      const rig::FtpServer ftp({.file = {.body = payload_}, .stalls_at = command});
      const auto stalled = [&] { rig::WaitUntil([&] { return !ftp.Commands(command).empty(); }); };
      UnloadDuring(ftp.Url("/file"), stalled, 500ms);
    }
    LetStragglersRun();
  }
}

}  // namespace
}  // namespace ostrel::download
