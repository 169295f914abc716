#include "download/ftp_channel.h"

#include <vector>

#include "download/closing_threads.h"
#include "util/text.h"
#include "win/poll.h"

namespace ostrel::download {
namespace {

using Operation = Mailbox::Operation;

/// A handle is made a moment before it is announced, and only then can it be closed and our
/// callback be taken off it. So an operation that makes one gets time to finish: less at a stop.
constexpr win::Milliseconds kClosingGrace{5000};
constexpr win::Milliseconds kStoppingGrace{100};

/// Channels from their `Close` to their destructor.
win::Lock closing_lock;
std::vector<const FtpChannel*> closed_channels;

/// A host's name is the same in any letter case.
bool IsServer(const UrlRecord& url, const UrlRecord& other) {
  return url.port == other.port && util::EqualsNoCase(url.host, other.host);
}

}  // namespace

FtpChannel::FtpChannel(ChannelSettings& settings, UrlRecord url)
    : Channel(settings, std::move(url)) {
  mailbox_ = Mailbox::Open(Mailbox::Protocol::kFtp, settings.wake);
}

// Only an unload may terminate a thread, and that stops the channel first.
FtpChannel::~FtpChannel() {
  Stop(win::Deadline(win::kForever));
  const win::Locked locked(closing_lock);
  std::erase(closed_channels, this);
}

ServerLoad FtpChannel::CountClosing(const UrlRecord& url) {
  const win::Locked locked(closing_lock);
  ServerLoad load;
  for (const FtpChannel* channel : closed_channels) {
    if (channel->IsClosed()) continue;
    ++load.everywhere;
    if (IsServer(url, channel->Url())) ++load.here;
  }
  // Whatever an FTP server makes us wait for, it holds.
  load.held = load.here;
  return load;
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
    const win::Locked locked(closing_lock);
    closed_channels.push_back(this);
  }
  posted_.Set();
}

void FtpChannel::Abandon() {
  abandoned_ = true;
  Close();
}

bool FtpChannel::IsClosed() const { return !caller_.IsRunning() && !mailbox_->RestartingThread(); }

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
    CloseOnSystemThread(session_.Release(), url_, LetGo::kHeld);
  }
}

}  // namespace ostrel::download
