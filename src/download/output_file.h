#pragma once

#include "win/windows.h"

#include <optional>
#include <string>
#include <string_view>

#include "download/segments.h"
#include "util/listed_handle.h"

namespace ostrel::download {

/// The bytes that the caller may still write on the path's drive. Nothing without a drive letter.
std::optional<uint64_t> QueryFreeSpace(const std::wstring& path);

/// The file that a download fills: either block after block from its start, or at full size in
/// segments, with a resume trailer behind the data. A failure leaves its cause in the last error.
class OutputFile {
 public:
  /// Creates the folder and removes an earlier file. One that cannot be removed is opened as it
  /// is, for `ReadResumeTrailer`; `SetDataSize` starts it afresh.
  bool Open(const std::wstring& path);
  bool IsOpen() const { return static_cast<bool>(file_); }

  /// The unfinished segments, if the file is `data_size` bytes and a sound trailer.
  std::optional<SegmentList> ReadResumeTrailer(uint64_t data_size);

  /// Cuts or extends the file to that many bytes of data, without a trailer.
  bool SetDataSize(uint64_t data_size);

  bool Write(uint64_t offset, std::string_view bytes);

  /// Replaces the trailer. Both find it by the size of the data, never by its marker, which the
  /// data may end in too.
  bool WriteResumeTrailer(const SegmentList& segments);
  bool StripResumeTrailer() { return WriteResumeTrailer({}); }

  void Close(const std::optional<FILETIME>& last_write_time = {});
  /// Forgets the file without closing it: a thread that was terminated may have been writing. The
  /// unload closes it once that thread has ended, so the file is not held for the rest of the
  /// process.
  void Abandon() { file_.Abandon(); }

 private:
  bool Seek(uint64_t offset);

  /// Held by the thread that opened it.
  util::ListedHandle file_;
  uint64_t data_size_ = 0;
  /// The trailer as it is on disk.
  std::string trailer_;
};

}  // namespace ostrel::download
