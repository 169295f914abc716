#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "download/status_callback.h"
#include "win/event.h"
#include "win/lock.h"

namespace ostrel::download {

constexpr DWORD kBlockSize = 32 * 1024;

/// Characters of a server's address, with its NUL.
constexpr size_t kAddressCapacity = 20;

/// All the memory that WinINet may use after a call has returned.
struct TransferBuffers {
  std::array<char, kBlockSize> block;
  INTERNET_BUFFERSA descriptor;
  /// What a request has received and not yet read.
  DWORD available = 0;
  std::string body;
};

/// What WinINet has reported about a request.
struct Report {
  /// The words of the last completion. For an FTP read `error` is the byte count.
  DWORD_PTR result = 0;
  DWORD error = 0;
  std::wstring resolved_address;
  std::wstring redirect_url;
  /// FTP: the server's replies at the last completion, and whether it agreed to a restart.
  std::wstring response_text;
  bool restart_confirmed = false;
  /// HTTP: the tick count at which the last block of data came, if any did.
  std::optional<DWORD> last_data_tick;
  /// The thread of WinINet's that is at work on the operation under way, once it has reported.
  DWORD working_thread = 0;

  bool Succeeded() const { return result != 0 && error == ERROR_SUCCESS; }
};

/// Where WinINet's threads leave word about one request for the worker. It has one operation
/// under way at a time, and each is completed once. Safe from any thread.
class Mailbox : public StatusListener {
 public:
  enum class Protocol { kHttp, kFtp };
  enum class Operation { kPlain, kUsesBuffers, kMakesHandle };

  /// `wake` is signalled whenever a completion comes from WinINet. Every mailbox must be closed.
  static std::shared_ptr<Mailbox> Open(Protocol protocol, std::shared_ptr<const win::Event> wake);
  Mailbox(Protocol protocol, std::shared_ptr<const win::Event> wake);
  ~Mailbox() override;

  /// Stops listening. If an operation is still under way, nobody will ever learn of its end, so
  /// its buffers are left to WinINet for good.
  void Close();

  DWORD_PTR Context() const { return context_; }
  TransferBuffers& Buffers() const { return *buffers_; }

  /// Comes before the call that starts an operation.
  void Begin(Operation operation);

  /// For an operation that ended within its call.
  void Complete(DWORD_PTR result, DWORD error);

  /// Zero when the next operation may begin, `kForever` while one is under way.
  win::Milliseconds TimeUntilReady() const;

  /// Looks at the report under the lock: `Read(&Report::error)`.
  template <typename Part>
  auto Read(Part part) const {
    const win::Locked locked(lock_);
    return std::invoke(part, report_);
  }

  /// The handle that the last operation made, if any.
  WatchedHandle TakeHandle();

  /// FTP: has "REST offset" sent as soon as the server has accepted a data port. That is the one
  /// moment between WinINet's own commands at which it counts.
  void RequestRestart(HINTERNET connect, uint64_t offset);

  /// The thread of WinINet's that is waiting for the answer to that command, or 0.
  DWORD RestartingThread() const { return restarting_thread_; }
  /// Takes that thread, unless it has taken itself back with its answer, and terminates it. The
  /// two race for the one id, and whichever takes it decides how the thread leaves the callback,
  /// so that it is counted out once. True when it took the thread.
  bool TerminateRestart();

  void OnStatus(DWORD status, std::string_view information) override;

 private:
  struct Restart {
    HINTERNET connect;
    uint64_t offset;
  };

  void OnRequestComplete(const INTERNET_ASYNC_RESULT& outcome);
  void OnHandleCreated(HINTERNET handle);
  void OnFtpReply();
  void Record(DWORD_PTR result, DWORD error);

  const Protocol protocol_;
  const std::shared_ptr<const win::Event> wake_;
  DWORD_PTR context_ = 0;
  std::unique_ptr<TransferBuffers> buffers_ = std::make_unique<TransferBuffers>();
  std::atomic<DWORD> restarting_thread_ = 0;

  mutable win::Lock lock_;
  Report report_;
  std::optional<Operation> under_way_;
  DWORD calling_thread_ = 0;
  /// A handle that is announced but not yet ours, and one that is ours but not yet taken.
  HINTERNET announced_handle_ = nullptr;
  WatchedHandle made_handle_;
  bool redirected_ = false;
  /// Set while a second completion of a redirected request may still come.
  std::optional<win::Deadline> repeat_wait_;
  std::optional<Restart> restart_;
  bool restart_sent_ = false;
};

/// Whether one of the lines of an FTP server's replies begins with the code.
bool HasFtpReply(const std::wstring& replies, const std::wstring& code);

/// The FTP replies that the calling thread has last received.
std::wstring GetLastResponseText();

}  // namespace ostrel::download
