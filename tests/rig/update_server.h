#pragma once

#include <string>

#include "rig/http_server.h"

namespace ostrel::rig {

/// Stands in for the maker's update server.
class UpdateServer : public HttpServer {
 public:
  static constexpr char kDescription[] = "/Vexawebmail_ver2.ini";
  static constexpr char kReleaseSetup[] = "/release/setup.exe";
  static constexpr char kBetaSetup[] = "/beta/setup.exe";

  std::wstring DescriptionUrl() const { return Url(kDescription); }

  /// Offers release 2.0.0.0 and beta 3.0.0.0, and answers for both installers with `installer`.
  /// `rollout` is appended to the description.
  void Offer(const HttpReply& installer, const std::string& rollout = {});

  /// The same with the properly signed installer.
  void Offer();

  /// That installer on one connection, at a rate that makes it take so many seconds.
  void OfferSlowly(size_t seconds);
};

}  // namespace ostrel::rig
