#pragma once

#include "download/channel.h"

namespace ostrel::download {

/// One HTTP or HTTPS request, with a session and a connect handle of its own.
class HttpChannel : public Channel {
 public:
  HttpChannel(ChannelSettings& settings, UrlRecord url) : Channel(settings, std::move(url)) {}
  /// Returns at once, and leaves the closing to a thread of the system's.
  ~HttpChannel() override;

  /// Makes the session and connect handles; nothing is sent yet.
  bool Connect();

  bool Open(std::optional<uint64_t> offset) override { return SendRequest(offset); }
  bool SendBody() override;
  bool AwaitResponse() override;
  bool Read(DWORD length) override;
  /// Completes once a byte of the body has come that is not yet read, or its end, or a failure.
  bool AwaitData();
  /// After `AwaitData`: how many bytes a read may ask for and have at once; 0 when that is not
  /// known, and at the end of the body.
  DWORD Available() const;
  std::optional<std::string_view> Block() const override;
  std::optional<uint64_t> ContentLength() const override;

 private:
  bool SendRequest(std::optional<uint64_t> offset);

  template <typename Call>
  bool Start(Mailbox::Operation operation, Call call);
};

}  // namespace ostrel::download
