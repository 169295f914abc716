#pragma once

#include "win/windows.h"

#include <atomic>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "win/event.h"
#include "win/unique.h"

namespace ostrel::rig {

/// A loopback socket whose every wait also ends when `stop` is signalled.
class Socket {
 public:
  /// Listens on a free port. Throws when it cannot.
  static Socket Listen(const win::Event& stop);
  static std::optional<Socket> Connect(int port, const win::Event& stop);

  int Port() const;
  std::optional<Socket> Accept();

  /// What comes before the delimiter. Nothing when the peer leaves first.
  std::optional<std::string> ReadUntil(std::string_view delimiter);
  std::optional<std::string> Read(size_t count);
  bool Write(std::string_view bytes);

  /// False when the server stops meanwhile.
  bool Pause(win::Milliseconds time) const { return !stop_->Wait(time); }

  /// Says nothing more until the peer leaves.
  void Stall();

  /// Ends the connection with a reset in place of an orderly close.
  void Abort();

 private:
  Socket(SOCKET socket, const win::Event& stop);
  bool WaitIfBusy();
  bool Receive();

  win::Event ready_{win::Event::Kind::kAutoReset};
  win::Unique<SOCKET, closesocket> socket_;
  const win::Event* stop_;
  std::string received_;
};

/// Talks to each client of a free loopback port on a thread of its own, until it is destroyed.
class TcpServer {
 public:
  explicit TcpServer(std::function<void(Socket&)> talk);
  ~TcpServer();

  int Port() const { return listener_.Port(); }
  int OpenConnections() const { return open_connections_; }
  const win::Event& StopEvent() const { return stop_; }

 private:
  void AcceptClients();

  std::function<void(Socket&)> talk_;
  win::Event stop_;
  Socket listener_ = Socket::Listen(stop_);
  std::atomic<int> open_connections_ = 0;
  std::list<std::jthread> clients_;
  std::jthread acceptor_{[this] { AcceptClients(); }};
};

/// A loopback port on which nobody listens.
int ClosedPort();

}  // namespace ostrel::rig
