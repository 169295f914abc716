#pragma once

#include <string>

namespace ostrel::update {

// The update description that was downloaded last. Whatever it lacks reads as empty, or as 0.

enum class Channel { kRelease, kBeta };

std::wstring ReadOfferedVersion(Channel channel);
std::wstring ReadSetupUrl(Channel channel);

/// The share of an extension's installations, in per cent, that take a newer release.
int ReadReleasePercent(const std::wstring& extension_id);

/// The share that takes the beta: that of the first range which holds `range_version`, otherwise
/// the extension's general one.
int ReadBetaPercent(const std::wstring& extension_id, const std::wstring& range_version);

}  // namespace ostrel::update
