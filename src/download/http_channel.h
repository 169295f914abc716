#pragma once

#include "download/channel.h"

namespace ostrel::download {

/// HTTP and HTTPS. One request follows another on the same session and connect handles.
class HttpChannel : public Channel {
 public:
  HttpChannel(ChannelSettings& settings, UrlRecord url) : Channel(settings, std::move(url)) {}
  /// Leaves an open request for a thread of the system's to close.
  ~HttpChannel() override;

  /// Makes the session and connect handles; nothing is sent yet.
  bool Connect();

  bool Open(std::optional<uint64_t> offset) override { return SendRequest(offset); }
  bool SendBody() override;
  bool AwaitResponse() override;
  bool Read(DWORD length) override;
  std::optional<std::string_view> Block() const override;
  std::optional<uint64_t> ContentLength() const override;

  /// For a request that has failed. Closing one in the middle of its body can take long.
  void CloseRequest();

 private:
  bool SendRequest(std::optional<uint64_t> offset);

  template <typename Call>
  bool Start(Mailbox::Operation operation, Call call);
};

}  // namespace ostrel::download
