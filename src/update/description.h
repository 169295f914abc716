#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "util/ini_snapshot.h"

namespace ostrel::update {

/// The most bytes that an update description may have. One that offers a few installers to a
/// few extensions holds a few hundred; a larger download fails, and a larger file reads as none.
constexpr size_t kDescriptionSizeLimit = 1024 * 1024;

enum class Channel { kRelease, kBeta };

/// An update description, read once and whole. Whatever it lacks reads as empty, or as 0. Values
/// are cut as a 260-character buffer of the profile functions cuts them.
class UpdateDescription {
 public:
  UpdateDescription() = default;

  static UpdateDescription Read(const std::wstring& path);
  /// The description that was downloaded last.
  static UpdateDescription ReadLast();

  /// A description that a download has just brought, whatever it offers. Nothing when the file
  /// does not have the size that its server announced.
  static std::optional<UpdateDescription> ReadDownloaded(const std::wstring& path,
                                                         std::optional<uint64_t> announced_size);

  std::wstring OfferedVersion(Channel channel) const;
  /// Empty also when the address did not fit: a cut one would name another file.
  std::wstring SetupUrl(Channel channel) const;

  /// The share of an extension's installations, in per cent, that take a newer release.
  int ReleasePercent(const std::wstring& extension_id) const;

  /// The share that takes the beta: that of the first range which holds `range_version`,
  /// otherwise the extension's general one.
  int BetaPercent(const std::wstring& extension_id, const std::wstring& range_version) const;

 private:
  explicit UpdateDescription(util::IniSnapshot ini) : ini_(std::move(ini)) {}

  /// The value and whether it was cut to fit.
  std::pair<std::wstring, bool> Text(const std::wstring& section, const std::wstring& key) const;
  int Number(const std::wstring& section, const std::wstring& key) const;

  util::IniSnapshot ini_;
};

}  // namespace ostrel::update
