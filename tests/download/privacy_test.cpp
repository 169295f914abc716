#include "download/privacy_gate.h"
#include "download_fixture.h"
#include "rig/registry.h"

namespace ostrel::download {
namespace {

TEST(PrivacyGate, OpensASessionAsTheModeAndTheUsersOptionSay) {
  const struct {
    std::wstring url;
    uint32_t mode;
    DWORD opted_out;
    bool opens;
    uint32_t reason;
  } cases[] = {
      {L"u", 1, 1, true, 201},  {L"u", 2, 0, true, 201}, {L"u", 2, 1, false, 201},
      {L"u", 0, 0, false, 201}, {L"u", 7, 1, true, 201}, {L"", 1, 0, false, 0},
  };
  for (const auto& [url, mode, opted_out, opens, reason] : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << mode << ", opted out " << opted_out);
    const rig::ScopedValue option(HKEY_CURRENT_USER, L"Software\\Vexa\\Lumora5\\default\\option",
                                  L"NotJoinPrivate", REG_DWORD, &opted_out, sizeof(opted_out));
    DownloadItem item{.url = url, .report_mode = ReportMode{mode}};
    const win::UniqueInternet session =
        GatedInternetOpen(item, nullptr, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    EXPECT_TRUE(session || GetLastError() == ERROR_INTERNET_CANNOT_CONNECT);
    EXPECT_EQ(static_cast<bool>(session), opens);
    EXPECT_EQ(item.reason, ReportReason{reason});
  }
}

TEST_F(Download, SendsNothingThatTheGateRefuses) {
  engine_.GetDownloadItem().report_mode = ReportMode::kNever;
  EXPECT_EQ(Fetch(ServeFile({.body = payload_})), DE_FAILED);
  EXPECT_TRUE(server_.Requests().empty());
}

}  // namespace
}  // namespace ostrel::download
