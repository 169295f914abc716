#include "download_fixture.h"

#include <algorithm>
#include <filesystem>

namespace ostrel::download {

Download::Download() {
  std::filesystem::create_directory(folder_.Path(L"temp"));
  SetEnvironmentVariableW(L"TMP", folder_.Path(L"temp").c_str());
  engine_.SetDownloadItem({.url = L"any", .type = 1, .report_mode = ReportMode::kAlways});
  engine_.SetCallback(
      [](DownloadEngine*, int event, void* context) -> int {
        auto& self = *static_cast<Download*>(context);
        self.events_.push_back(event);
        return !self.on_event_ || self.on_event_(event);
      },
      this);
}

Download::~Download() { SetEnvironmentVariableW(L"TMP", nullptr); }

void Download::Prepare(const std::wstring& url, uint32_t connections) {
  engine_.Reset();
  events_.clear();
  engine_.SetUrl(url);
  engine_.SetSavePath(save_path_);
  engine_.SetMaxConnections(connections);
  engine_.SetTimeout(rig::kPatience);
}

int Download::Finish() {
  engine_.WaitForThread();
  EXPECT_TRUE(std::ranges::is_sorted(events_));
  EXPECT_EQ(std::ranges::count_if(events_, [](int event) { return event >= DE_SUCCEEDED; }), 1);
  EXPECT_TRUE(TempFolderIsEmpty());
  if (events_.empty()) return 0;
  if (events_.back() == DE_SUCCEEDED) {
    EXPECT_TRUE(Saved() == payload_) << "a damaged file of " << Saved().size() << " bytes";
    EXPECT_EQ(engine_.GetDoneSize(), payload_.size());
  }
  return events_.back();
}

int Download::StartAndFinish() { return engine_.Start() ? Finish() : 0; }

int Download::Fetch(const std::wstring& url, uint32_t connections) {
  Prepare(url, connections);
  return StartAndFinish();
}

std::wstring Download::ServeFile(HttpReply first, rig::HttpServer::Script range) {
  server_.ServeWith(
      "/file", [first = std::move(first), range = std::move(range)](const HttpRequest& request) {
        return range && request.RangeStart() ? range(request) : first;
      });
  return server_.Url("/file");
}

bool Download::TempFolderIsEmpty() const {
  return std::filesystem::is_empty(folder_.Path(L"temp"));
}

}  // namespace ostrel::download
