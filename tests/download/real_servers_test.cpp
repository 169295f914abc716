#include "download_fixture.h"
#include "rig/authority.h"

namespace ostrel::download {
namespace {

using Nginx = Download;

TEST_F(Nginx, DeliversTheExactFileOnAnyNumberOfConnections) {
  for (const size_t size : {0, 1, 32'768, 262'145, 6'000'001}) {
    payload_ = rig::MakePayload(size);
    const rig::ServedFile file(payload_);
    for (const uint32_t connections : {0, 1, 3, 25}) {
      SCOPED_TRACE(testing::Message() << size << " bytes on " << connections);
      size_t most_connections = 0;
      on_event_ = [&](int) {
        most_connections = std::max(most_connections, engine_.GetConnectionCount());
        return true;
      };
      EXPECT_EQ(Fetch(file.HttpUrl(), connections), DE_SUCCEEDED);
      EXPECT_EQ(engine_.GetTotalSize(), size);
      if (size > 1'000'000) {
        EXPECT_EQ(most_connections, connections ? std::min(connections, 10U) : 5U);
      }
    }
  }
}

TEST_F(Nginx, FollowsRedirectsAndSpeaksTls) {
  rig::TrustRigAuthority();
  const rig::ServedFile file(payload_);
  const std::wstring slowly = L"?rate=400000";
  const struct {
    std::wstring url;
    std::wstring redirect;
  } cases[] = {
      {file.HttpsUrl(), L""},
      {file.HttpsUrl() + slowly, L""},
      {file.HttpUrl("/moved/"), file.HttpUrl()},
      {file.HttpUrl("/moved/") + slowly, file.HttpUrl() + slowly},
      {file.HttpUrl("/moved-to-tls/"), file.HttpsUrl()},
  };
  for (const auto& [url, redirect] : cases) {
    SCOPED_TRACE(testing::PrintToString(url));
    EXPECT_EQ(Fetch(url), DE_SUCCEEDED);
    EXPECT_EQ(engine_.GetRedirectUrl(), redirect);
    EXPECT_EQ(engine_.GetRetryCount(), 0U);
  }
}

TEST_F(Nginx, NeverFollowsARedirectFromTlsIntoTheClear) {
  rig::TrustRigAuthority();
  const rig::ServedFile file(payload_);
  EXPECT_EQ(Fetch(file.HttpsUrl("/moved-to-plain/")), DE_FAILED);
  EXPECT_FALSE(rig::Exists(save_path_));
  EXPECT_EQ(Fetch(file.HttpUrl("/moved-to-plain/")), DE_SUCCEEDED);
}

TEST_F(Nginx, TakesNothingFromBehindAnUntrustedCertificate) {
  const rig::ServedFile file(payload_);
  Prepare(file.UntrustedHttpsUrl());
  engine_.SetTimeout(3s);
  EXPECT_EQ(StartAndFinish(), DE_CANCELLED);
  EXPECT_FALSE(rig::Exists(save_path_));
}

TEST_F(Nginx, DecodesGzipWithoutASize) {
  payload_ += std::string(500'000, 'z');
  const rig::ServedFile file(payload_);
  EXPECT_EQ(Fetch(file.HttpUrl("/gzip/")), DE_SUCCEEDED);
  EXPECT_EQ(engine_.GetTotalSize(), kUnknownSize);
}

}  // namespace
}  // namespace ostrel::download
