#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "download/download_item.h"
#include "download/mailbox.h"
#include "download/request_options.h"
#include "download/url_record.h"

namespace ostrel::download {

/// What all the channels of a download share. It outlives them.
struct ChannelSettings {
  DownloadItem item;
  RequestOptions options;
  /// Added to every connect: 0, or INTERNET_FLAG_PASSIVE.
  DWORD connect_flags = 0;
  /// Signalled when a channel may have become ready.
  std::shared_ptr<const win::Event> wake =
      std::make_shared<win::Event>(win::Event::Kind::kAutoReset);
};

/// The WinINet handles of one connection and the steps of a request on them, in their order.
/// No step waits for the server: it gives false when it cannot be started, and otherwise its
/// outcome is known once the channel is ready again. Belongs to the worker.
class Channel {
 public:
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  virtual ~Channel();

  /// Reaches for the server. With an offset, the request is for the bytes from there on.
  virtual bool Open(std::optional<uint64_t> offset) = 0;
  virtual bool SendBody() = 0;
  virtual bool AwaitResponse() = 0;
  /// At most `kBlockSize` bytes. A read may wait for the whole of its length.
  virtual bool Read(DWORD length) = 0;
  /// Completes once a byte of the data has come that is not yet read, or its end, or a failure.
  virtual bool AwaitData() = 0;
  /// After `AwaitData`: how many bytes a read may ask for and have at once; 0 when that is not
  /// known, and at the end of the data.
  DWORD Available() const;
  /// What the read brought, until the next one: empty at the end of the data, nothing on failure.
  virtual std::optional<std::string_view> Block() const = 0;

  /// The size that the response announces.
  virtual std::optional<uint64_t> ContentLength() const = 0;

  virtual win::Milliseconds TimeUntilReady() const;
  bool Succeeded() const { return mailbox_->Read(&Report::Succeeded); }
  const Mailbox& Reports() const { return *mailbox_; }

  HINTERNET Request() const { return request_.Get(); }
  /// The address that its requests ask for.
  const UrlRecord& Url() const { return url_; }
  void SetReceiveTimeout(win::Milliseconds limit);

  /// Takes our callback off the handles and leaves them open for good: a thread that was
  /// terminated may have been in the middle of a call on them. No step may follow.
  virtual void Abandon();

 protected:
  Channel(ChannelSettings& settings, UrlRecord url);

  /// Takes our callback off the handles, the parents first, and then stops listening. A handle
  /// that WinINet makes from one of them meanwhile copies no callback of ours, or is announced to
  /// the mailbox while it still listens, or takes the callback off itself when it finds nobody.
  void StopListening();

  /// Through the privacy gate.
  bool OpenSession();
  HINTERNET ConnectToServer(DWORD service, DWORD_PTR context) const;
  bool SetRequestOption(DWORD option, DWORD value);

  /// Readies the descriptor for a read into the block.
  INTERNET_BUFFERSA& DescribeBlock(DWORD length);

  ChannelSettings& settings_;
  const UrlRecord url_;
  std::shared_ptr<Mailbox> mailbox_;
  WatchedHandle session_;
  WatchedHandle connect_;
  WatchedHandle request_;

 private:
  const std::wstring user_;
  const std::wstring password_;
  const DWORD connect_flags_;
};

}  // namespace ostrel::download
