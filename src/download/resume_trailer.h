#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "download/segments.h"

namespace ostrel::download {

// A partial file is its data at full size, followed by this trailer, little-endian:
//
//   u32 count | count segments of 32 bytes | u32 length = 4 + 32 * count | marker of 106 bytes

constexpr size_t kMaxResumeTrailerSize = 434;

/// Replaces the contents of `trailer`. No segments give no trailer.
void EncodeResumeTrailer(const SegmentList& segments, std::string& trailer);

/// What is still to fetch according to `trailer`, which is all that follows the data of a file.
/// Nothing unless it is exactly one trailer whose segments lie apart and inside the data.
std::optional<SegmentList> DecodeResumeTrailer(std::string_view trailer, uint64_t data_size);

}  // namespace ostrel::download
