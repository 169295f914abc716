#pragma once

#include <functional>

#include "download/channel.h"
#include "download/closing_threads.h"
#include "win/thread.h"

namespace ostrel::download {

/// One FTP transfer, from the log-in on. WinINet does not keep all its FTP calls from waiting for
/// the server, asynchronous or not, so they are made on a thread of the channel's own.
class FtpChannel : public Channel {
 public:
  FtpChannel(ChannelSettings& settings, UrlRecord url);
  ~FtpChannel() override;

  bool Open(std::optional<uint64_t> offset) override;
  /// There is no body to send; this takes over the control connection.
  bool SendBody() override;
  bool AwaitResponse() override;
  bool Read(DWORD length) override;
  bool AwaitData() override;
  std::optional<std::string_view> Block() const override;
  std::optional<uint64_t> ContentLength() const override;
  win::Milliseconds TimeUntilReady() const override;

  /// Takes over the file that `AwaitResponse` asked for. False when the server did not send it.
  bool TakeFile();

  /// After the end of the data: a step that fails if the server says it broke the transfer off.
  void FinishTransfer();

  /// Has the handles closed, and returns at once. No step may follow. Once the call to the server
  /// that the channel's thread may be in has returned, the closing goes on without our code: it
  /// may wait for the server, to end a transfer or to log out.
  void Close();
  /// As `Close`, except that the channel's thread leaves the handles open.
  void Abandon() override;
  /// Whether no thread of ours is at work for the channel any more. The system's thread that
  /// closes its handles may still wait for the server: it runs none of our code, and is counted
  /// with the others that close connections.
  bool IsClosed() const;

  /// The channels of this load that have been closed and whose own threads still wait on their
  /// server: on that one, and on all. Any thread.
  static ServerLoad CountClosing(const UrlRecord& url);

  /// Closes, and waits for the channel's own threads; not for the closing. False when a thread had
  /// to be terminated at the deadline.
  bool Stop(const win::Deadline& deadline);

 private:
  /// Has `call` made on the channel's thread. It completes the operation unless WinINet will.
  void Post(Mailbox::Operation operation, std::function<void()> call);
  void MakeCalls();
  void CompleteWithHandle(HINTERNET handle);
  void CloseHandles();

  uint64_t offset_ = 0;
  /// The file handle, from when the channel's thread is to close it.
  WatchedHandle finished_file_;

  mutable win::Lock lock_;
  std::function<void()> posted_call_;
  std::atomic<bool> calling_ = false;
  std::atomic<bool> closing_ = false;
  std::atomic<bool> stopping_ = false;
  std::atomic<bool> abandoned_ = false;
  win::Event posted_{win::Event::Kind::kAutoReset};
  win::Thread caller_;
};

}  // namespace ostrel::download
