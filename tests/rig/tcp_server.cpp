#include "rig/tcp_server.h"

#include <array>
#include <stdexcept>

namespace ostrel::rig {
namespace {

constexpr size_t kBlockSize = 64 * 1024;

SOCKET NewSocket() {
  static WSADATA winsock;
  static const int failure = WSAStartup(MAKEWORD(2, 2), &winsock);
  if (failure) throw std::runtime_error("cannot start Winsock");
  return WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                    WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

sockaddr_in Loopback(int port) {
  sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

template <typename Value>
void SetOption(SOCKET socket, int level, int option, Value value) {
  setsockopt(socket, level, option, reinterpret_cast<const char*>(&value), sizeof(value));
}

}  // namespace

Socket::Socket(SOCKET socket, const win::Event& stop) : socket_(socket), stop_(&stop) {
  WSAEventSelect(socket, ready_.Get(), FD_ACCEPT | FD_READ | FD_WRITE | FD_CLOSE);
  SetOption(socket, IPPROTO_TCP, TCP_NODELAY, TRUE);
}

Socket Socket::Listen(const win::Event& stop) {
  Socket listener(NewSocket(), stop);
  const sockaddr_in address = Loopback(0);
  if (bind(listener.socket_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) ||
      listen(listener.socket_.Get(), SOMAXCONN)) {
    throw std::runtime_error("cannot listen on loopback");
  }
  return listener;
}

std::optional<Socket> Socket::Connect(int port, const win::Event& stop) {
  win::Unique<SOCKET, closesocket> socket(NewSocket());
  const sockaddr_in address = Loopback(port);
  if (connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address))) {
    return std::nullopt;
  }
  return Socket(socket.Release(), stop);
}

int Socket::Port() const {
  sockaddr_in address{};
  int size = sizeof(address);
  getsockname(socket_.Get(), reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

std::optional<Socket> Socket::Accept() {
  do {
    const SOCKET client = accept(socket_.Get(), nullptr, nullptr);
    if (client != INVALID_SOCKET) return Socket(client, *stop_);
    // Any other failure is that of one client, who left before being accepted.
  } while (WSAGetLastError() == WSAEWOULDBLOCK ? WaitIfBusy() : Pause({}));
  return std::nullopt;
}

std::optional<std::string> Socket::ReadUntil(std::string_view delimiter) {
  while (received_.find(delimiter) == std::string::npos) {
    if (!Receive()) return std::nullopt;
  }
  auto text = Read(received_.find(delimiter));
  Read(delimiter.size());
  return text;
}

std::optional<std::string> Socket::Read(size_t count) {
  while (received_.size() < count) {
    if (!Receive()) return std::nullopt;
  }
  std::string bytes = received_.substr(0, count);
  received_.erase(0, count);
  return bytes;
}

bool Socket::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const int sent = send(socket_.Get(), bytes.data(), std::min(bytes.size(), kBlockSize), 0);
    if (sent > 0) {
      bytes.remove_prefix(sent);
    } else if (!WaitIfBusy()) {
      return false;
    }
  }
  return true;
}

void Socket::Stall() {
  while (Receive()) {
    received_.clear();
  }
}

void Socket::Abort() {
  SetOption(socket_.Get(), SOL_SOCKET, SO_LINGER, linger{.l_onoff = 1, .l_linger = 0});
  socket_.Reset();
}

bool Socket::WaitIfBusy() {
  if (WSAGetLastError() != WSAEWOULDBLOCK) return false;
  const std::array handles{stop_->Get(), ready_.Get()};
  // Wine now and then fails to signal a socket's event, so the call is also tried again unbidden.
  constexpr DWORD kRetryMilliseconds = 100;
  return WaitForMultipleObjects(handles.size(), handles.data(), FALSE, kRetryMilliseconds) !=
         WAIT_OBJECT_0;
}

bool Socket::Receive() {
  std::array<char, kBlockSize> block;
  int count;
  do {
    count = recv(socket_.Get(), block.data(), block.size(), 0);
  } while (count < 0 && WaitIfBusy());
  if (count > 0) received_.append(block.data(), count);
  return count > 0;
}

TcpServer::TcpServer(std::function<void(Socket&)> talk) : talk_(std::move(talk)) {}

TcpServer::~TcpServer() { stop_.Set(); }

void TcpServer::AcceptClients() {
  while (std::optional<Socket> accepted = listener_.Accept()) {
    ++open_connections_;
    clients_.emplace_back([this, client = std::move(accepted)]() mutable {
      talk_(*client);
      client.reset();
      --open_connections_;
    });
  }
}

int ClosedPort() { return Socket::Listen(win::Event()).Port(); }

}  // namespace ostrel::rig
