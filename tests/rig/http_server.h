#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rig/tcp_server.h"
#include "win/lock.h"

namespace ostrel::rig {

struct HttpRequest {
  std::string method;
  std::string path;   ///< As sent, without the query.
  std::string query;  ///< Without its "?".
  std::vector<std::string> headers;
  std::string body;

  /// The value of the first header of that name.
  std::optional<std::string> Header(std::string_view name) const;

  /// The first byte that a Range header asks for.
  std::optional<uint64_t> RangeStart() const;
};

/// What happens to a connection once `HttpReply::fault_after` bytes of the body are sent.
enum class Fault {
  kNone,
  kSilence,    ///< Not even the status line is sent, and the connection stays open.
  kStall,      ///< It stays open and nothing more is sent.
  kClose,      ///< It is closed in good order: a short body.
  kReset,      ///< It is reset at once, maybe before the client has read what came.
  kLateReset,  ///< It is reset a moment later, while the client waits for more.
};

struct HttpReply {
  std::string body;
  int status = 200;

  /// Sent in place of the server's own header of that name; an empty value leaves it out.
  std::map<std::string, std::string> headers;

  /// Whether a reply of status 200 offers byte ranges and honours them.
  bool ranges = true;

  /// The limit of each connection; 0 is none.
  size_t bytes_per_second = 0;
  /// When not zero, the body goes a byte at a time, each after this pause, whatever the limit.
  win::Milliseconds byte_interval{};

  Fault fault = Fault::kNone;
  size_t fault_after = 0;
  std::string version = "HTTP/1.1";
};

/// An HTTP server inside this process that does what a test tells it, however wrong. It answers
/// one request on each connection, and 404 for a path it does not know. Safe from any thread.
///
///     server.Serve("/setup.exe", {.body = bytes, .bytes_per_second = 100'000});
class HttpServer {
 public:
  using Script = std::function<HttpReply(const HttpRequest&)>;
  using Observer = std::function<void(const HttpRequest&)>;

  void Serve(const std::string& path, HttpReply reply);

  /// The script runs on the connection's own thread, and may wait there.
  void ServeWith(const std::string& path, Script script);

  /// Has each request shown, on its connection's thread, before it is answered.
  void Observe(Observer observer);

  int Port() const { return server_.Port(); }
  std::wstring Url(std::string_view path) const;

  /// The requests so far, in their order: all, or those for one path.
  std::vector<HttpRequest> Requests(std::string_view path = {}) const;

  int OpenConnections() const { return server_.OpenConnections(); }

 private:
  void Talk(Socket& client);

  mutable win::Lock lock_;
  std::map<std::string, Script> scripts_;
  Observer observer_;
  std::vector<HttpRequest> requests_;
  TcpServer server_{[this](Socket& client) { Talk(client); }};
};

/// A reply without a length, whose body is sent in small chunks. Unless it is `terminated`, the
/// last chunk, which tells that the body is whole, is left out.
HttpReply ChunkedReply(std::string_view body, bool terminated = true);

/// A reply whose body is compressed with gzip, with the length of what is sent.
HttpReply GzipReply(std::string_view body);

/// Sends the bytes at the reply's rate, and then has its fault.
void SendBody(Socket& client, std::string_view bytes, const HttpReply& reply);

/// "scheme://127.0.0.1:port/path"
std::wstring LoopbackUrl(std::string_view scheme, int port, std::string_view path);

}  // namespace ostrel::rig
