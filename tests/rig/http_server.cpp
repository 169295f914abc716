#include "rig/http_server.h"

#include <zlib.h>

#include <chrono>
#include <sstream>

#include "util/text.h"

namespace ostrel::rig {
namespace {

constexpr int kOk = 200;
constexpr int kPartialContent = 206;
constexpr int kNotFound = 404;
constexpr size_t kSlicesPerSecond = 50;
constexpr size_t kChunkSize = 16;
/// Long enough for the client to have read all that came, and to wait for more.
constexpr win::Milliseconds kResetDelay{1000};
/// The largest window, with the gzip header and trailer around the stream.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kMemoryLevel = 8;

std::optional<HttpRequest> ReadRequest(Socket& client) {
  const std::optional<std::string> first_line = client.ReadUntil("\r\n");
  if (!first_line) return std::nullopt;
  HttpRequest request;
  std::istringstream(*first_line) >> request.method >> request.path;
  if (const size_t mark = request.path.find('?'); mark != std::string::npos) {
    request.query = request.path.substr(mark + 1);
    request.path.resize(mark);
  }
  for (;;) {
    std::optional<std::string> line = client.ReadUntil("\r\n");
    if (!line) return std::nullopt;
    if (line->empty()) break;
    request.headers.push_back(std::move(*line));
  }
  const size_t length = std::stoull(request.Header("Content-Length").value_or("0"));
  request.body = client.Read(length).value_or("");
  return request;
}

void SendReply(Socket& client, const HttpRequest& request, HttpReply reply) {
  if (reply.fault == Fault::kSilence) return client.Stall();
  std::string_view body = reply.body;
  if (reply.ranges && reply.status == kOk) {
    reply.headers.emplace("Accept-Ranges", "bytes");
    if (const auto start = request.RangeStart(); start && *start < body.size()) {
      reply.status = kPartialContent;
      reply.headers.emplace("Content-Range", util::FormatNarrow("bytes %I64u-%I64u/%I64u", *start,
                                                                body.size() - 1, body.size()));
      body.remove_prefix(*start);
    }
  }
  reply.headers.emplace("Content-Length", std::to_string(body.size()));
  reply.headers.emplace("Connection", "close");

  std::ostringstream head;
  head << reply.version << ' ' << reply.status << " Scripted\r\n";
  for (const auto& [name, value] : reply.headers) {
    if (!value.empty()) head << name << ": " << value << "\r\n";
  }
  head << "\r\n";
  if (client.Write(head.str())) SendBody(client, body, reply);
}

}  // namespace

std::optional<std::string> HttpRequest::Header(std::string_view name) const {
  const std::string prefix = std::string(name) + ": ";
  for (const std::string& line : headers) {
    if (_strnicmp(line.c_str(), prefix.c_str(), prefix.size()) == 0) {
      return line.substr(prefix.size());
    }
  }
  return std::nullopt;
}

std::optional<uint64_t> HttpRequest::RangeStart() const {
  const std::optional<std::string> range = Header("Range");
  if (!range) return std::nullopt;
  return std::stoull(range->substr(range->find('=') + 1));
}

void HttpServer::Serve(const std::string& path, HttpReply reply) {
  ServeWith(path, [reply = std::move(reply)](const HttpRequest&) { return reply; });
}

void HttpServer::ServeWith(const std::string& path, Script script) {
  const win::Locked locked(lock_);
  scripts_[path] = std::move(script);
}

void HttpServer::Observe(Observer observer) {
  const win::Locked locked(lock_);
  observer_ = std::move(observer);
}

std::wstring HttpServer::Url(std::string_view path) const {
  return LoopbackUrl("http", Port(), path);
}

std::vector<HttpRequest> HttpServer::Requests(std::string_view path) const {
  const win::Locked locked(lock_);
  std::vector<HttpRequest> requests = requests_;
  std::erase_if(requests, [&](const auto& seen) { return !path.empty() && seen.path != path; });
  return requests;
}

void HttpServer::Talk(Socket& client) {
  const std::optional<HttpRequest> request = ReadRequest(client);
  if (!request) return;
  Script script;
  Observer observer;
  {
    const win::Locked locked(lock_);
    requests_.push_back(*request);
    if (const auto found = scripts_.find(request->path); found != scripts_.end()) {
      script = found->second;
    }
    observer = observer_;
  }
  if (observer) observer(*request);
  SendReply(client, *request, script ? script(*request) : HttpReply{.status = kNotFound});
}

HttpReply ChunkedReply(std::string_view body, bool terminated) {
  HttpReply reply{.headers = {{"Content-Length", ""}, {"Transfer-Encoding", "chunked"}}};
  for (size_t start = 0; start < body.size(); start += kChunkSize) {
    const std::string_view chunk = body.substr(start, kChunkSize);
    reply.body += util::FormatNarrow("%zx\r\n", chunk.size()) + std::string(chunk) + "\r\n";
  }
  if (terminated) reply.body += "0\r\n\r\n";
  return reply;
}

HttpReply GzipReply(std::string_view body) {
  // This zlib takes its input as writable.
  std::string input(body);
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel,
               Z_DEFAULT_STRATEGY);
  HttpReply reply{.body = std::string(deflateBound(&stream, body.size()), '\0'),
                  .headers = {{"Content-Encoding", "gzip"}}};
  stream.next_in = reinterpret_cast<Bytef*>(input.data());
  stream.avail_in = input.size();
  stream.next_out = reinterpret_cast<Bytef*>(reply.body.data());
  stream.avail_out = reply.body.size();
  deflate(&stream, Z_FINISH);
  reply.body.resize(stream.total_out);
  deflateEnd(&stream);
  return reply;
}

void SendBody(Socket& client, std::string_view bytes, const HttpReply& reply) {
  using Clock = std::chrono::steady_clock;
  if (reply.fault != Fault::kNone) bytes = bytes.substr(0, reply.fault_after);
  const size_t rate = reply.bytes_per_second;
  const win::Milliseconds interval = reply.byte_interval;
  const bool paced = interval > win::Milliseconds::zero();
  const size_t slice = paced  ? 1
                       : rate ? std::max<size_t>(rate / kSlicesPerSecond, 1)
                              : bytes.size();
  const Clock::time_point start = Clock::now();
  for (size_t sent = 0; sent < bytes.size(); sent += slice) {
    const win::Milliseconds offset =
        paced ? interval * static_cast<int64_t>(sent + 1)
              : win::Milliseconds(rate ? sent * std::milli::den / rate : 0);
    const auto due = start + offset;
    if (!client.Pause(std::chrono::ceil<win::Milliseconds>(due - Clock::now())) ||
        !client.Write(bytes.substr(sent, slice))) {
      return;
    }
  }
  if (reply.fault == Fault::kStall) client.Stall();
  if (reply.fault == Fault::kLateReset) client.Pause(kResetDelay);
  if (reply.fault == Fault::kReset || reply.fault == Fault::kLateReset) client.Abort();
}

std::wstring LoopbackUrl(std::string_view scheme, int port, std::string_view path) {
  const std::string url =
      std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + std::string(path);
  return {url.begin(), url.end()};
}

}  // namespace ostrel::rig
