#include "download/mailbox.h"

#include <tuple>

#include "download/closing_threads.h"
#include "download/url_record.h"
#include "util/code_page.h"
#include "util/text.h"
#include "util/text_edit.h"

namespace ostrel::download {
namespace {

/// Some implementations of WinINet complete a redirected request twice, and are still at work on
/// the response in between. Reading waits this long for a second completion that may never come.
constexpr win::Milliseconds kRepeatWait{250};

std::wstring_view AsWideText(std::string_view information) {
  const auto* text = reinterpret_cast<const wchar_t*>(information.data());
  return {text, wcsnlen(text, information.size() / sizeof(wchar_t))};
}

/// The address comes as wide or as 8-bit text, whichever callback was registered.
std::wstring DecodeAddress(std::string_view information) {
  constexpr size_t kProbedBytes = 8;
  if (information.size() <= kProbedBytes) return {};
  bool wide = true;
  for (size_t high_byte = 1; high_byte < kProbedBytes; high_byte += sizeof(wchar_t)) {
    wide = wide && information[high_byte] == '\0';
  }
  if (wide) return util::CutText(AsWideText(information), kAddressCapacity);
  const std::string_view text = information.substr(0, information.find('\0'));
  return util::CutText(util::MultiByteToWide(text, CP_THREAD_ACP), kAddressCapacity);
}

const INTERNET_ASYNC_RESULT& AsResult(std::string_view information) {
  return *reinterpret_cast<const INTERNET_ASYNC_RESULT*>(information.data());
}

}  // namespace

std::shared_ptr<Mailbox> Mailbox::Open(Protocol protocol, std::shared_ptr<const win::Event> wake) {
  auto mailbox = std::make_shared<Mailbox>(protocol, std::move(wake));
  mailbox->context_ = AddStatusListener(mailbox);
  return mailbox;
}

Mailbox::Mailbox(Protocol protocol, std::shared_ptr<const win::Event> wake)
    : protocol_(protocol), wake_(std::move(wake)) {}

Mailbox::~Mailbox() {
  if (under_way_ == Operation::kUsesBuffers) std::ignore = buffers_.release();
}

void Mailbox::Close() {
  RemoveStatusListener(context_);
  HINTERNET announced;
  {
    const win::Locked locked(lock_);
    restart_.reset();
    announced = std::exchange(announced_handle_, nullptr);
  }
  IgnoreStatus(announced);
}

void Mailbox::Begin(Operation operation) {
  const win::Locked locked(lock_);
  under_way_ = operation;
  calling_thread_ = GetCurrentThreadId();
  report_.working_thread = 0;
}

void Mailbox::Complete(DWORD_PTR result, DWORD error) {
  const win::Locked locked(lock_);
  if (under_way_) Record(result, error);
}

win::Milliseconds Mailbox::TimeUntilReady() const {
  const win::Locked locked(lock_);
  if (under_way_) return win::kForever;
  return repeat_wait_ ? repeat_wait_->Left() : win::Milliseconds::zero();
}

WatchedHandle Mailbox::TakeHandle() {
  const win::Locked locked(lock_);
  return std::move(made_handle_);
}

void Mailbox::RequestRestart(HINTERNET connect, uint64_t offset) {
  const win::Locked locked(lock_);
  restart_ = {connect, offset};
}

void Mailbox::OnStatus(DWORD status, std::string_view information) {
  OnThreadAtWork();
  {
    const win::Locked locked(lock_);
    const DWORD thread = GetCurrentThreadId();
    if (under_way_ && thread != calling_thread_) report_.working_thread = thread;
  }
  if (status == INTERNET_STATUS_RESPONSE_RECEIVED && protocol_ == Protocol::kFtp) {
    return OnFtpReply();
  }
  if (information.empty()) return;
  if (status == INTERNET_STATUS_REQUEST_COMPLETE) return OnRequestComplete(AsResult(information));

  // Some implementations send only the first word of the result.
  if (status == INTERNET_STATUS_HANDLE_CREATED && information.size() >= sizeof(HINTERNET)) {
    return OnHandleCreated(*reinterpret_cast<const HINTERNET*>(information.data()));
  }

  const win::Locked locked(lock_);
  switch (status) {
    case INTERNET_STATUS_CONNECTED_TO_SERVER:
      report_.resolved_address = DecodeAddress(information);
      break;
    case INTERNET_STATUS_RESPONSE_RECEIVED:
      // One of WinINet's threads has read data for us, so the next completion is that read's.
      if (GetCurrentThreadId() != calling_thread_) repeat_wait_.reset();
      break;
    case INTERNET_STATUS_REDIRECT:
      redirected_ = true;
      report_.redirect_url = util::CutText(AsWideText(information), kUrlCapacity);
      break;
    default:
      break;
  }
}

void Mailbox::OnRequestComplete(const INTERNET_ASYNC_RESULT& outcome) {
  std::wstring replies = protocol_ == Protocol::kFtp ? GetLastResponseText() : std::wstring();
  {
    const win::Locked locked(lock_);
    const bool repeated = std::exchange(repeat_wait_, std::nullopt) && outcome.dwResult;
    if (under_way_ && !repeated) {
      report_.response_text = std::move(replies);
      Record(outcome.dwResult, outcome.dwError);
      if (std::exchange(redirected_, false)) repeat_wait_.emplace(kRepeatWait);
    }
  }
  wake_->Set();
}

void Mailbox::OnHandleCreated(HINTERNET handle) {
  {
    const win::Locked locked(lock_);
    if (under_way_ == Operation::kMakesHandle) {
      announced_handle_ = handle;
      return;
    }
  }
  // An FTP handle is ours only through the operation that makes it. One that comes after that
  // was given up would otherwise keep calling us for as long as it lives. HTTP requests are made
  // within the calls that return them.
  if (protocol_ == Protocol::kFtp) IgnoreStatus(handle);
}

void Mailbox::OnFtpReply() {
  const std::wstring replies = GetLastResponseText();
  std::optional<Restart> restart;
  {
    const win::Locked locked(lock_);
    if (restart_sent_ && HasFtpReply(replies, L"350")) report_.restart_confirmed = true;
    if (!restart_ || !HasFtpReply(replies, L"200 PORT")) return;
    restart.swap(restart_);
    restart_sent_ = true;
    restarting_thread_ = GetCurrentThreadId();
  }
  // Its answer comes back here, nested in this call.
  FtpCommandW(restart->connect, FALSE, FTP_TRANSFER_TYPE_ASCII,
              util::FormatWide(L"REST %I64u", restart->offset).c_str(), 0, nullptr);
  DWORD self = GetCurrentThreadId();
  if (restarting_thread_.compare_exchange_strong(self, 0)) return;
  // The unload has taken this thread to terminate it, and counts it out of the callback once it
  // has ended. Were it to return meanwhile, it would count itself out too, or run on in code that
  // is about to go. It holds nothing here.
  for (;;) Sleep(INFINITE);
}

bool Mailbox::TerminateRestart() {
  const DWORD thread = restarting_thread_.exchange(0);
  if (!thread) return false;
  TerminateStatusCallback(thread);
  return true;
}

void Mailbox::Record(DWORD_PTR result, DWORD error) {
  report_.result = result;
  report_.error = error;
  // An FTP read gives its count in place of the error.
  const bool brought_data = protocol_ == Protocol::kHttp && under_way_ == Operation::kUsesBuffers &&
                            report_.Succeeded() && buffers_->descriptor.dwBufferLength > 0;
  if (brought_data) report_.last_data_tick = GetTickCount();
  if (under_way_ == Operation::kMakesHandle && report_.Succeeded()) {
    made_handle_.Reset(reinterpret_cast<HINTERNET>(result));
  }
  announced_handle_ = nullptr;
  report_.working_thread = 0;
  under_way_.reset();
}

bool HasFtpReply(const std::wstring& replies, const std::wstring& code) {
  return util::FindNoCase(L"\n" + replies, L"\n" + code) >= 0;
}

std::wstring GetLastResponseText() {
  wchar_t text[kUrlCapacity] = {};
  DWORD length = kUrlCapacity - 1;
  DWORD error = 0;
  return InternetGetLastResponseInfoW(&error, text, &length) ? text : std::wstring();
}

}  // namespace ostrel::download
