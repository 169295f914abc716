#pragma once

#include "win/windows.h"

#include <atomic>
#include <chrono>
#include <list>
#include <span>
#include <string>
#include <vector>

#include "download/connection.h"
#include "download/download_item.h"
#include "download/events.h"
#include "download/output_file.h"
#include "download/request_options.h"
#include "download/speed_meter.h"
#include "win/thread.h"

namespace ostrel::download {

constexpr uint64_t kUnknownSize = ~uint64_t{0};
constexpr win::Milliseconds kRetryDelay = std::chrono::seconds(10);

/// The bytes received from one server address.
struct HostByteCounter {
  std::wstring address;
  uint32_t bytes = 0;
};

/// Fetches one FTP, HTTP or HTTPS address into one file, on a worker thread of its own and over
/// several connections where the server allows it.
///
/// For each download: `Cancel`, `WaitForThread`, `Reset`, the setters, `Start`. These belong to
/// the owner, one call at a time. `Cancel`, `GetTotalSize` and `GetDoneSize` are safe from any
/// thread. The other getters are for the callback, and for the owner while no worker runs.
class DownloadEngine {
 public:
  explicit DownloadEngine(win::Milliseconds retry_delay = kRetryDelay);
  DownloadEngine(const DownloadEngine&) = delete;
  DownloadEngine& operator=(const DownloadEngine&) = delete;
  /// Cancels, and waits for the worker and whatever it left closing, without terminating any.
  /// That may take as long as an FTP server holds WinINet up: an owner that must not wait for a
  /// server lets go of the engine only once `HoldsThreads` is false, or after `Stop`. A derived
  /// class calls `Stop` in its own destructor.
  virtual ~DownloadEngine();

  /// Forgets the last download and all that was set for it, except for the callback, the number
  /// of connections and the download item.
  void Reset();

  /// The address may end in "#MetalinkFile" and the index of a metalink document's entry. One
  /// that does not fit an address is refused by `Start`.
  void SetUrl(std::wstring_view url);
  /// The path needs a drive letter.
  void SetSavePath(std::wstring_view path);
  void SetCallback(DownloadCallback callback, void* context);
  /// 5 at first; no more than 10 are used.
  void SetMaxConnections(uint32_t count) { max_connections_ = count; }
  /// For the whole download; 0 is none.
  void SetTimeout(win::Milliseconds limit) { job_.timeout = limit; }
  /// Without an item that passes the privacy gate the download fails.
  void SetDownloadItem(const DownloadItem& item) { settings_.item = item; }
  void SetRequestOptions(RequestOptions options);
  /// A source of another size is given up; 0 accepts any.
  void SetExpectedSize(uint64_t size) { job_.expected_size = size; }
  /// A download that announces more bytes, or brings more, fails without writing them. Unbounded
  /// after `Reset`.
  void SetMaxSize(uint64_t bytes) { job_.max_size = bytes; }
  /// Sources to use in place of the address. Skips unusable ones; gives the number of mirrors.
  size_t AddMirrors(std::span<const std::wstring> urls);

  /// False, and no event follows, for an unusable address, when the last worker has not been
  /// waited for, or when there is no thread to be had.
  bool Start();

  /// Asks the worker to stop and returns at once. The callback still receives its final event.
  void Cancel();

  /// Waits for the worker without a limit. Not for the callback. The worker itself never waits
  /// for a server.
  void WaitForThread();

  /// After `WaitForThread`: whether a thread is still at work for the engine, such as one that
  /// closes an FTP connection and waits for its server meanwhile. Never waits.
  bool HoldsThreads();

  /// Cancels, and ends all use of this library's code for the engine: its threads have left it,
  /// and WinINet will not call it again. Fit for DllMain. A worker that has not begun is withdrawn
  /// and raises no event. False when a thread had to be terminated at the limit: what it was
  /// using is then left open, never closed.
  bool Stop(win::Milliseconds limit);

  /// Passes an event to the callback unless it would go backwards. Gives the callback's answer,
  /// or 1. The parameter of DE_CONNECTED is the request's handle.
  virtual int OnEngineEvent(int event, void* parameter);

