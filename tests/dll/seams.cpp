// The library as it ships, with seams through which a test holds WinINet or a signature check up
// at a moment of its choosing, and learns what the library gives WinINet.

#include "win/windows.h"

#include <wintrust.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "download/status_callback.h"
#include "win/lock.h"

namespace {

using namespace ostrel;

/// Where the test learns whether a handle made in the gap would call into the library: 1 or 0.
std::atomic<std::atomic<int>*> gap_report = nullptr;

/// The callback that the library last gave a handle, other than the one that does nothing.
std::atomic<INTERNET_STATUS_CALLBACK> given_callback = nullptr;

template <typename Value>
bool QueryOption(HINTERNET handle, DWORD option, Value& value) {
  DWORD size = sizeof(value);
  return InternetQueryOptionW(handle, option, &value, &size) && size == sizeof(value);
}

/// The session that each connection of the library's was made from: WinINet will not tell.
win::Lock sessions_lock;
std::map<HINTERNET, HINTERNET> sessions;

template <typename Function>
Function* Real(const char* name, const wchar_t* library = L"wininet.dll") {
  return reinterpret_cast<Function*>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(library), name)));
}

HINTERNET WINAPI Connect(HINTERNET session, const wchar_t* host, INTERNET_PORT port,
                         const wchar_t* user, const wchar_t* password, DWORD service, DWORD flags,
                         DWORD_PTR context) {
  const HINTERNET connect = Real<decltype(InternetConnectW)>("InternetConnectW")(
      session, host, port, user, password, service, flags, context);
  const win::Locked locked(sessions_lock);
  sessions[connect] = session;
  return connect;
}

HINTERNET SessionOf(HINTERNET connect) {
  const win::Locked locked(sessions_lock);
  const auto found = sessions.find(connect);
  return found == sessions.end() ? nullptr : found->second;
}

INTERNET_STATUS_CALLBACK WINAPI SetStatusCallback(HINTERNET handle,
                                                  INTERNET_STATUS_CALLBACK callback) {
  const auto real = Real<decltype(InternetSetStatusCallbackW)>("InternetSetStatusCallbackW");
  DWORD type = 0;
  DWORD_PTR context = 0;
  const HINTERNET session = SessionOf(handle);
  // The library is taking its callback off an FTP connection. A handle that WinINet makes from its
  // session at this moment copies whatever callback the session still has.
  if (gap_report && session && QueryOption(handle, INTERNET_OPTION_HANDLE_TYPE, type) &&
      type == INTERNET_HANDLE_TYPE_CONNECT_FTP &&
      QueryOption(handle, INTERNET_OPTION_CONTEXT_VALUE, context)) {
    const HINTERNET child = Real<decltype(InternetConnectW)>("InternetConnectW")(
        session, L"127.0.0.1", 1, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, context);
    if (std::atomic<int>* report = gap_report.exchange(nullptr); report && child) {
      const INTERNET_STATUS_CALLBACK copied = real(child, nullptr);
      real(child, copied);
      *report = copied == given_callback;
    }
  }
  const auto do_nothing = reinterpret_cast<void (*)()>(GetCurrentProcessId);
  if (callback && callback != reinterpret_cast<INTERNET_STATUS_CALLBACK>(do_nothing)) {
    given_callback = callback;
  }
  return real(handle, callback);
}

/// Hears the statuses of a request of the test's own, and holds up the first that one of
/// WinINet's threads brings, once it has taken the library's callback off the request.
class Holder : public download::StatusListener {
 public:
  Holder(win::Milliseconds hold, HANDLE entered) : hold_(hold), entered_(entered) {}

  void OnStatus(DWORD /*status*/, std::string_view /*information*/) override {
    if (GetCurrentThreadId() == caller_ || held_.exchange(true)) return;
    for (const HINTERNET handle : handles) download::IgnoreStatus(handle);
    SetEvent(entered_);
    Sleep(win::ToTimeout(hold_));
  }

  std::array<HINTERNET, 3> handles{};

 private:
  const win::Milliseconds hold_;
  const HANDLE entered_;
  const DWORD caller_ = GetCurrentThreadId();
  std::atomic<bool> held_ = false;
};

