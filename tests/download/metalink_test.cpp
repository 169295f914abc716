#include <algorithm>

#include "download/metalink.h"
#include "download_fixture.h"
#include "util/code_page.h"

namespace ostrel::download {
namespace {

class Metalink : public Download {
 protected:
  Metalink() {
    for (const char* path : {"/a", "/b", "/c"}) {
      server_.Serve(path, {.body = payload_, .bytes_per_second = 1'000'000});
    }
  }

  std::string Mirror(const char* path, const std::string& type = "http") const {
    return "<url type='" + type + "'>" + util::WideToAnsi(server_.Url(path)) + "</url>";
  }

  static std::string Document(const std::string& mirrors) {
    return "<metalink><files><file name='first'><resources>" + mirrors +
           "</resources></file></files></metalink>";
  }

  std::wstring Serve(const std::string& document, HttpReply reply = {}) {
    reply.body = document;
    reply.headers["Content-Type"] = "application/metalink+xml";
    return ServeFile(reply);
  }
};

TEST_F(Metalink, FetchesTheChosenEntryFromItsMirrors) {
  const std::string document =
      "<?xml version='1.0'?>\n<MetaLink xmlns='http://www.metalinker.org/'>\n <Files>\n"
      "  <file name='first'><resources>" +
      Mirror("/c") +
      "</resources></file>\n"
      "  <FILE Name='second'>\n   <resources>\n" +
      Mirror("/c", "bittorrent") + "<url type='http'>nonsense</url>" + Mirror("/a", "HTTP") +
      Mirror("/b") + "</resources></FILE>\n </Files>\n</MetaLink>";
  ASSERT_EQ(Fetch(Serve(document) + L"#MetalinkFile1"), DE_SUCCEEDED);
  EXPECT_EQ(engine_.GetServerFileName(), L"second");
  EXPECT_EQ(engine_.GetMetalinkFileCount(), 2U);
  EXPECT_EQ(std::ranges::count(events_, DE_FILE_READY), 1);
  EXPECT_FALSE(server_.Requests("/a").empty());
  EXPECT_FALSE(server_.Requests("/b").empty());
  EXPECT_TRUE(server_.Requests("/c").empty());
}

TEST_F(Metalink, MovesOnFromMirrorsThatCannotServe) {
  server_.Serve("/plain", {.body = std::string(99, '?'), .ranges = false});
  // This one is the fastest, until it breaks down for good.
  server_.ServeWith("/dying", [&](const HttpRequest&) {
    return HttpReply{.body = payload_,
                     .status = server_.Requests("/dying").size() > 1 ? 500 : 200,
                     .fault = Fault::kClose,
                     .fault_after = 100'000};
  });
  const std::string dying = Mirror("/missing") + Mirror("/plain") + Mirror("/dying");
  EXPECT_EQ(Fetch(Serve(Document(dying)), 1), DE_FAILED);
  EXPECT_EQ(Fetch(Serve(Document(dying + Mirror("/a"))), 1), DE_SUCCEEDED);
}

TEST_F(Metalink, SkipsAMirrorOfAnotherSchemeForTheNext) {
  // Some of these make the system fault.
  for (const char* address : {"file:?", "fi:.", "file:..", "file:///c:/a"}) {
    const std::string mirror = "<url type='http'>" + std::string(address) + "</url>";
    EXPECT_EQ(Fetch(Serve(Document(mirror + Mirror("/a")))), DE_SUCCEEDED) << address;
  }
}

TEST_F(Metalink, ADocumentThatLeadsNowhereFailsWithOneFinalEvent) {
  for (const std::string& document : {std::string("<metalink"), std::string("<other/>"),
                                      Document(""), Document(Mirror("/missing"))}) {
    EXPECT_EQ(Fetch(Serve(document)), DE_FAILED) << document;
  }
  EXPECT_EQ(Fetch(Serve(Document(Mirror("/a"))) + L"#MetalinkFile1"), DE_FAILED);
  EXPECT_FALSE(rig::Exists(save_path_));

  Prepare(Serve(Document(Mirror("/a")), {.fault = Fault::kStall, .fault_after = 10}));
  ASSERT_TRUE(engine_.Start());
  EXPECT_TRUE(rig::WaitUntil([&] { return !TempFolderIsEmpty(); }));
  engine_.Cancel();
  EXPECT_EQ(Finish(), DE_CANCELLED);
}

TEST_F(Metalink, ADocumentTypeIsRefusedAndNothingOutsideIsFetched) {
  const std::string outside = util::WideToAnsi(server_.Url("/outside"));
  server_.Serve("/outside", {.body = util::WideToAnsi(server_.Url("/a"))});
  std::string wide_document = "\xFF\xFE";
  for (const char letter : "<!DOCTYPE metalink []>" + Document(Mirror("/a"))) {
    wide_document += {letter, '\0'};
  }
  for (const std::string& document :
       {"<!DOCTYPE metalink SYSTEM '" + outside + "'>" + Document(Mirror("/a")),
        "<!DOCTYPE metalink [<!ENTITY e SYSTEM '" + outside + "'>]>" +
            Document("<url type='http'>&e;</url>"),
        "<!DOCTYPE metalink []>" + Document(Mirror("/a")), wide_document}) {
    EXPECT_EQ(Fetch(Serve(document)), DE_FAILED) << document;
  }
  EXPECT_TRUE(server_.Requests("/outside").empty());
  EXPECT_TRUE(server_.Requests("/a").empty());
}

TEST_F(Metalink, ADocumentTooLargeFailsAsSoonAsThatShows) {
  const std::string document = Document(Mirror("/a"));
  const std::string largest =
      document + std::string(kMaxMetalinkDocumentSize - document.size(), ' ');
  EXPECT_EQ(Fetch(Serve(largest)), DE_SUCCEEDED);

  const struct {
    const char* name;
    HttpReply reply;
  } cases[] = {
      {"announced", {.fault = Fault::kStall}},
      {"unannounced",
       {.headers = {{"Content-Length", ""}}, .fault = Fault::kStall, .fault_after = SIZE_MAX}},
  };
  for (auto [name, reply] : cases) {
    SCOPED_TRACE(name);
    // It never ends by itself: only the bound can end it before the time-out.
    Prepare(Serve(largest + largest, reply));
    engine_.SetTimeout(5s);
    EXPECT_EQ(StartAndFinish(), DE_FAILED);
  }
}

TEST_F(Metalink, KeepsABoundedNumberOfMirrors) {
  std::string mirrors;
  for (size_t mirror = 0; mirror < 2 * kMaxMetalinkMirrors; ++mirror) {
    mirrors += Mirror("/missing");
  }
  EXPECT_EQ(Fetch(Serve(Document(mirrors))), DE_FAILED);
  EXPECT_EQ(server_.Requests("/missing").size(), kMaxMetalinkMirrors);
}

TEST_F(Metalink, WithACharsetItIsJustAFile) {
  payload_ = Document(Mirror("/a"));
  EXPECT_EQ(
      Fetch(ServeFile({.body = payload_,
                       .headers = {{"Content-Type", "application/metalink+xml; charset=a"}}})),
      DE_SUCCEEDED);
}

TEST(MetalinkChoice, OnlyAWholeNumberThatFitsPicksAnEntry) {
  const struct {
    std::wstring suffix;
    bool cut;
    uint32_t index;
  } cases[] = {
      {L"", false, 0},
      {L"#MetalinkFile", true, 0},
      {L"#MetalinkFile2", true, 2},
      {L"#MetalinkFile007", true, 7},
      {L"#MetalinkFile4294967295", true, 4294967295},
      {L"#MetalinkFile4294967296", false, 0},
      {L"#MetalinkFile99999999999999999999", false, 0},
      {L"#MetalinkFile12abc", false, 0},
      {L"#MetalinkFile-1", false, 0},
      {L"#MetalinkFile+1", false, 0},
      {L"#MetalinkFile 1", false, 0},
      {L"#MetalinkFile1#MetalinkFile2", false, 0},
  };
  const std::wstring address = L"http://127.0.0.1/file";
  for (const auto& [suffix, cut, index] : cases) {
    const MetalinkChoice choice = SplitMetalinkChoice(address + suffix);
    EXPECT_EQ(choice.url, cut ? address : address + suffix) << suffix;
    EXPECT_EQ(choice.file_index, index) << suffix;
  }
}

}  // namespace
}  // namespace ostrel::download
