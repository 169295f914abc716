#include "download/output_file.h"

#include <shlwapi.h>

#include "download/resume_trailer.h"
#include "util/file.h"
#include "util/folder.h"
#include "util/path.h"

namespace ostrel::download {

std::optional<uint64_t> QueryFreeSpace(const std::wstring& path) {
  if (PathGetDriveNumberW(path.c_str()) < 0) return std::nullopt;
  const wchar_t root[] = {path.front(), L':', L'\\', L'\0'};
  ULARGE_INTEGER available;
  if (!GetDiskFreeSpaceExW(root, &available, nullptr, nullptr)) return std::nullopt;
  return available.QuadPart;
}

bool OutputFile::Open(const std::wstring& path) {
  util::CreateDirectoryPath(util::GetDirectoryPart(path));
  util::DeleteFileRobust(path);
  file_ = win::AdoptHandle<util::ListedHandle>(
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_ARCHIVE, nullptr));
  return IsOpen();
}

std::optional<SegmentList> OutputFile::ReadResumeTrailer(uint64_t data_size) {
  // One byte more than the longest trailer shows up a file that goes on behind one.
  std::string tail(kMaxResumeTrailerSize + 1, '\0');
  DWORD count = 0;
  if (!Seek(data_size) || !ReadFile(file_.Get(), tail.data(), tail.size(), &count, nullptr)) {
    return std::nullopt;
  }
  tail.resize(count);
  std::optional<SegmentList> segments = DecodeResumeTrailer(tail, data_size);
  if (segments) {
    data_size_ = data_size;
    trailer_ = std::move(tail);
  }
  return segments;
}

bool OutputFile::SetDataSize(uint64_t data_size) {
  data_size_ = data_size;
  trailer_.clear();
  return Seek(data_size) && SetEndOfFile(file_.Get());
}

bool OutputFile::Write(uint64_t offset, std::string_view bytes) {
  return Seek(offset) && util::WriteToFile(file_.Get(), bytes);
}

bool OutputFile::WriteResumeTrailer(const SegmentList& segments) {
  const size_t old_size = trailer_.size();
  EncodeResumeTrailer(segments, trailer_);
  if (trailer_.empty()) return SetDataSize(data_size_);
  return Write(data_size_, trailer_) && (trailer_.size() >= old_size || SetEndOfFile(file_.Get()));
}

void OutputFile::Close(const std::optional<FILETIME>& last_write_time) {
  if (last_write_time) SetFileTime(file_.Get(), nullptr, nullptr, &*last_write_time);
  file_.Reset();
}

bool OutputFile::Seek(uint64_t offset) {
  return SetFilePointerEx(file_.Get(), {.QuadPart = static_cast<LONGLONG>(offset)}, nullptr,
                          FILE_BEGIN);
}

}  // namespace ostrel::download
