#include "rig/update_server.h"

#include "rig/profile.h"
#include "util/text.h"

namespace ostrel::rig {

void UpdateServer::Offer(const HttpReply& installer, const std::string& rollout) {
  Serve(kReleaseSetup, installer);
  Serve(kBetaSetup, installer);
  Serve(kDescription, {.body = util::FormatNarrow("[Ostrel]\r\n"
                                                  "ReleaseVer=2.0.0.0\r\nReleaseSetup=%ls\r\n"
                                                  "BetaVer=3.0.0.0\r\nBetaSetup=%ls\r\n%s",
                                                  Url(kReleaseSetup).c_str(),
                                                  Url(kBetaSetup).c_str(), rollout.c_str())});
}

void UpdateServer::Offer() { Offer({.body = Program(L"installer.signer")}); }

void UpdateServer::OfferSlowly(size_t seconds) {
  const std::string installer = Program(L"installer.signer");
  Offer({.body = installer, .ranges = false, .bytes_per_second = installer.size() / seconds});
}

}  // namespace ostrel::rig
