#include "download/segments.h"

#include <algorithm>

namespace ostrel::download {
namespace {

constexpr uint64_t kSmallestToSplit = 256 * 1024 + 1;

DownloadSegment* SplitLargest(SegmentList& segments) {
  if (segments.empty() || segments.size() >= kMaxSegments) return nullptr;
  DownloadSegment& largest = *std::ranges::max_element(segments, {}, &DownloadSegment::Remaining);
  if (largest.Remaining() < kSmallestToSplit) return nullptr;
  const uint64_t end = largest.end;
  largest.end -= largest.Remaining() / 2;
  segments.push_back({.in_use = 1, .start = largest.end + 1, .end = end});
  return &segments.back();
}

}  // namespace

DownloadSegment* TakeSegment(SegmentList& segments, std::optional<uint64_t> old_end) {
  auto found = std::ranges::find_if(segments, [&](const DownloadSegment& segment) {
    return old_end && !segment.active && segment.NextOffset() == *old_end + 1;
  });
  if (found == segments.end()) found = std::ranges::find(segments, 0U, &DownloadSegment::in_use);
  if (found == segments.end()) return SplitLargest(segments);
  // Its last connection may have been closed part of the way through.
  found->Interrupt();
  found->in_use = 1;
  return &*found;
}

}  // namespace ostrel::download
