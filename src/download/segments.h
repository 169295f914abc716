#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>

namespace ostrel::download {

constexpr size_t kMaxSegments = 10;

/// A byte range of the output file. The resume trailer stores it just as it is.
struct DownloadSegment {
  uint32_t in_use = 0;  ///< 1 while it is assigned to a connection.
  uint32_t active = 0;  ///< 1 while a response is delivering its bytes.
  uint64_t start = 0;
  uint64_t end = 0;   ///< The offset of its last byte.
  uint64_t done = 0;  ///< Bytes fetched from `start` on.

  uint64_t NextOffset() const { return start + done; }
  uint64_t Remaining() const { return end + 1 - NextOffset(); }

  /// No response delivers it any more; the next one begins where the data stopped.
  void Interrupt() {
    start = NextOffset();
    done = 0;
    active = 0;
  }

  bool operator==(const DownloadSegment&) const = default;
};
static_assert(sizeof(DownloadSegment) == 32 && offsetof(DownloadSegment, active) == 4 &&
              offsetof(DownloadSegment, start) == 8 && offsetof(DownloadSegment, end) == 16 &&
              offsetof(DownloadSegment, done) == 24);

/// The unfinished segments of a file in creation order. Connections point into it.
using SegmentList = std::list<DownloadSegment>;

/// Marks a segment as in use and gives it out. In order of preference: the one that follows
/// `old_end` directly unless it is active, even if it is in use; one that is not in use; the
/// second half of the largest one. Null when none is worth splitting or the list is full.
DownloadSegment* TakeSegment(SegmentList& segments, std::optional<uint64_t> old_end = {});

}  // namespace ostrel::download
