#include "download/output_file.h"
#include "download/resume_trailer.h"
#include "download_fixture.h"
#include "util/file.h"
#include "util/listed_handle.h"
#include "win/event.h"

namespace ostrel::download {
namespace {

template <typename Number>
std::string Bytes(Number number) {
  return {reinterpret_cast<const char*>(&number), sizeof(number)};
}

std::string Segment(uint64_t start, uint64_t end, uint64_t done) {
  return std::string(8, '\0') + Bytes(start) + Bytes(end) + Bytes(done);
}

std::string Trailer(uint32_t count, const std::string& segments, uint32_t length) {
  const auto* marker = L"4F7276616E746973-86C36F73-2C25-4a7d-91EA-F5581018A42D";
  return Bytes(count) + segments + Bytes(length) +
         std::string(reinterpret_cast<const char*>(marker), 106);
}

class SavedFile : public Download {
 protected:
  /// Leaves an earlier file that can be written to but not removed.
  void LeaveHeldFile(const std::string& bytes) {
    holder_.Reset();
    rig::WriteBytes(save_path_, bytes);
    holder_ = util::OpenFileHandle(save_path_, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   OPEN_EXISTING);
  }

  win::UniqueHandle holder_;
};

TEST_F(SavedFile, AStoppedDownloadLeavesItsDataAndATrailer) {
  constexpr uint64_t kArrived = 10 * kBlockSize;
  Prepare(ServeFile({.body = payload_, .fault = Fault::kStall, .fault_after = kArrived}), 1);
  ASSERT_TRUE(engine_.Start());
  EXPECT_TRUE(rig::WaitUntil([&] { return engine_.GetDoneSize() == kArrived; }));
  engine_.Cancel();
  ASSERT_EQ(Finish(), DE_CANCELLED);
  EXPECT_TRUE(Saved().starts_with(payload_.substr(0, kArrived)));
  EXPECT_EQ(Saved().substr(payload_.size()), Trailer(1, Segment(0, 999'999, kArrived), 36));

  // A file that can be removed is not continued.
  EXPECT_EQ(Fetch(ServeFile({.body = payload_})), DE_SUCCEEDED);
  EXPECT_EQ(engine_.GetDoneAtStart(), 0U);
}

TEST_F(SavedFile, EndsInASoundTrailerBetweenWrites) {
  on_event_ = [&](int event) {
    if (event != DE_PROGRESS) return true;
    const std::string trailer = Saved().substr(payload_.size());
    EXPECT_TRUE(DecodeResumeTrailer(trailer, payload_.size())) << trailer.size();
    return true;
  };
  EXPECT_EQ(Fetch(ServeFile({.body = payload_}), 4), DE_SUCCEEDED);
}

TEST_F(SavedFile, OneThatCannotBeRemovedIsContinuedFromItsTrailer) {
  std::string partial = payload_;
  partial.replace(300'000, 200'000, 200'000, '?').replace(900'000, 100'000, 100'000, '?');
  LeaveHeldFile(partial +
                Trailer(2, Segment(0, 499'999, 300'000) + Segment(500'000, 999'999, 400'000), 68));
  EXPECT_EQ(Fetch(ServeFile({.body = payload_}), 1), DE_SUCCEEDED);
  EXPECT_EQ(engine_.GetDoneAtStart(), 700'000U);

  LeaveHeldFile(payload_ + Trailer(1, Segment(0, 999'999, 1'000'000), 36));
  EXPECT_EQ(Fetch(ServeFile({.body = payload_, .fault = Fault::kStall})), DE_SUCCEEDED);
}

TEST_F(SavedFile, ATrailerThatDoesNotFitIsRejected) {
  payload_.resize(1000);
  const std::string data(1000, '?');
  const std::string sound = Segment(0, 999, 500);
  std::string eleven;
  for (int index = 0; index < 11; ++index) {
    eleven += Segment(index, index, 0);
  }
  const std::map<std::string, std::string> cases = {
      {"no segments", data + Trailer(0, "", 4)},
      {"eleven segments", data + Trailer(11, eleven, 356)},
      {"wrong count", data + Trailer(2, sound, 36)},
      {"wrong length", data + Trailer(1, sound, 68)},
      {"less data", data.substr(32) + Trailer(1, sound, 36)},
      {"more data", data + data + Trailer(1, sound, 36)},
      {"beyond the data", data + Trailer(1, Segment(500, 1000, 0), 36)},
      {"backwards", data + Trailer(1, Segment(600, 500, 0), 36)},
      {"overdone", data + Trailer(1, Segment(0, 499, 501), 36)},
      {"overlapping", data + Trailer(2, Segment(500, 999, 0) + Segment(600, 700, 0), 68)},
      {"damaged marker", data + Trailer(1, sound, 36).replace(50, 1, "?")},
  };
  const std::wstring url = ServeFile({.body = payload_});
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    LeaveHeldFile(file);
    EXPECT_EQ(Fetch(url), DE_SUCCEEDED);
  }
}

TEST_F(SavedFile, KeepsContentThatEndsLikeATrailerAndNoneOfALongerOldFile) {
  payload_ += Trailer(1, Segment(0, 999'999, 5), 36);
  for (const bool ranges : {true, false}) {
    LeaveHeldFile(payload_ + payload_);
    EXPECT_EQ(Fetch(ServeFile({.body = payload_, .ranges = ranges})), DE_SUCCEEDED);
  }
}

TEST_F(SavedFile, SaysWhyItCouldNotBeMade) {
  EXPECT_EQ(Fetch(ServeFile({.headers = {{"Content-Length", "900000000000000000"}}})), DE_FAILED);
  EXPECT_EQ(engine_.GetFailureReason(), FailureReason::kDiskFull);

  save_path_ = folder_.Path(L"temp");
  EXPECT_EQ(Fetch(ServeFile({.body = payload_})), DE_FAILED);
  EXPECT_EQ(engine_.GetFailureReason(), FailureReason::kCannotCreateFile);
  EXPECT_EQ(engine_.GetFailureError(), DWORD{ERROR_ACCESS_DENIED});

  save_path_ = L"no drive";
  EXPECT_EQ(Fetch(server_.Url("/file")), DE_FAILED);
  EXPECT_EQ(engine_.GetFailureReason(), FailureReason::kNone);
}

TEST_F(SavedFile, OneAbandonedByATerminatedThreadIsLetGoOfAtTheUnload) {
  struct Writer {
    OutputFile file;
    std::wstring path;
    win::Event opened{};
    win::Event never{};
  } writer{.path = save_path_};
  const auto write = [](void* context) -> DWORD {
    auto& self = *static_cast<Writer*>(context);
    if (self.file.Open(self.path) && self.file.Write(0, "abc")) self.opened.Set();
    self.never.Wait(win::kForever);
    return 0;
  };
  const win::UniqueHandle thread(CreateThread(nullptr, 0, write, &writer, 0, nullptr));
  ASSERT_TRUE(writer.opened.Wait(rig::kPatience));
  TerminateThread(thread.Get(), 1);
  ASSERT_EQ(WaitForSingleObject(thread.Get(), INFINITE), WAIT_OBJECT_0);
  writer.file.Abandon();
  EXPECT_FALSE(util::OpenFileHandle(save_path_, GENERIC_WRITE, 0, OPEN_EXISTING));

  util::CloseHandlesLeftByEndedThreads();
  EXPECT_TRUE(util::OpenFileHandle(save_path_, GENERIC_WRITE, 0, OPEN_EXISTING));
}

}  // namespace
}  // namespace ostrel::download
