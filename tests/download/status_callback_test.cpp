#include <gtest/gtest.h>

#include "download/mailbox.h"
#include "download/status_callback.h"
#include "win/internet.h"

namespace ostrel::download {
namespace {

class NoListener : public StatusListener {
 public:
  void OnStatus(DWORD /*status*/, std::string_view /*information*/) override {}
};

/// A session that carries our callback, as every session of the engine does.
class StatusCallback : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(WatchStatus(session_.Get())); }

  /// Makes a handle from the session under that context, as WinINet makes one for an operation,
  /// and tells whether it still carries our callback after its first status.
  bool CallsUs(DWORD_PTR context) {
    const win::UniqueInternet connect(InternetConnectW(session_.Get(), L"127.0.0.1", 1, nullptr,
                                                       nullptr, INTERNET_SERVICE_HTTP, 0, context));
    EXPECT_TRUE(connect);
    const INTERNET_STATUS_CALLBACK left = InternetSetStatusCallbackW(connect.Get(), nullptr);
    return left != reinterpret_cast<INTERNET_STATUS_CALLBACK>(
                       reinterpret_cast<void (*)()>(GetCurrentProcessId));
  }

  win::UniqueInternet session_{
      InternetOpenW(L"test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, INTERNET_FLAG_ASYNC)};
};

TEST_F(StatusCallback, TakesItselfOffAHandleWhoseListenerHasGone) {
  const DWORD_PTR context = AddStatusListener(std::make_shared<NoListener>());
  EXPECT_TRUE(CallsUs(context));
  RemoveStatusListener(context);
  EXPECT_FALSE(CallsUs(context));
}

TEST_F(StatusCallback, AnFtpMailboxLetsNoHandleKeepItThatNoOperationOfItsMade) {
  for (const auto protocol : {Mailbox::Protocol::kHttp, Mailbox::Protocol::kFtp}) {
    const auto mailbox = Mailbox::Open(protocol, std::make_shared<win::Event>());
    // An HTTP request is made by the very call that returns it.
    EXPECT_EQ(CallsUs(mailbox->Context()), protocol == Mailbox::Protocol::kHttp);
    mailbox->Begin(Mailbox::Operation::kMakesHandle);
    EXPECT_TRUE(CallsUs(mailbox->Context()));
    mailbox->Close();
  }
}

}  // namespace
}  // namespace ostrel::download
