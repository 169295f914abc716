#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rig/http_server.h"

namespace ostrel::rig {

struct FtpScript {
  /// The body of every file, with its rate and its fault. A fault is followed by a "426".
  HttpReply file;
  /// Answers "425" to a transfer unless it is passive.
  bool passive_only = false;
  /// Agrees to "REST 0" alone.
  bool refuses_restarts = false;
  /// A command that is never answered; "220" withholds the greeting, and "226" the reply that ends
  /// a transfer, whether it was whole or broken off.
  std::string stalls_at;
  /// The greeting comes a byte at a time, without end.
  bool trickles_greeting = false;
  /// Only one byte is sent until this many REST commands have come.
  size_t awaited_restarts = 0;
  /// When not 0, a REST to any offset but 0 goes unanswered for so long, and then the server
  /// hangs up.
  win::Milliseconds restart_stall{};
};

/// An FTP server inside this process for what a real one will not do.
class FtpServer {
 public:
  explicit FtpServer(FtpScript script) : script_(std::move(script)) {}

  std::wstring Url(std::string_view path) const { return LoopbackUrl("ftp", server_.Port(), path); }
  int OpenConnections() const { return server_.OpenConnections(); }

  /// The command lines so far that begin with that text.
  std::vector<std::string> Commands(std::string_view prefix) const;

  /// Ends the stalls, which close their connections, and stalls no more.
  void LetGo() const { let_go_.Set(); }

 private:
  struct Transfer {
    int client_port = 0;
    std::optional<Socket> listener;
    size_t offset = 0;
  };

  void Talk(Socket& control);
  bool Stalls(std::string_view command) const;
  /// Says nothing more until the server lets go or stops.
  void Stall(Socket& control) const;
  void TrickleGreeting(Socket& control) const;
  std::string Answer(Socket& control, const std::string& line, Transfer& transfer) const;
  std::string Send(Socket& control, Transfer& transfer) const;

  const FtpScript script_;
  mutable win::Lock lock_;
  std::vector<std::string> commands_;
  win::Event let_go_;
  TcpServer server_{[this](Socket& control) { Talk(control); }};
};

}  // namespace ostrel::rig
