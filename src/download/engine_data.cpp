#include <algorithm>

#include "download/engine.h"

namespace ostrel::download {

bool DownloadEngine::PickSegment(DownloadConnection& connection, std::optional<uint64_t> old_end) {
  DownloadSegment* segment = TakeSegment(job_.segments, old_end);
  // A connection that loses its segment closes at its next step, and has no marks to clear then.
  for (DownloadConnection& other : connections_) {
    if (other.segment == segment) other.segment = nullptr;
  }
  connection.segment = segment;
  return segment != nullptr;
}

void DownloadEngine::ReleaseSegment(DownloadConnection& connection) {
  const DownloadSegment* finished = std::exchange(connection.segment, nullptr);
  job_.segments.remove_if([&](const DownloadSegment& segment) { return &segment == finished; });
}

bool DownloadEngine::OpenOutputFile() {
  if (file_.IsOpen()) return true;
  const std::wstring& path = IsFetchingDocument() ? job_.document_path : job_.save_path;
  const uint64_t size = total_size_;
  const std::optional<uint64_t> free_space = QueryFreeSpace(path);
  if (!free_space) return false;
  if (size != kUnknownSize && *free_space <= size) {
    job_.failure_reason = FailureReason::kDiskFull;
    return false;
  }
  if (!file_.Open(path)) return FailOnFile();
  if (!job_.ranges_mode) return file_.SetDataSize(0) || FailOnFile();

  if (std::optional<SegmentList> unfinished = file_.ReadResumeTrailer(size)) {
    job_.segments = std::move(*unfinished);
    job_.done_at_start = size;
    for (const DownloadSegment& segment : job_.segments) {
      job_.done_at_start -= segment.Remaining();
    }
    done_size_ = job_.done_at_start;
    return true;
  }
  if (max_connections_ == 0) max_connections_ = kDefaultConnections;
  job_.segments = {{.end = size - 1}};
  return file_.SetDataSize(size) || FailOnFile();
}

bool DownloadEngine::FailOnFile() {
  job_.failure_error = GetLastError();
  job_.failure_reason = job_.failure_error == ERROR_DISK_FULL ? FailureReason::kDiskFull
                                                              : FailureReason::kCannotCreateFile;
  return false;
}

bool DownloadEngine::ReadBlock(DownloadConnection& connection) {
  const uint64_t wanted =
      connection.segment ? connection.segment->Remaining() : total_size_ - done_size_;
  uint64_t length = std::min<uint64_t>(wanted, kBlockSize);
  // Each byte starts the share again, so a mirror that keeps sending is kept however slowly.
  Channel& channel = *connection.GetChannel();
  if (StartSilenceShare(connection)) {
    // A read may wait for the whole of its length: so the first byte is waited for, and then only
    // what has come is read.
    if (!std::exchange(connection.data_awaited, true) && channel.AwaitData()) return true;
    connection.data_awaited = false;
    if (const DWORD available = channel.Available(); available != 0) {
      length = std::min<uint64_t>(length, available);
    }
  }
  connection.state = ConnectionState::kDataRead;
  return channel.Read(length);
}

bool DownloadEngine::OnDataRead(DownloadConnection& connection) {
  const std::optional<std::string_view> block = connection.GetChannel()->Block();
  if (!block || block->empty()) return OnEndOfData(connection, !block);
  if (!WriteData(connection, *block) || !RaiseProgressIfDue()) return false;

  const bool finished =
      connection.segment ? connection.segment->Remaining() == 0 : done_size_ == total_size_;
  connection.state = finished ? ConnectionState::kSegmentFinished : ConnectionState::kReadBlock;
  return !finished || !connection.segment || Raise(DE_PROGRESS);
}

bool DownloadEngine::OnEndOfData(DownloadConnection& connection, bool read_failed) {
  if (connection.segment) {
    connection.segment->Interrupt();
    Retry(connection, ConnectionState::kRangeOpen, RetryKind::kCounted);
    return true;
  }
  // A body of known size is never read to its end, unless that comes too soon.
  if (read_failed || total_size_ != kUnknownSize) return false;
  if (connection.ftp) connection.ftp->FinishTransfer();
  connection.state = ConnectionState::kSegmentFinished;
  return true;
}

bool DownloadEngine::WriteData(DownloadConnection& connection, std::string_view block) {
  if (!IsWithinMaxSize(GetDoneSize() + block.size())) return false;
  DownloadSegment* segment = connection.segment;
  if (!file_.Write(segment ? segment->NextOffset() : GetDoneSize(), block)) return false;
  done_size_ += block.size();
  job_.speed.Count(block.size());
  CountHostBytes(connection, block.size());
  if (!segment) return true;
  segment->done += block.size();
  return file_.WriteResumeTrailer(job_.segments);
}

void DownloadEngine::CountHostBytes(const DownloadConnection& connection, uint32_t bytes) {
  connection.GetChannel()->Reports().Read([&](const Report& report) {
    std::vector<HostByteCounter>& counters = job_.host_counters;
    auto counter = std::ranges::find(counters, report.resolved_address, &HostByteCounter::address);
    if (counter == counters.end()) counter = counters.insert(counter, {report.resolved_address});
    counter->bytes += bytes;
  });
}

bool DownloadEngine::OnSegmentFinished(DownloadConnection& connection) {
  if (IsFetchingDocument()) return OnMetalinkDocument();
  if (!connection.segment) {
    // With no size to go by, it is for the server to say that the data was complete.
    const bool complete =
        HasWholeFile() || (connection.GetChannel()->Succeeded() && IsExpectedSize(done_size_));
    if (complete) job_.result = DE_SUCCEEDED;
    return complete;
  }

  const uint64_t old_end = connection.segment->end;
  ReleaseSegment(connection);
  if (HasWholeFile()) {
    job_.result = DE_SUCCEEDED;
  } else if (!PickSegment(connection, old_end)) {
    CloseConnection(connection);
  } else if (connection.segment->start == old_end + 1) {
    // The request was open-ended, so its response goes on with just these bytes.
    connection.segment->active = 1;
    connection.state = ConnectionState::kReadBlock;
  } else {
    CloseChannel(connection);
    connection.state = ConnectionState::kRangeOpen;
  }
  return true;
}

bool DownloadEngine::HasWholeFile() const { return file_.IsOpen() && done_size_ == total_size_; }

bool DownloadEngine::CloseAll() {
  CloseConnections();
  if (!file_.IsOpen()) return true;
  const bool finished =
      !job_.ranges_mode ||
      (HasWholeFile() ? file_.StripResumeTrailer() : file_.WriteResumeTrailer(job_.segments));
  file_.Close(job_.last_modified);
  return finished;
}

}  // namespace ostrel::download
