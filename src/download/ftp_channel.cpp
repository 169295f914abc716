#include "download/ftp_channel.h"

#include <algorithm>
#include <vector>

#include "util/text.h"
#include "win/poll.h"

namespace ostrel::download {
namespace {

using Operation = Mailbox::Operation;

/// A handle is made a moment before it is announced, and only then can it be closed and our
/// callback be taken off it. So an operation that makes one gets time to finish: less at a stop.
constexpr win::Milliseconds kClosingGrace{5000};
constexpr win::Milliseconds kStoppingGrace{100};

/// Closed channels that may still wait at one server before a further source on that server is
/// taken as unavailable. A server that withholds its replies keeps a connection for as long as
/// WinINet waits for them; one that lets go does so within milliseconds, so a download of its own
/// never meets the bound.
constexpr size_t kMostWaitingPerServer = 4;
/// Closed channels that may still wait at all servers together, each with a thread: a document
/// that lists many servers that hold their connections up holds no more threads than this.
constexpr size_t kMostWaitingChannels = 32;
static_assert(kMostWaitingChannels >= 8 * kMostWaitingPerServer);

/// The closing thread of a channel that is gone, and the server that it may still wait for.
struct OrphanedCloser {
  std::wstring host;
  INTERNET_PORT port;
  win::UniqueHandle thread;
};

/// Channels from their `Close` to their destructor, and the closing threads of those that are
/// gone and that may still wait.
win::Lock waiting_lock;
std::vector<const FtpChannel*> closed_channels;
std::vector<OrphanedCloser> orphaned_closers;

bool HasEnded(const win::UniqueHandle& thread) {
  return !thread || WaitForSingleObject(thread.Get(), 0) == WAIT_OBJECT_0;
}

/// A host's name is the same in any letter case.
bool IsServer(const UrlRecord& url, std::wstring_view host, INTERNET_PORT port) {
  return url.port == port && util::EqualsNoCase(url.host, host);
}

}  // namespace

FtpChannel::FtpChannel(ChannelSettings& settings, UrlRecord url)
    : Channel(settings, std::move(url)) {
  mailbox_ = Mailbox::Open(Mailbox::Protocol::kFtp, settings.wake);
}

// Only an unload may terminate a thread, and that stops the channel first.
FtpChannel::~FtpChannel() {
  Stop(win::Deadline(win::kForever));
  const win::Locked locked(waiting_lock);
  std::erase(closed_channels, this);
  if (!HasEnded(closer_)) orphaned_closers.push_back({url_.host, url_.port, std::move(closer_)});
}

bool FtpChannel::MayOpen(const UrlRecord& url) {
  const win::Locked locked(waiting_lock);
  std::erase_if(orphaned_closers,
                [](const OrphanedCloser& closer) { return HasEnded(closer.thread); });
  size_t everywhere = orphaned_closers.size();
  size_t here = std::ranges::count_if(orphaned_closers, [&](const OrphanedCloser& closer) {
    return IsServer(url, closer.host, closer.port);
  });
  for (const FtpChannel* channel : closed_channels) {
    if (!channel->IsWaiting()) continue;
    ++everywhere;
    if (IsServer(url, channel->Url().host, channel->Url().port)) ++here;
  }
  return here < kMostWaitingPerServer && everywhere < kMostWaitingChannels;
}

bool FtpChannel::Open(std::optional<uint64_t> offset) {
  offset_ = offset.value_or(0);
  if (!OpenSession() || !caller_.Start([this] { MakeCalls(); })) return false;
  Post(Operation::kMakesHandle,
       [this] { CompleteWithHandle(ConnectToServer(INTERNET_SERVICE_FTP, mailbox_->Context())); });
  return true;
}

bool FtpChannel::SendBody() {
  connect_ = mailbox_->TakeHandle();
  return static_cast<bool>(connect_);
}

bool FtpChannel::AwaitResponse() {
  std::optional<UrlRecord> decoded = CrackUrl(url_.address, ICU_DECODE);
  if (!decoded) return false;
  mailbox_->RequestRestart(connect_.Get(), offset_);
  Post(Operation::kMakesHandle, [this, path = std::move(decoded->path)] {
    CompleteWithHandle(FtpOpenFileW(connect_.Get(), path.c_str(), GENERIC_READ,
                                    FTP_TRANSFER_TYPE_BINARY | INTERNET_FLAG_RELOAD,
                                    mailbox_->Context()));
  });
  return true;
}

bool FtpChannel::TakeFile() {
  request_ = mailbox_->TakeHandle();
  return static_cast<bool>(request_);
}

std::optional<uint64_t> FtpChannel::ContentLength() const {
  DWORD high = 0;
  const DWORD low = FtpGetFileSize(Request(), &high);
  const uint64_t size = uint64_t{high} << 32 | low;
  // WinINet also answers 0 when it does not know.
  if (low == INVALID_FILE_SIZE || size == 0) return std::nullopt;
  return size;
}

bool FtpChannel::Read(DWORD length) {
  Post(Operation::kUsesBuffers, [this, length] {
    INTERNET_BUFFERSA& block = DescribeBlock(length);
    if (InternetReadFile(Request(), block.lpvBuffer, length, &block.dwBufferLength)) {
      mailbox_->Complete(TRUE, block.dwBufferLength);
    } else if (GetLastError() != ERROR_IO_PENDING) {
      mailbox_->Complete(FALSE, 0);
    }
  });
  return true;
}

bool FtpChannel::AwaitData() {
  Post(Operation::kUsesBuffers, [this] {
    DWORD& available = mailbox_->Buffers().available;
    available = 0;
    if (InternetQueryDataAvailable(Request(), &available, 0, mailbox_->Context())) {
      mailbox_->Complete(TRUE, ERROR_SUCCESS);
    } else if (GetLastError() != ERROR_IO_PENDING) {
      mailbox_->Complete(FALSE, GetLastError());
    }
  });
  return true;
}

std::optional<std::string_view> FtpChannel::Block() const {
  const DWORD count = mailbox_->Read(&Report::error);
  if (!mailbox_->Read(&Report::result) || count > kBlockSize) return std::nullopt;
  return std::string_view(mailbox_->Buffers().block.data(), count);
}

void FtpChannel::FinishTransfer() {
  finished_file_ = std::move(request_);
  Post(Operation::kPlain, [this] {
    finished_file_.Reset();
    const std::wstring replies = GetLastResponseText();
    const bool broken_off =
        HasFtpReply(replies, L"42") || HasFtpReply(replies, L"45") || HasFtpReply(replies, L"551");
    mailbox_->Complete(!broken_off, ERROR_SUCCESS);
  });
}

win::Milliseconds FtpChannel::TimeUntilReady() const {
  return calling_ ? win::kForever : Channel::TimeUntilReady();
}

void FtpChannel::Close() {
  if (!closing_.exchange(true)) {
    const win::Locked locked(waiting_lock);
    closed_channels.push_back(this);
  }
  posted_.Set();
}

void FtpChannel::Abandon() {
  abandoned_ = true;
  Close();
}

bool FtpChannel::IsClosed() const { return !caller_.IsRunning() && !mailbox_->RestartingThread(); }

bool FtpChannel::IsWaiting() const {
  // The channel's thread has ended before `closer_` is read.
  return !IsClosed() || !HasEnded(closer_);
}

bool FtpChannel::Stop(const win::Deadline& deadline) {
  stopping_ = true;
  Close();
  bool ended = caller_.Stop(deadline.Left());
  StopListening();
  if (!ended) {
    // WinINet is in the middle of a call on these, and closing them could wait for its end.
    WatchedHandle made = mailbox_->TakeHandle();
    for (WatchedHandle* handle : {&made, &finished_file_, &request_, &connect_, &session_}) {
      IgnoreStatus(handle->Release());
    }
  }
  // The thread may get its answer at the last moment, and then returns by itself.
  if (!win::PollUntil(deadline, [this] { return !mailbox_->RestartingThread(); }) &&
      mailbox_->TerminateRestart()) {
    ended = false;
  }
  return ended;
}

void FtpChannel::Post(Operation operation, std::function<void()> call) {
  mailbox_->Begin(operation);
  calling_ = true;
  {
    const win::Locked locked(lock_);
    posted_call_ = std::move(call);
  }
  posted_.Set();
}

void FtpChannel::MakeCalls() {
  while (posted_.Wait(win::kForever) && !closing_) {
    std::function<void()> call;
    {
      const win::Locked locked(lock_);
      call.swap(posted_call_);
    }
    SetLastError(ERROR_SUCCESS);
    call();
    calling_ = false;
    settings_.wake->Set();
  }
  CloseHandles();
}

void FtpChannel::CompleteWithHandle(HINTERNET handle) {
  const DWORD error = handle ? ERROR_SUCCESS : GetLastError();
  // A call that has gone on in the background may also leave no error at all.
  const bool under_way = !handle && (error == ERROR_IO_PENDING || error == ERROR_SUCCESS);
  if (!under_way) mailbox_->Complete(reinterpret_cast<DWORD_PTR>(handle), error);
}

void FtpChannel::CloseHandles() {
  // A call that was posted last is not made any more.
  if (calling_) mailbox_->Complete(FALSE, ERROR_CANCELLED);
  const auto settled = [this] { return request_ || Channel::TimeUntilReady() != win::kForever; };
  win::PollUntil(win::Deadline(kClosingGrace), [&] { return settled() || stopping_; });
  win::PollUntil(win::Deadline(kStoppingGrace), settled);
  StopListening();
  // The session takes the others with it, as far as they were made.
  WatchedHandle made = mailbox_->TakeHandle();
  for (WatchedHandle* handle : {&made, &finished_file_, &request_, &connect_}) {
    IgnoreStatus(handle->Release());
  }
  if (abandoned_) {
    IgnoreStatus(session_.Release());
  } else {
    closer_ = CloseOnSystemThread(session_.Release());
  }
}

}  // namespace ostrel::download
