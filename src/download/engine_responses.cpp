#include <algorithm>

#include "download/engine.h"
#include "download/metalink.h"
#include "download/response_headers.h"
#include "util/text.h"

namespace ostrel::download {
namespace {

constexpr std::chrono::seconds kReceiveTimeout{20};
/// Once the server has turned a connection away, those that it serves are worth waiting for.
constexpr std::chrono::seconds kPatientReceiveTimeout{90};

/// A request that failed may still have a status to act on, but never a body to read.
int RecordStatus(const DownloadConnection& connection) {
  const int status = QueryStatusCode(connection.http->Request());
  const bool has_body = status == HTTP_STATUS_OK || status == HTTP_STATUS_PARTIAL_CONTENT;
  return connection.url->http_status = has_body && !connection.http->Succeeded() ? 0 : status;
}

bool IsRedirect(int status) {
  return status == HTTP_STATUS_MOVED || status == HTTP_STATUS_REDIRECT ||
         status == HTTP_STATUS_REDIRECT_METHOD || status == HTTP_STATUS_REDIRECT_KEEP_VERB ||
         status == HTTP_STATUS_PERMANENT_REDIRECT;
}

std::optional<UrlRecord> CrackLocation(const DownloadConnection& connection, int status) {
  const HttpChannel& channel = *connection.http;
  return CrackRedirect(channel.Url(), QueryLocation(channel.Request()), status);
}

void RecordResponseTime(const DownloadConnection& connection) {
  if (connection.url->response_time != UrlRecord::kBeingMeasured) return;
  // An answer within one tick must not read as "not tried".
  connection.url->response_time = std::max<DWORD>(GetTickCount() - connection.start_tick, 1);
}

void BeginSegmentData(DownloadConnection& connection) {
  connection.GetChannel()->SetReceiveTimeout(kReceiveTimeout);
  connection.segment->active = 1;
  connection.state = ConnectionState::kReadBlock;
}

}  // namespace

bool DownloadEngine::OnFirstResponse(DownloadConnection& connection) {
  return connection.http ? OnFirstHttpResponse(connection) : OnFirstFtpResponse(connection);
}

bool DownloadEngine::OnFirstHttpResponse(DownloadConnection& connection) {
  const HttpChannel& channel = *connection.http;
  const HINTERNET request = channel.Request();
  job_.http_status = RecordStatus(connection);
  if (IsRedirect(job_.http_status)) return FollowRedirect(connection);
  if (job_.http_status != HTTP_STATUS_OK) {
    if (job_.metalink_mode) return RefuseFirstResponse(connection);
    if (job_.http_status != HTTP_STATUS_NOT_FOUND) return RefuseFirstResponse(connection);
    job_.failure_reason = FailureReason::kNotFound;
    return GiveUpSource(connection, ConnectionState::kOpen);
  }

  const uint64_t size = channel.ContentLength().value_or(kUnknownSize);
  const bool ranges_supported = !settings_.options.body && CheckRangeSupport(request);
  const bool is_document = IsMetalinkResponse(request);
  if (!IsUsableSource(size, ranges_supported) || (is_document && job_.metalink_mode)) {
    return RefuseFirstResponse(connection);
  }
  if (!IsExpectedSize(size)) return GiveUpSource(connection, ConnectionState::kOpen);

  if (!connection.uses_mirror) job_.server_file_name = QueryServerFileName(request);
  job_.content_type = QueryContentType(request);
  if (is_document) {
    return BeginMetalinkDocument() && AcceptFirstResponse(connection, size, false);
  }
  if (!job_.last_modified) job_.last_modified = QueryLastModified(request);
  return AcceptFirstResponse(connection, size, ranges_supported);
}

bool DownloadEngine::OnFirstFtpResponse(DownloadConnection& connection) {
  FtpChannel& channel = *connection.ftp;
  if (!channel.TakeFile()) {
    // The server cannot reach our data port, so we are to reach for one of its own.
    if (HasFtpReply(channel.Reports().Read(&Report::response_text), L"425")) {
      settings_.connect_flags = INTERNET_FLAG_PASSIVE;
    }
    return RefuseFirstResponse(connection);
  }
  const uint64_t size = channel.ContentLength().value_or(kUnknownSize);
  const bool ranges_supported =
      size != kUnknownSize && channel.Reports().Read(&Report::restart_confirmed);
  if (!IsUsableSource(size, ranges_supported)) return RefuseFirstResponse(connection);
  if (size != kUnknownSize && !IsExpectedSize(size)) {
    return GiveUpSource(connection, ConnectionState::kOpen);
  }
  return AcceptFirstResponse(connection, size, ranges_supported);
}

bool DownloadEngine::IsUsableSource(uint64_t size, bool ranges_supported) const {
  return (total_size_ == kUnknownSize || total_size_ == size) &&
         (ranges_supported || !job_.metalink_mode);
}

bool DownloadEngine::IsExpectedSize(uint64_t size) const {
  return job_.expected_size == 0 || job_.expected_size == size;
}

bool DownloadEngine::IsWithinMaxSize(uint64_t size) const {
  const uint64_t limit =
      IsFetchingDocument() ? std::min(job_.max_size, kMaxMetalinkDocumentSize) : job_.max_size;
  return size <= limit;
}

bool DownloadEngine::RefuseFirstResponse(DownloadConnection& connection) {
  Retry(connection, ConnectionState::kOpen, RetryKind::kCounted);
  return true;
}

bool DownloadEngine::FollowRedirect(DownloadConnection& connection) {
  std::optional<UrlRecord> target = CrackLocation(connection, job_.http_status);
  if (!target) return GiveUpSource(connection, ConnectionState::kOpen);
  if (!connection.uses_mirror) job_.redirect_url = util::CutText(target->address, kUrlCapacity);
  *connection.url = std::move(*target);
  CloseConnection(connection);
  return OpenConnection(ConnectionState::kOpen);
}

bool DownloadEngine::FollowRangeRedirect(DownloadConnection& connection, int status) {
  std::optional<UrlRecord> target = CrackLocation(connection, status);
  if (!target) return DropRangeResponse(connection);
  // The source stays as it is: many a server sends each request to an address of its own.
  connection.redirect = std::move(*target);
  CloseChannel(connection);
  connection.state = ConnectionState::kRangeOpen;
  return true;
}

bool DownloadEngine::AcceptFirstResponse(DownloadConnection& connection, uint64_t size,
                                         bool ranges_supported) {
  // Known before a byte is fetched; otherwise each block is measured as it comes.
  if (size != kUnknownSize && !IsWithinMaxSize(size)) return false;
  // A document is read to its end, and its size is no size of the file that it leads to.
  if (IsFetchingDocument()) job_.document_size = size;
  total_size_ = IsFetchingDocument() ? kUnknownSize : size;
  job_.ranges_mode = ranges_supported;
  RecordResponseTime(connection);
  if (!Raise(DE_CONNECTED, connection.GetChannel()->Request()) || !Raise(DE_HEADERS) ||
      !OpenOutputFile() || !Raise(DE_FILE_READY)) {
    return false;
  }
  if (job_.ranges_mode) return BeginSegments(connection);
  connection.state =
      total_size_ == 0 ? ConnectionState::kSegmentFinished : ConnectionState::kReadBlock;
  return Raise(DE_RECEIVING);
}

bool DownloadEngine::BeginSegments(DownloadConnection& connection) {
  if (HasWholeFile()) {
    job_.result = DE_SUCCEEDED;
    return true;
  }
  if (!PickSegment(connection)) {
    CloseConnection(connection);
    return true;
  }
  if (connection.segment->start == 0) {
    BeginSegmentData(connection);
  } else {
    // This response delivers the file from its first byte.
    Retry(connection, ConnectionState::kRangeOpen, RetryKind::kNotCounted);
  }
  if (!job_.metalink_mode) OpenFurtherConnections(ConnectionState::kRangeOpen);
  return Raise(DE_RECEIVING);
}

bool DownloadEngine::OnRangeResponse(DownloadConnection& connection) {
  if (!connection.segment) {
    CloseConnection(connection);
    return true;
  }
  if (connection.http) return OnHttpRangeResponse(connection);
  if (!connection.ftp->TakeFile()) {
    Retry(connection, ConnectionState::kRangeOpen, RetryKind::kCounted);
    return true;
  }
  // Unless the server agreed to the restart, it is sending the file from its first byte.
  const bool restarted = connection.ftp->Reports().Read(&Report::restart_confirmed);
  return restarted ? AcceptRangeResponse(connection) : DropRangeResponse(connection);
}

bool DownloadEngine::OnHttpRangeResponse(DownloadConnection& connection) {
  const int status = RecordStatus(connection);
  if (IsRedirect(status)) return FollowRangeRedirect(connection, status);
  switch (status) {
    case HTTP_STATUS_PARTIAL_CONTENT:
      break;
    case HTTP_STATUS_SERVER_ERROR:
      Retry(connection, ConnectionState::kRangeOpen, RetryKind::kCounted);
      return true;
    case HTTP_STATUS_NOT_FOUND:
      return GiveUpRangeSource(connection);
    default:
      return DropRangeResponse(connection);
  }
  const uint64_t start = connection.segment->start;
  // Ranges are only taken of bytes that come as they are, so an encoded part is another file's.
  const HINTERNET request = connection.http->Request();
  if (IsContentEncoded(request) || QueryContentRangeStart(request) != start) {
    return DropRangeResponse(connection);
  }
  const std::optional<uint64_t> length = connection.http->ContentLength();
  if (length && !IsExpectedSize(start + *length)) return GiveUpRangeSource(connection);
  if (length == total_size_ - start) return AcceptRangeResponse(connection);
  CloseConnection(connection);
  return true;
}

bool DownloadEngine::GiveUpRangeSource(DownloadConnection& connection) {
  // What the target of a redirect answers says nothing of the source, which may send the next
  // request elsewhere.
  if (connection.http->Url().redirects != connection.url->redirects) {
    return DropRangeResponse(connection);
  }
  return GiveUpSource(connection, ConnectionState::kRangeOpen);
}

bool DownloadEngine::AcceptRangeResponse(DownloadConnection& connection) {
  RecordResponseTime(connection);
  BeginSegmentData(connection);
  return true;
}

bool DownloadEngine::DropRangeResponse(DownloadConnection& connection) {
  CloseConnection(connection);
  SetReceiveTimeoutAll(kPatientReceiveTimeout);
  return true;
}

}  // namespace ostrel::download
