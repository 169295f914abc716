#pragma once

#include "win/windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "download/engine.h"
#include "rig/files.h"
#include "rig/http_server.h"
#include "rig/real_servers.h"
#include "rig/wait.h"

namespace ostrel::download {

using namespace std::chrono_literals;
using rig::Fault;
using rig::HttpReply;
using rig::HttpRequest;

/// An engine that retries quickly, a scripted server, and a temporary folder of the test's own.
class Download : public testing::Test {
 protected:
  Download();
  ~Download() override;

  /// Readies the engine for a download that the test may still adjust.
  void Prepare(const std::wstring& url, uint32_t connections = 3);

  /// Waits for the end, and checks what holds for every download: events in order, exactly one
  /// final event, and success only with the bytes of `payload_`. Gives the final event.
  int Finish();
  int StartAndFinish();
  int Fetch(const std::wstring& url, uint32_t connections = 3);

  /// Serves "/file" with `first`, and requests for a range of it with `range`.
  std::wstring ServeFile(HttpReply first, rig::HttpServer::Script range = nullptr);

  std::string Saved() const { return rig::ReadBytes(save_path_); }
  bool TempFolderIsEmpty() const;

  std::string payload_ = rig::MakePayload(1'000'000);
  rig::TempFolder folder_;
  std::wstring save_path_ = folder_.Path(L"new\\saved.bin");
  /// Sees each event on the worker; false asks the engine to stop.
  std::function<bool(int event)> on_event_;
  std::vector<int> events_;
  DownloadEngine engine_{50ms};
  rig::HttpServer server_;
};

}  // namespace ostrel::download