  /// `kUnknownSize` until a server has told. A download of known size that is cut short fails, as
  /// does one whose read fails. One of unknown size (a body in chunks, an encoded one, or one that
  /// the server ends by closing the connection) may break off where the system sees nothing amiss,
  /// and then succeeds.
  uint64_t GetTotalSize() const { return total_size_; }
  uint64_t GetDoneSize() const { return done_size_; }
  /// The part of the done size that a resumed file already held.
  uint64_t GetDoneAtStart() const { return job_.done_at_start; }
  /// Bytes per second; 0 for the first three seconds.
  uint32_t GetSpeed() const { return job_.speed.BytesPerSecond(); }
  std::chrono::seconds GetElapsed() const { return job_.elapsed; }
  /// 0 while the size or the speed is unknown.
  std::chrono::seconds GetRemaining() const { return job_.remaining; }

  /// The final event; 0 before `Start`.
  int GetResult() const { return job_.result; }
  FailureReason GetFailureReason() const { return job_.failure_reason; }
  /// The system's error behind `FailureReason::kCannotCreateFile`.
  DWORD GetFailureError() const { return job_.failure_error; }
  uint32_t GetRetryCount() const { return job_.retry_count; }
  /// Of the last first response.
  int GetHttpStatus() const { return job_.http_status; }
  const std::wstring& GetRedirectUrl() const { return job_.redirect_url; }
  /// As the server or the metalink document gives it: never use it as a path unchecked.
  const std::wstring& GetServerFileName() const { return job_.server_file_name; }
  const std::wstring& GetContentType() const { return job_.content_type; }
  uint32_t GetMetalinkFileCount() const { return job_.metalink_file_count; }
  DownloadItem& GetDownloadItem() { return settings_.item; }
  size_t GetConnectionCount() const { return connections_.size(); }

  /// Copies the first counters and gives their number; without a buffer, the number there are.
  size_t GetHostByteCounters(HostByteCounter* buffer, size_t capacity) const;

  /// Numbers that the owner keeps with a download. An index past the end gives 0xFFFFFFFF.
  size_t AppendValue(uint32_t value);
  uint32_t GetValue(size_t index) const;

 private:
  /// Whether a retry follows a failure, or only a change of request.
  enum class RetryKind { kCounted, kNotCounted };

  /// What belongs to one download.
  struct Job {
    std::wstring url;
    std::wstring save_path;
    win::Milliseconds timeout{};
    uint64_t expected_size = 0;
    uint64_t max_size = kUnknownSize;
    UrlRecord main_url;
    std::vector<UrlRecord> mirrors;
    std::vector<uint32_t> values;

    int last_event = DE_STARTED;
    int result = 0;
    FailureReason failure_reason = FailureReason::kNone;
    DWORD failure_error = ERROR_SUCCESS;
    uint32_t retry_count = 0;

    int http_status = kNoHttpStatus;
    std::wstring redirect_url;
    std::wstring server_file_name;
    std::wstring content_type;
    std::optional<FILETIME> last_modified;

    bool ranges_mode = false;
    SegmentList segments;
    uint64_t done_at_start = 0;

    bool metalink_mode = false;
    /// None: the address asked for an entry that no document has.
    std::optional<uint32_t> metalink_file_index = 0;
    uint32_t metalink_file_count = 0;
    /// The temporary file, while a metalink document is being fetched. No events pass meanwhile.
    std::wstring document_path;
    /// The length that the document's server announced, if any.
    uint64_t document_size = kUnknownSize;

    DWORD start_tick = 0;
    SpeedMeter speed;
    std::chrono::seconds elapsed{};
    std::chrono::seconds remaining{};
    std::vector<HostByteCounter> host_counters;
  };

  // engine.cpp
  bool PrepareUrl();
  void ReleaseWorker();
  void AbandonWorker();

  // engine_loop.cpp
  void DownloadThreadProc();
  void RunDownloadLoop();
  bool RunPass();
  bool RunHandler(DownloadConnection& connection);
  void UpdateEstimates();
  bool Raise(DownloadEvent event, void* parameter = nullptr);
  bool RaiseProgressIfDue();

