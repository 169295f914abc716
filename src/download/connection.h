#pragma once

#include <memory>
#include <optional>

#include "download/ftp_channel.h"
#include "download/http_channel.h"
#include "download/segments.h"
#include "win/deadline.h"

namespace ostrel::download {

constexpr uint32_t kDefaultConnections = 5;
constexpr uint32_t kMaxConnections = 10;

/// What a connection does when it is next ready. The first four steps ask for the whole file,
/// the next four for the connection's segment.
enum class ConnectionState {
  kOpen,
  kConnected,
  kRequestSent,
  kFirstResponse,
  kRangeOpen,
  kRangeConnected,
  kRangeRequestSent,
  kRangeResponse,
  kReadBlock,
  kDataRead,
  kSegmentFinished,
};

/// One of the connections of a download. Belongs to the worker.
struct DownloadConnection {
  ConnectionState state = ConnectionState::kOpen;
  DWORD start_tick = GetTickCount();
  /// Set while it waits to try again.
  std::optional<win::Deadline> retry_timer;
  /// Set while a mirror that it waits for may be given up for its silence: for its answer, or
  /// for the next bytes of its body.
  std::optional<win::Deadline> silence_deadline;

  UrlRecord* url = nullptr;
  bool uses_mirror = false;
  /// Where a redirect sends its next request in place of `url`; only that one request.
  std::optional<UrlRecord> redirect;

  /// Set in `kReadBlock` once a byte has been waited for: the read asks for what has come.
  bool data_awaited = false;

  /// Null without ranges, and once another connection has taken the segment over.
  DownloadSegment* segment = nullptr;

  /// At most one of the two. Only HTTP keeps its channel, and only after a failed request.
  std::unique_ptr<HttpChannel> http;
  std::unique_ptr<FtpChannel> ftp;

  Channel* GetChannel() const { return http ? static_cast<Channel*>(http.get()) : ftp.get(); }

  /// Zero when its next step can run.
  win::Milliseconds TimeUntilReady() const {
    if (retry_timer) return retry_timer->Left();
    const Channel* channel = GetChannel();
    return channel ? channel->TimeUntilReady() : win::Milliseconds::zero();
  }

  /// Zero once its mirror has kept silent too long.
  win::Milliseconds TimeUntilOverdue() const {
    return silence_deadline ? silence_deadline->Left() : win::kForever;
  }
};

}  // namespace ostrel::download
