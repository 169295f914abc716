#include <algorithm>

#include "download/engine.h"

namespace ostrel::download {
namespace {

/// A mirror has a sixth of the download's limit to answer, and as long again for each next byte of
/// its body, before it is left for the next one: 5 s of the 30 s for an update description. A
/// server that is up answers within a second or two, even over a slow line, and behind one that
/// falls silent five sixths of the limit are left for the next; behind two, two thirds.
constexpr int kAnswerShareDivisor = 6;

/// Ends a request, unless it has failed already: there is then no more than that to judge.
bool AwaitResponse(DownloadConnection& connection, ConnectionState next) {
  connection.state = next;
  Channel& channel = *connection.GetChannel();
  return !channel.Succeeded() || channel.AwaitResponse();
}

}  // namespace

bool DownloadEngine::OpenConnection(ConnectionState state) {
  if (connections_.size() >= kMaxConnections) return false;
  DownloadConnection& connection = connections_.emplace_back();
  connection.state = state;
  if ((state != ConnectionState::kRangeOpen || PickSegment(connection)) &&
      ChooseMirror(connection)) {
    if (!IsReachable(connection)) {
      // The only connection waits for its server to let go of a connection.
      Retry(connection, state, RetryKind::kNotCounted);
      return true;
    }
    if (Connect(connection)) return true;
  }
  CloseConnection(connection);
  return false;
}

void DownloadEngine::OpenFurtherConnections(ConnectionState state) {
  while (connections_.size() < max_connections_) {
    if (!OpenConnection(state)) return;
  }
}

bool DownloadEngine::Connect(DownloadConnection& connection) {
  UrlRecord url = connection.redirect ? std::move(*connection.redirect) : *connection.url;
  connection.redirect.reset();
  if (url.scheme == INTERNET_SCHEME_FTP) {
    connection.ftp = std::make_unique<FtpChannel>(settings_, std::move(url));
    return true;
  }
  connection.http = std::make_unique<HttpChannel>(settings_, std::move(url));
  return connection.http->Connect();
}

bool DownloadEngine::ChooseMirror(DownloadConnection& connection) {
  // A source whose server holds up as many connections as it may is passed over, unless this is
  // the only connection: that one waits for it.
  const bool alone = connections_.size() == 1;
  connection.uses_mirror = !job_.mirrors.empty();
  if (connection.uses_mirror) {
    connection.url =
        TakeBestMirror(job_.mirrors, [](const UrlRecord& mirror) { return IsReachable(mirror); });
    if (!connection.url && alone) connection.url = TakeBestMirror(job_.mirrors);
  } else {
    const bool usable = !job_.main_url.failed && (alone || IsReachable(job_.main_url));
    connection.url = usable ? &job_.main_url : nullptr;
  }
  return connection.url != nullptr;
}

bool DownloadEngine::IsReachable(const UrlRecord& url) {
  return MayAskServer(url, FtpChannel::CountClosing(url));
}

bool DownloadEngine::IsReachable(const DownloadConnection& connection) {
  return IsReachable(connection.redirect ? *connection.redirect : *connection.url);
}

bool DownloadEngine::HasOtherSource(const DownloadConnection& connection) const {
  const UrlRecord* next = FindBestMirror(job_.mirrors, [&](const UrlRecord& mirror) {
    return &mirror != connection.url && IsReachable(mirror);
  });
  return next && !next->left_for_silence;
}

void DownloadEngine::CloseChannel(DownloadConnection& connection) {
  connection.silence_deadline.reset();
  connection.data_awaited = false;
  connection.http.reset();
  if (!connection.ftp) return;
  connection.ftp->Close();
  closing_channels_.remove_if([](const auto& channel) { return channel->IsClosed(); });
  closing_channels_.push_back(std::move(connection.ftp));
}

void DownloadEngine::CloseConnection(DownloadConnection& connection) {
  if (connection.segment) connection.segment->in_use = connection.segment->active = 0;
  CloseChannel(connection);
  connections_.remove_if([&](const DownloadConnection& other) { return &other == &connection; });
}

void DownloadEngine::CloseConnections() {
  while (!connections_.empty()) {
    CloseConnection(connections_.back());
  }
}

void DownloadEngine::Retry(DownloadConnection& connection, ConnectionState state, RetryKind kind) {
  if (kind == RetryKind::kCounted && job_.metalink_mode) {
    // No delay follows, so a mirror that has stopped answering must not stay the best one.
    if (connection.state != ConnectionState::kDataRead) {
      connection.url->response_time = UrlRecord::kBeingMeasured;
    }
    CloseConnection(connection);
    OpenConnection(ConnectionState::kOpen);
    return;
  }
  if (kind == RetryKind::kCounted) ++job_.retry_count;
  CloseChannel(connection);
  connection.state = state;
  connection.retry_timer.emplace(retry_delay_);
}

bool DownloadEngine::GiveUpSource(DownloadConnection& connection, ConnectionState replacement) {
  connection.url->failed = true;
  CloseConnection(connection);
  return OpenConnection(replacement);
}

void DownloadEngine::SetReceiveTimeoutAll(win::Milliseconds limit) {
  for (const DownloadConnection& connection : connections_) {
    if (Channel* channel = connection.GetChannel()) channel->SetReceiveTimeout(limit);
  }
}

bool DownloadEngine::OpenRequest(DownloadConnection& connection, std::optional<uint64_t> offset,
                                 ConnectionState replacement) {
  if (!connection.GetChannel()) {
    if (!IsReachable(connection)) return PassOver(connection, replacement);
    if (!Connect(connection)) return false;
  }
  StartSilenceShare(connection);
  return connection.GetChannel()->Open(offset);
}

bool DownloadEngine::PassOver(DownloadConnection& connection, ConnectionState replacement) {
  // The other connections carry on without this one.
  if (connections_.size() > 1) {
    CloseConnection(connection);
    return true;
  }
  if (!HasOtherSource(connection)) {
    Retry(connection, replacement, RetryKind::kNotCounted);
    return true;
  }
  // Not given up: a later connection may take it again.
  if (connection.url->response_time == UrlRecord::kBeingMeasured) {
    connection.url->response_time = UrlRecord::kNotTried;
  }
  CloseConnection(connection);
  return OpenConnection(replacement);
}

bool DownloadEngine::StartSilenceShare(DownloadConnection& connection) {
  // Where an error moves on to the next mirror, so does a mirror's silence.
  if (!job_.metalink_mode || !connection.uses_mirror || job_.timeout.count() == 0) return false;
  connection.silence_deadline.emplace(job_.timeout / kAnswerShareDivisor);
  return true;
}

bool DownloadEngine::OnMirrorSilent(DownloadConnection& connection) {
  // The last mirror left keeps what remains of the limit, for as long as no other can be taken.
  if (!HasOtherSource(connection)) {
    StartSilenceShare(connection);
    return true;
  }
  // A server that falls silent may only be busy: unlike one that answers with an error, it is
  // asked again once the others have failed. Its segment is free for the next connection to take,
  // however small.
  connection.url->left_for_silence = true;
  CloseConnection(connection);
  OpenConnection(ConnectionState::kOpen);
  return true;
}

bool DownloadEngine::SendBody(DownloadConnection& connection, ConnectionState next,
                              ConnectionState again) {
  Channel& channel = *connection.GetChannel();
  if (connection.ftp && !channel.Succeeded()) {
    Retry(connection, again, RetryKind::kCounted);
    return true;
  }
  connection.state = next;
  return !channel.Succeeded() || channel.SendBody();
}

bool DownloadEngine::OnOpen(DownloadConnection& connection) {
  connection.state = ConnectionState::kConnected;
  return OpenRequest(connection, std::nullopt, ConnectionState::kOpen);
}

bool DownloadEngine::OnConnected(DownloadConnection& connection) {
  return SendBody(connection, ConnectionState::kRequestSent, ConnectionState::kOpen);
}

bool DownloadEngine::OnRequestSent(DownloadConnection& connection) {
  return AwaitResponse(connection, ConnectionState::kFirstResponse);
}

bool DownloadEngine::OnRangeOpen(DownloadConnection& connection) {
  if (!connection.segment) {
    CloseConnection(connection);
    return true;
  }
  connection.state = ConnectionState::kRangeConnected;
  return OpenRequest(connection, connection.segment->start, ConnectionState::kRangeOpen);
}

bool DownloadEngine::OnRangeConnected(DownloadConnection& connection) {
  if (!SendBody(connection, ConnectionState::kRangeRequestSent, ConnectionState::kRangeOpen)) {
    CloseConnection(connection);
  }
  return true;
}

bool DownloadEngine::OnRangeRequestSent(DownloadConnection& connection) {
  return AwaitResponse(connection, ConnectionState::kRangeResponse);
}

}  // namespace ostrel::download