  // engine_connections.cpp. A handler that answers false fails the download.
  bool OpenConnection(ConnectionState state);
  void OpenFurtherConnections(ConnectionState state);
  bool Connect(DownloadConnection& connection);
  /// Passes over sources that cannot be reached now, unless the connection is the only one.
  bool ChooseMirror(DownloadConnection& connection);
  /// False for a source while its server holds up as many closing connections as it may, or the
  /// servers together as many as all of them may.
  static bool IsReachable(const UrlRecord& url);
  static bool IsReachable(const DownloadConnection& connection);
  /// Whether a mirror other than the connection's own could be taken now, other than one left for
  /// its silence.
  bool HasOtherSource(const DownloadConnection& connection) const;
  void CloseChannel(DownloadConnection& connection);
  void CloseConnection(DownloadConnection& connection);
  void CloseConnections();
  void Retry(DownloadConnection& connection, ConnectionState state, RetryKind kind);
  bool GiveUpSource(DownloadConnection& connection, ConnectionState replacement);
  void SetReceiveTimeoutAll(win::Milliseconds limit);
  bool OpenRequest(DownloadConnection& connection, std::optional<uint64_t> offset,
                   ConnectionState replacement);
  /// For a source that cannot be reached now: the connection closes, or, as the last one, has
  /// `replacement` take another source, or waits to begin again in `replacement`. The source is
  /// not given up.
  bool PassOver(DownloadConnection& connection, ConnectionState replacement);
  /// In metalink mode, gives the connection's mirror its share of the limit to answer, or to send
  /// the next bytes of its body. Whether it has such a share.
  bool StartSilenceShare(DownloadConnection& connection);
  /// A mirror that has kept silent past its share is left for the next, unless it is the last.
  bool OnMirrorSilent(DownloadConnection& connection);
  bool SendBody(DownloadConnection& connection, ConnectionState next, ConnectionState again);
  bool OnOpen(DownloadConnection& connection);
  bool OnConnected(DownloadConnection& connection);
  bool OnRequestSent(DownloadConnection& connection);
  bool OnRangeOpen(DownloadConnection& connection);
  bool OnRangeConnected(DownloadConnection& connection);
  bool OnRangeRequestSent(DownloadConnection& connection);

  // engine_responses.cpp
  bool OnFirstResponse(DownloadConnection& connection);
  bool OnFirstHttpResponse(DownloadConnection& connection);
  bool OnFirstFtpResponse(DownloadConnection& connection);
  bool IsUsableSource(uint64_t size, bool ranges_supported) const;
  bool IsExpectedSize(uint64_t size) const;
  /// Whether a body of that size may be written: for a metalink document, one of its own size.
  bool IsWithinMaxSize(uint64_t size) const;
  bool RefuseFirstResponse(DownloadConnection& connection);
  /// The source becomes the target, and a new connection asks it for the whole file.
  bool FollowRedirect(DownloadConnection& connection);
  /// The connection asks the target for its segment next.
  bool FollowRangeRedirect(DownloadConnection& connection, int status);
  bool AcceptFirstResponse(DownloadConnection& connection, uint64_t size, bool ranges_supported);
  bool BeginSegments(DownloadConnection& connection);
  bool OnRangeResponse(DownloadConnection& connection);
  bool OnHttpRangeResponse(DownloadConnection& connection);
  bool GiveUpRangeSource(DownloadConnection& connection);
  bool AcceptRangeResponse(DownloadConnection& connection);
  bool DropRangeResponse(DownloadConnection& connection);

  // engine_data.cpp
  bool PickSegment(DownloadConnection& connection, std::optional<uint64_t> old_end = {});
  void ReleaseSegment(DownloadConnection& connection);
  bool OpenOutputFile();
  bool FailOnFile();
  bool ReadBlock(DownloadConnection& connection);
  bool OnDataRead(DownloadConnection& connection);
  bool OnEndOfData(DownloadConnection& connection, bool read_failed);
  bool WriteData(DownloadConnection& connection, std::string_view block);
  void CountHostBytes(const DownloadConnection& connection, uint32_t bytes);
  bool OnSegmentFinished(DownloadConnection& connection);
  bool HasWholeFile() const;
  bool CloseAll();

  // engine_metalink.cpp
  bool IsFetchingDocument() const { return !job_.document_path.empty(); }
  bool BeginMetalinkDocument();
  bool OnMetalinkDocument();
  bool ReadMetalink();
  void DiscardMetalinkDocument();

  const win::Milliseconds retry_delay_;
  DownloadCallback callback_ = nullptr;
  void* callback_context_ = nullptr;
  uint32_t max_connections_ = kDefaultConnections;
  DWORD last_progress_tick_ = 0;
  ChannelSettings settings_;

  Job job_;
  std::atomic<uint64_t> total_size_ = kUnknownSize;
  std::atomic<uint64_t> done_size_ = 0;
  OutputFile file_;
  /// The one that has waited longest for its turn comes first.
  std::list<DownloadConnection> connections_;
  /// Channels whose own threads are still closing them.
  std::list<std::unique_ptr<FtpChannel>> closing_channels_;

  std::atomic<bool> cancelled_ = false;
  bool started_ = false;
  win::Thread worker_;
};

}  // namespace ostrel::download