/// A signature check that is to be held up once the system has given its verdict: the check of the
/// file `name` that comes `count`th on a thread other than `asker`'s.
struct CheckHold {
  std::wstring name;
  int count = 0;
  DWORD asker = 0;
  HANDLE entered = nullptr;
  HANDLE release = nullptr;
};

/// Longer than any unload waits for a thread.
constexpr DWORD kLongestCheckHold = 60'000;

win::Lock check_hold_lock;
CheckHold check_hold;

/// The event that the held check waits for, when this check is the one to hold.
HANDLE TakeCheckHold(const wchar_t* path) {
  const std::wstring_view file(path ? path : L"");
  const win::Locked locked(check_hold_lock);
  if (check_hold.count == 0 || GetCurrentThreadId() == check_hold.asker ||
      !file.ends_with(L"\\" + check_hold.name) || --check_hold.count > 0) {
    return nullptr;
  }
  SetEvent(check_hold.entered);
  return check_hold.release;
}

}  // namespace

// The library's calls reach this in place of the system's, which it calls in turn.
extern "C" LONG WINAPI WinVerifyTrust(HWND window, GUID* action, void* data) {
  const LONG verdict = Real<LONG WINAPI(HWND, GUID*, void*)>("WinVerifyTrust", L"wintrust.dll")(
      window, action, data);
  const auto& trust = *static_cast<const WINTRUST_DATA*>(data);
  if (trust.dwStateAction == WTD_STATEACTION_VERIFY && trust.dwUnionChoice == WTD_CHOICE_FILE) {
    // The system keeps what it has opened for the check until it is asked to close it.
    if (const HANDLE release = TakeCheckHold(trust.pFile->pcwszFilePath)) {
      WaitForSingleObject(release, kLongestCheckHold);
    }
  }
  return verdict;
}

auto* set_status_callback_import asm("__imp_InternetSetStatusCallbackW") = SetStatusCallback;
auto* connect_import asm("__imp_InternetConnectW") = Connect;

/// The next time the library closes an FTP connection, a handle is made in the gap, and `report`
/// is told whether that handle would call into the library.
extern "C" __declspec(dllexport) void ArmCloseGap(std::atomic<int>* report) { gap_report = report; }

/// The `count`th signature check of a file named `name` that a thread of the library's makes, not
/// counting those of the calling thread, is held up after the system's verdict: `entered` is
/// signalled, and the check goes on once `release` is.
extern "C" __declspec(dllexport) void HoldSignatureCheck(const wchar_t* name, int count,
                                                         HANDLE entered, HANDLE release) {
  const win::Locked locked(check_hold_lock);
  check_hold = {name, count, GetCurrentThreadId(), entered, release};
}

/// The callback that the library has given WinINet, or null before it has given one.
extern "C" __declspec(dllexport) INTERNET_STATUS_CALLBACK GivenStatusCallback() {
  return given_callback;
}

/// Sends a request to the server at `port` of the loopback address, whose first status on one of
/// WinINet's threads is held inside the library's callback for `hold_milliseconds`. `entered` is
/// signalled then.
extern "C" __declspec(dllexport) bool HoldStatusCallback(INTERNET_PORT port,
                                                         DWORD hold_milliseconds, HANDLE entered) {
  // As the library does before it uses WinINet, whose threads outlive it.
  download::PinWinInet();
  const auto holder = std::make_shared<Holder>(win::Milliseconds(hold_milliseconds), entered);
  const HINTERNET session =
      InternetOpenW(L"seam", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, INTERNET_FLAG_ASYNC);
  if (!session || !download::WatchStatus(session)) return false;
  const DWORD_PTR context = download::AddStatusListener(holder);
  const HINTERNET connect =
      InternetConnectW(session, L"127.0.0.1", port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  const HINTERNET request = HttpOpenRequestW(connect, L"GET", L"/", nullptr, nullptr, nullptr,
                                             INTERNET_FLAG_RELOAD, context);
  holder->handles = {session, connect, request};
  return request &&
         (HttpSendRequestW(request, nullptr, 0, nullptr, 0) || GetLastError() == ERROR_IO_PENDING);
}
