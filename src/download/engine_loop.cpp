#include <algorithm>

#include "download/engine.h"
#include "win/boundary.h"

namespace ostrel::download {
namespace {

constexpr win::Milliseconds kLongestWait{500};
constexpr win::Milliseconds kProgressInterval{1000};

win::Milliseconds TimeSince(DWORD tick) { return win::Milliseconds(GetTickCount() - tick); }

/// Raises the process's limit of connections to one server until the scope ends.
class ConnectionAllowance {
 public:
  explicit ConnectionAllowance(DWORD count) : added_(AddToLimit(count) ? count : 0) {}
  ConnectionAllowance(const ConnectionAllowance&) = delete;
  ConnectionAllowance& operator=(const ConnectionAllowance&) = delete;
  ~ConnectionAllowance() { AddToLimit(-added_); }

 private:
  static bool AddToLimit(DWORD count) {
    DWORD limit = 0;
    DWORD size = sizeof(limit);
    if (!InternetQueryOptionW(nullptr, INTERNET_OPTION_MAX_CONNS_PER_SERVER, &limit, &size)) {
      return false;
    }
    limit += count;
    return InternetSetOptionW(nullptr, INTERNET_OPTION_MAX_CONNS_PER_SERVER, &limit, size);
  }

  DWORD added_;
};

}  // namespace

void DownloadEngine::DownloadThreadProc() {
  {
    const ConnectionAllowance allowance(max_connections_);
    win::AtBoundary([this] { RunDownloadLoop(); });
    const bool closed = win::AtBoundary([this] { return CloseAll(); });
    if (!closed && job_.result == DE_SUCCEEDED) job_.result = DE_FAILED;
  }
  DiscardMetalinkDocument();
  OnEngineEvent(job_.result, nullptr);
}

void DownloadEngine::RunDownloadLoop() {
  if (!Raise(DE_STARTED)) return;
  job_.start_tick = GetTickCount();
  job_.speed = SpeedMeter(job_.start_tick);
  max_connections_ = std::min(max_connections_, kMaxConnections);
  if (!OpenConnection(ConnectionState::kOpen)) return;

  while (job_.result != DE_SUCCEEDED && !connections_.empty()) {
    const bool timed_out = job_.timeout.count() > 0 && TimeSince(job_.start_tick) > job_.timeout;
    if (cancelled_ || timed_out) {
      job_.result = HasWholeFile() ? DE_SUCCEEDED : DE_CANCELLED;
      return;
    }
    if (!RunPass()) return;
  }
}

bool DownloadEngine::RunPass() {
  UpdateEstimates();
  win::Milliseconds wait = kLongestWait;
  for (auto connection = connections_.begin(); connection != connections_.end(); ++connection) {
    const win::Milliseconds ready = connection->TimeUntilReady();
    const win::Milliseconds overdue = connection->TimeUntilOverdue();
    wait = std::min({wait, ready, overdue});
    if (wait > win::Milliseconds::zero()) continue;
    // It goes to the back, or a fast connection would keep the others from their turn.
    connections_.splice(connections_.end(), connections_, connection);
    // An answer that has come is judged, however late.
    if (ready > win::Milliseconds::zero()) return OnMirrorSilent(*connection);
    connection->retry_timer.reset();
    return RunHandler(*connection);
  }
  const DWORD woken = WaitForSingleObject(settings_.wake->Get(), win::ToTimeout(wait));
  if (woken == WAIT_TIMEOUT) return job_.last_event != DE_PROGRESS || RaiseProgressIfDue();
  return woken == WAIT_OBJECT_0;
}

bool DownloadEngine::RunHandler(DownloadConnection& connection) {
  // In the order of ConnectionState.
  static constexpr bool (DownloadEngine::*kHandlers[])(DownloadConnection&) = {
      &DownloadEngine::OnOpen,
      &DownloadEngine::OnConnected,
      &DownloadEngine::OnRequestSent,
      &DownloadEngine::OnFirstResponse,
      &DownloadEngine::OnRangeOpen,
      &DownloadEngine::OnRangeConnected,
      &DownloadEngine::OnRangeRequestSent,
      &DownloadEngine::OnRangeResponse,
      &DownloadEngine::ReadBlock,
      &DownloadEngine::OnDataRead,
      &DownloadEngine::OnSegmentFinished,
  };
  static_assert(std::size(kHandlers) == static_cast<size_t>(ConnectionState::kSegmentFinished) + 1);
  return (this->*kHandlers[static_cast<size_t>(connection.state)])(connection);
}

void DownloadEngine::UpdateEstimates() {
  job_.speed.Sample(GetTickCount());
  job_.elapsed = std::chrono::floor<std::chrono::seconds>(TimeSince(job_.start_tick));
  const bool known = GetSpeed() != 0 && total_size_ != kUnknownSize;
  job_.remaining = std::chrono::seconds(known ? (total_size_ - done_size_) / GetSpeed() : 0);
}

bool DownloadEngine::Raise(DownloadEvent event, void* parameter) {
  return OnEngineEvent(event, parameter) != 0;
}

bool DownloadEngine::RaiseProgressIfDue() {
  if (TimeSince(last_progress_tick_) <= kProgressInterval) return true;
  last_progress_tick_ = GetTickCount();
  return Raise(DE_PROGRESS);
}

}  // namespace ostrel::download
