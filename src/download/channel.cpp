#include "download/channel.h"

#include <tuple>

#include "download/privacy_gate.h"
#include "download/user_agent.h"

namespace ostrel::download {
namespace {

const wchar_t* TextOrNull(const std::wstring& text) {
  return text.empty() ? nullptr : text.c_str();
}

}  // namespace

Channel::Channel(ChannelSettings& settings, UrlRecord url)
    : settings_(settings),
      url_(std::move(url)),
      user_(url_.user.empty() ? settings.options.default_user : url_.user),
      password_(url_.password.empty() ? settings.options.default_password : url_.password),
      connect_flags_(settings.connect_flags) {}

Channel::~Channel() {
  if (mailbox_) mailbox_->Close();
}

win::Milliseconds Channel::TimeUntilReady() const {
  return mailbox_ ? mailbox_->TimeUntilReady() : win::Milliseconds::zero();
}

void Channel::SetReceiveTimeout(win::Milliseconds limit) {
  SetRequestOption(INTERNET_OPTION_RECEIVE_TIMEOUT, win::ToTimeout(limit));
}

void Channel::Abandon() {
  StopListening();
  for (WatchedHandle* handle : {&request_, &connect_, &session_}) {
    std::ignore = handle->Release();
  }
}

void Channel::StopListening() {
  for (const WatchedHandle* handle : {&session_, &connect_, &request_}) {
    IgnoreStatus(handle->Get());
  }
  if (mailbox_) mailbox_->Close();
}

bool Channel::OpenSession() {
  const RequestOptions& options = settings_.options;
  const std::wstring agent =
      options.user_agent.empty() ? GetDefaultUserAgent() : options.user_agent;
  // An FTP connect is under way as soon as it is asked for, so the proxy cannot be set later.
  const bool own_proxy = !options.proxy.empty();
  win::UniqueInternet session =
      GatedInternetOpen(settings_.item, TextOrNull(agent),
                        own_proxy ? INTERNET_OPEN_TYPE_PROXY : INTERNET_OPEN_TYPE_PRECONFIG,
                        TextOrNull(options.proxy), nullptr, INTERNET_FLAG_ASYNC);
  session_.Reset(session.Release());
  return session_ && WatchStatus(session_.Get());
}

HINTERNET Channel::ConnectToServer(DWORD service, DWORD_PTR context) const {
  return InternetConnectW(session_.Get(), url_.host.c_str(), url_.port, TextOrNull(user_),
                          TextOrNull(password_), service, connect_flags_, context);
}

bool Channel::SetRequestOption(DWORD option, DWORD value) {
  // Without a handle the option would be set for the whole process.
  return request_ && InternetSetOptionW(request_.Get(), option, &value, sizeof(value));
}

DWORD Channel::Available() const {
  // Systems differ in where a count that comes later is left: in the variable, or in the
  // completion's error word beside a result of success.
  const DWORD counted = mailbox_->Buffers().available;
  if (counted != 0) return counted;
  return mailbox_->Read([](const Report& report) { return report.result ? report.error : 0; });
}

INTERNET_BUFFERSA& Channel::DescribeBlock(DWORD length) {
  TransferBuffers& buffers = mailbox_->Buffers();
  return buffers.descriptor = {.dwStructSize = sizeof(INTERNET_BUFFERSA),
                               .lpvBuffer = buffers.block.data(),
                               .dwBufferLength = length};
}

}  // namespace ostrel::download
