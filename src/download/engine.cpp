#include "download/engine.h"

#include <algorithm>

#include "download/metalink.h"
#include "download/user_agent.h"
#include "util/text.h"
#include "win/fault_guard.h"
#include "win/module.h"

namespace ostrel::download {
namespace {

constexpr uint32_t kNoValue = 0xFFFFFFFF;
constexpr DWORD kSettleMilliseconds = 10;

}  // namespace

DownloadEngine::DownloadEngine(win::Milliseconds retry_delay) : retry_delay_(retry_delay) {
  // Both may need the loader lock, which a worker cannot get once the library is being unloaded.
  PinWinInet();
  GetDefaultUserAgent();
}

// Only an unload may terminate a thread, and that calls `Stop` with its own limit first. The
// callbacks that WinINet may still be making keep what they use alive.
DownloadEngine::~DownloadEngine() {
  Cancel();
  worker_.Stop(win::kForever);
  if (!win::IsProcessExiting()) ReleaseWorker();
}

void DownloadEngine::Reset() {
  Cancel();
  worker_.Stop(win::kForever);
  ReleaseWorker();
  job_ = {};
  total_size_ = kUnknownSize;
  done_size_ = 0;
  settings_.options = {};
  settings_.connect_flags = 0;
}

void DownloadEngine::SetUrl(std::wstring_view url) {
  // One character more than fits is enough for `Start` to refuse the address, where a cut one
  // would be fetched as another. The fragment is never sent, and is measured by itself.
  const std::wstring_view sent = url.substr(0, url.find(L'#'));
  job_.url = std::wstring(sent.substr(0, kUrlCapacity)) +
             std::wstring(url.substr(sent.size(), kUrlCapacity));
}

void DownloadEngine::SetSavePath(std::wstring_view path) {
  job_.save_path = util::CutText(path, MAX_PATH);
}

void DownloadEngine::SetCallback(DownloadCallback callback, void* context) {
  callback_ = callback;
  callback_context_ = context;
}

void DownloadEngine::SetRequestOptions(RequestOptions options) {
  settings_.options = LimitRequestOptions(std::move(options));
}

size_t DownloadEngine::AddMirrors(std::span<const std::wstring> urls) {
  for (const std::wstring& url : urls) {
    if (auto mirror = CrackUrl(url)) job_.mirrors.push_back(std::move(*mirror));
  }
  return job_.mirrors.size();
}

bool DownloadEngine::Start() {
  if (started_) return false;
  MetalinkChoice choice = SplitMetalinkChoice(std::move(job_.url));
  job_.url = std::move(choice.url);
  job_.metalink_file_index = choice.file_index;
  if (!PrepareUrl() || !settings_.wake->Get()) return false;
  cancelled_ = false;
  job_.result = DE_FAILED;
  started_ = worker_.Start([this] { win::RunGuarded([this] { DownloadThreadProc(); }); });
  return started_;
}

void DownloadEngine::Cancel() {
  cancelled_ = true;
  settings_.wake->Set();
}

void DownloadEngine::WaitForThread() {
  if (!started_) return;
  worker_.Wait(win::kForever);
  ReleaseWorker();
  Sleep(kSettleMilliseconds);
}

bool DownloadEngine::HoldsThreads() {
  if (worker_.IsRunning() || !connections_.empty()) return true;
  closing_channels_.remove_if([](const auto& channel) { return channel->IsClosed(); });
  return !closing_channels_.empty();
}

bool DownloadEngine::Stop(win::Milliseconds limit) {
  if (win::IsProcessExiting()) return true;
  const win::Deadline deadline(limit);
  Cancel();
  bool ended = worker_.Stop(limit);
  if (ended) {
    ReleaseWorker();
  } else {
    AbandonWorker();
  }
  for (const auto& channel : closing_channels_) {
    ended = channel->Stop(deadline) && ended;
  }
  closing_channels_.clear();
  return WaitForStatusCallbacks(deadline) && ended;
}

int DownloadEngine::OnEngineEvent(int event, void* /*parameter*/) {
  const bool receiving_again = event == DE_RECEIVING && job_.last_event == DE_RECEIVING;
  if (IsFetchingDocument() || event < job_.last_event || receiving_again) return 1;
  job_.last_event = event;
  return callback_ ? callback_(this, event, callback_context_) : 1;
}

size_t DownloadEngine::GetHostByteCounters(HostByteCounter* buffer, size_t capacity) const {
  if (!buffer) return job_.host_counters.size();
  const size_t count = std::min(capacity, job_.host_counters.size());
  std::copy_n(job_.host_counters.begin(), count, buffer);
  return count;
}

size_t DownloadEngine::AppendValue(uint32_t value) {
  job_.values.push_back(value);
  return job_.values.size() - 1;
}

uint32_t DownloadEngine::GetValue(size_t index) const {
  return index < job_.values.size() ? job_.values[index] : kNoValue;
}

bool DownloadEngine::PrepareUrl() {
  if (!job_.mirrors.empty()) return true;
  std::optional<UrlRecord> record = CrackUrl(job_.url);
  if (record) job_.main_url = std::move(*record);
  return record.has_value();
}

void DownloadEngine::AbandonWorker() {
  started_ = false;
  for (DownloadConnection& connection : connections_) {
    if (Channel* channel = connection.GetChannel()) channel->Abandon();
    // Its own thread may still be at work; `Stop` waits for it.
    if (connection.ftp) closing_channels_.push_back(std::move(connection.ftp));
  }
  connections_.clear();
  file_.Abandon();
  // The document stays on disk: the worker may have been reading it.
  job_.document_path.clear();
}

void DownloadEngine::ReleaseWorker() {
  started_ = false;
  // A worker that faulted or was terminated has closed nothing.
  CloseConnections();
  file_.Close();
  DiscardMetalinkDocument();
}

}  // namespace ostrel::download
