#include "download/http_channel.h"

#include <tuple>
#include <utility>

#include "download/closing_threads.h"
#include "download/response_headers.h"

namespace ostrel::download {
namespace {

using Operation = Mailbox::Operation;

constexpr DWORD kConnectTimeoutMilliseconds = 15'000;

/// A server that has sent data within this time is taken to be sending still when its response is
/// let go, and not to hold the connection.
constexpr win::Milliseconds kStillSendingWithin{2000};

constexpr DWORD kRequestFlags =
    INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP |
    INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS | INTERNET_FLAG_NO_UI | INTERNET_FLAG_PRAGMA_NOCACHE;
static_assert(kRequestFlags == 0x8400C300);

}  // namespace

template <typename Call>
bool HttpChannel::Start(Operation operation, Call call) {
  mailbox_->Begin(operation);
  const bool finished = call();
  const DWORD error = finished ? ERROR_SUCCESS : GetLastError();
  if (error == ERROR_IO_PENDING) return true;
  mailbox_->Complete(finished, error);
  return finished;
}

HttpChannel::~HttpChannel() {
  if (!request_) return;
  // The session takes the other two handles with it. Closed one by one, or kept for another
  // request, they could be freed under a thread of WinINet's that is still finishing this one.
  // WinINet may read on for as long as data keeps coming before it closes a request.
  StopListening();
  std::ignore = request_.Release();
  std::ignore = connect_.Release();
  const std::optional<DWORD> last_data = mailbox_->Read(&Report::last_data_tick);
  const bool sending =
      last_data && win::Milliseconds(GetTickCount() - *last_data) <= kStillSendingWithin;
  LetGo how = sending ? LetGo::kNotHeld : LetGo::kHeld;
  // Under Wine, an operation that is under way goes on after the close, on the thread that it has,
  // and that one waits on the server in place of the closing thread.
  if (const DWORD working = mailbox_->Read(&Report::working_thread)) {
    CountWaitingThread(working, url_, std::exchange(how, LetGo::kNotHeld));
  }
  CloseOnSystemThread(session_.Release(), url_, how);
}

bool HttpChannel::Connect() {
  if (!OpenSession()) return false;
  // The request has the context; this handle has nothing to report.
  connect_.Reset(ConnectToServer(INTERNET_SERVICE_HTTP, 0));
  return static_cast<bool>(connect_);
}

bool HttpChannel::SendRequest(std::optional<uint64_t> offset) {
  mailbox_ = Mailbox::Open(Mailbox::Protocol::kHttp, settings_.wake);

  // After a redirect that made a GET of the POST, neither the body nor its type is sent.
  RequestOptions options = settings_.options;
  if (!url_.sends_body) {
    options.body.reset();
    options.content_type.clear();
  }
  // WinINet would follow redirects without a limit, and from TLS into the clear.
  DWORD flags = kRequestFlags | INTERNET_FLAG_NO_AUTO_REDIRECT;
  if (!options.cookie.empty()) flags |= INTERNET_FLAG_NO_COOKIES;
  if (url_.scheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
  const wchar_t* accepted_types[] = {L"*/*", nullptr};
  // The record holds no fragment, and never more than a request can ask for.
  const std::wstring object = url_.path + url_.extra;
  request_.Reset(HttpOpenRequestW(connect_.Get(), options.body ? L"POST" : L"GET", object.c_str(),
                                  L"HTTP/1.1", nullptr, accepted_types, flags,
                                  mailbox_->Context()));
  if (!request_) return false;
  SetRequestOption(INTERNET_OPTION_CONNECT_TIMEOUT, kConnectTimeoutMilliseconds);
  const bool decoding_accepted = SetRequestOption(INTERNET_OPTION_HTTP_DECODING, TRUE);

  const std::wstring headers = BuildRequestHeaders(options, offset, decoding_accepted);
  INTERNET_BUFFERSW input{.dwStructSize = sizeof(input),
                          .lpcszHeader = headers.c_str(),
                          .dwHeadersLength = static_cast<DWORD>(headers.size())};
  return Start(Operation::kPlain, [&] {
    return HttpSendRequestExW(Request(), &input, nullptr, HSR_ASYNC, mailbox_->Context());
  });
}

bool HttpChannel::SendBody() {
  const std::optional<std::string>& body = settings_.options.body;
  if (!body || body->empty() || !url_.sends_body) return true;
  TransferBuffers& buffers = mailbox_->Buffers();
  buffers.body = *body;
  return Start(Operation::kUsesBuffers, [&] {
    return InternetWriteFile(Request(), buffers.body.data(), buffers.body.size(),
                             &buffers.descriptor.dwBufferLength);
  });
}

bool HttpChannel::AwaitResponse() {
  return Start(Operation::kPlain, [&] { return HttpEndRequestW(Request(), nullptr, 0, 0); });
}

bool HttpChannel::Read(DWORD length) {
  return Start(Operation::kUsesBuffers, [&] {
    return InternetReadFileExA(Request(), &DescribeBlock(length), IRF_ASYNC, mailbox_->Context());
  });
}

bool HttpChannel::AwaitData() {
  TransferBuffers& buffers = mailbox_->Buffers();
  buffers.available = 0;
  return Start(Operation::kUsesBuffers, [&] {
    return InternetQueryDataAvailable(Request(), &buffers.available, 0, mailbox_->Context());
  });
}

std::optional<std::string_view> HttpChannel::Block() const {
  if (!Succeeded()) return std::nullopt;
  const TransferBuffers& buffers = mailbox_->Buffers();
  return std::string_view(buffers.block.data(), buffers.descriptor.dwBufferLength);
}

std::optional<uint64_t> HttpChannel::ContentLength() const { return QueryContentLength(Request()); }

}  // namespace ostrel::download
