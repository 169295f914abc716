#include "download/resume_trailer.h"

#include <algorithm>
#include <cstring>

namespace ostrel::download {
namespace {

constexpr std::wstring_view kMarker = L"4F7276616E746973-86C36F73-2C25-4a7d-91EA-F5581018A42D";
constexpr size_t kMarkerSize = kMarker.size() * sizeof(wchar_t);

constexpr size_t ListLength(size_t count) {
  return sizeof(uint32_t) + count * sizeof(DownloadSegment);
}
constexpr size_t TrailerSize(size_t count) {
  return ListLength(count) + sizeof(uint32_t) + kMarkerSize;
}
static_assert(kMarkerSize == 106 && TrailerSize(kMaxSegments) == kMaxResumeTrailerSize);

std::string_view MarkerBytes() {
  return {reinterpret_cast<const char*>(kMarker.data()), kMarkerSize};
}

template <typename Field>
void Append(std::string& bytes, const Field& field) {
  bytes.append(reinterpret_cast<const char*>(&field), sizeof(field));
}

template <typename Field>
Field Consume(std::string_view& bytes) {
  Field field;
  std::memcpy(&field, bytes.data(), sizeof(field));
  bytes.remove_prefix(sizeof(field));
  return field;
}

bool Fits(const DownloadSegment& segment, const SegmentList& others, uint64_t data_size) {
  return segment.end < data_size && segment.start <= segment.end &&
         segment.done <= segment.end - segment.start + 1 &&
         std::ranges::all_of(others, [&](const DownloadSegment& other) {
           return other.end < segment.start || other.start > segment.end;
         });
}

}  // namespace

void EncodeResumeTrailer(const SegmentList& segments, std::string& trailer) {
  trailer.clear();
  if (segments.empty()) return;
  Append<uint32_t>(trailer, segments.size());
  for (const DownloadSegment& segment : segments) {
    Append(trailer, segment);
  }
  Append<uint32_t>(trailer, ListLength(segments.size()));
  trailer += MarkerBytes();
}

std::optional<SegmentList> DecodeResumeTrailer(std::string_view trailer, uint64_t data_size) {
  if (trailer.size() < TrailerSize(1) || !trailer.ends_with(MarkerBytes())) return std::nullopt;
  const size_t size = trailer.size();
  const auto count = Consume<uint32_t>(trailer);
  if (count > kMaxSegments || size != TrailerSize(count)) return std::nullopt;

  SegmentList segments;
  while (segments.size() < count) {
    const auto segment = Consume<DownloadSegment>(trailer);
    if (!Fits(segment, segments, data_size)) return std::nullopt;
    segments.push_back(segment);
  }
  if (Consume<uint32_t>(trailer) != ListLength(count)) return std::nullopt;

  for (DownloadSegment& segment : segments) {
    segment = {.start = segment.NextOffset(), .end = segment.end};
  }
  segments.remove_if([](const DownloadSegment& segment) { return segment.Remaining() == 0; });
  return segments;
}

}  // namespace ostrel::download
