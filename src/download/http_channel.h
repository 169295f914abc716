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
  bool AwaitData() override;
  std::optional<std::string_view> Block() const override;
  std::optional<uint64_t> ContentLength() const override;

 private:
  bool SendRequest(std::optional<uint64_t> offset);

  template <typename Call>
  bool Start(Mailbox::Operation operation, Call call);
};

}  // namespace ostrel::download
