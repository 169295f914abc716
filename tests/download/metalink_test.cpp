/*
 * Tests how the download engine handles a metalink document: which entry it takes, which mirrors
 * it keeps, and when it leaves one mirror for another. The engine tests serve a document and its
 * mirrors from local servers, run a download to its final event, then look at the result code, the
 * time taken and the server's log of requests. That log is the main evidence, since a path that
 * was not asked shows that its mirror was skipped. The reading tests work without a server and
 * compare two readers of the same bytes, and the last test covers only the splitting of an
 * address.
 */
#include <algorithm>
#include <list>
#include <optional>
#include <set>
#include <vector>

#include "download/closing_threads.h"
#include "download/metalink.h"
#include "download/metalink_canonical.h"
#include "download_fixture.h"
#include "rig/ftp_server.h"
#include "rig/leaks.h"
#include "rig/metalink_shapes.h"
#include "util/code_page.h"
#include "util/text.h"

// Calls to an imported function go through a pointer with this symbol name. Defining it here makes
// SHCreateMemStream lead to the rig's function instead, which lets a test ask afterwards whether
// the stream is still held. The exact symbol matters: under another name the calls would reach the
// system's function and nothing would be watched.
auto* memory_stream_import asm("__imp_SHCreateMemStream") = ostrel::rig::CreateWatchedStream;

namespace ostrel::download {
namespace {

// Fixture for downloads that start at a metalink document. It adds the mirrors and the markup to
// what Download offers for preparing, running and finishing a download.
class Metalink : public Download {
 protected:
  // All three paths carry the same payload, so a download may take its parts from any of them and
  // still end with the same file. Tests that need a mirror to misbehave add a path of their own.
  Metalink() {
    for (const char* path : {"/a", "/b", "/c"}) {
      server_.Serve(path, {.body = payload_, .bytes_per_second = 1'000'000});
    }
  }

  // The type goes into the attribute as given and need not agree with the address, which is an
  // HTTP one even for a type such as 'bittorrent'. Tests use this to show that a mirror is chosen
  // by its type.
  std::string Mirror(const char* path, const std::string& type = "http") const {
    return "<url type='" + type + "'>" + util::WideToAnsi(server_.Url(path)) + "</url>";
  }

  // The mirrors are pasted in as markup, not escaped, so a caller can pass broken, empty or
  // foreign elements. The single entry has index 0, the one taken when the address carries no
  // mark.
  static std::string Document(const std::string& mirrors) {
    return "<metalink><files><file name='first'><resources>" + mirrors +
           "</resources></file></files></metalink>";
  }

  // Overwrites the body and the content type of the reply but keeps its other fields, so a caller
  // can add faults or headers. The content type is what makes the engine read the reply as a
  // metalink; a test that needs another one has to call ServeFile itself.
  std::wstring Serve(const std::string& document, HttpReply reply = {}) {
    reply.body = document;
    reply.headers["Content-Type"] = "application/metalink+xml";
    return ServeFile(reply);
  }
};

// The document mixes letter cases in its names and types, and puts two useless mirrors before the
// good ones. Both the other entry and the bittorrent mirror point to /c, so a single request there
// would show that the wrong entry or type was taken.
TEST_F(Metalink, FetchesTheChosenEntryFromItsMirrors) {
  const std::string document =
      "<?xml version='1.0'?>\n<MetaLink xmlns='http://www.metalinker.org/'>\n <Files>\n"
      "  <file name='first'><resources>" +
      Mirror("/c") +
      "</resources></file>\n"
      "  <FILE Name='second'>\n   <resources>\n" +
      Mirror("/c", "bittorrent") + "<url type='http'>nonsense</url>" + Mirror("/a", "HTTP") +
      Mirror("/b") + "</resources></FILE>\n </Files>\n</MetaLink>";
  // The number counts from zero, so 1 picks the entry named 'second'.
  ASSERT_EQ(Fetch(Serve(document) + L"#MetalinkFile1"), DE_SUCCEEDED);
  // Nothing holds the copy of the document any longer.
  EXPECT_EQ(rig::ReleaseWatchedStream(), 0U);
  EXPECT_EQ(engine_.GetServerFileName(), L"second");
  EXPECT_EQ(engine_.GetMetalinkFileCount(), 2U);
  // The document is itself downloaded first, yet only the file that it leads to may be announced.
  EXPECT_EQ(std::ranges::count(events_, DE_FILE_READY), 1);
  EXPECT_FALSE(server_.Requests("/a").empty());
  EXPECT_FALSE(server_.Requests("/b").empty());
  EXPECT_TRUE(server_.Requests("/c").empty());
}

TEST_F(Metalink, MovesOnFromMirrorsThatCannotServe) {
  // Without ranges and with a body of 99 question marks, this mirror answers with success but does
  // not offer the payload.
  server_.Serve("/plain", {.body = std::string(99, '?'), .ranges = false});
  // This one is the fastest, until it breaks down for good.
  server_.ServeWith("/dying", [&](const HttpRequest&) {
    // The first answer breaks off after 100,000 bytes. Once the log holds more than one request
    // for this path the status is 500, so coming back to it cannot complete the file.
    return HttpReply{.body = payload_,
                     .status = server_.Requests("/dying").size() > 1 ? 500 : 200,
                     .fault = Fault::kClose,
                     .fault_after = 100'000};
  });
  const std::string dying = Mirror("/missing") + Mirror("/plain") + Mirror("/dying");
  // The same three mirrors run twice. Failing alone shows that none of them can deliver the file,
  // so the success of the second run has to come from /a.
  EXPECT_EQ(Fetch(Serve(Document(dying)), 1), DE_FAILED);
  EXPECT_EQ(Fetch(Serve(Document(dying + Mirror("/a"))), 1), DE_SUCCEEDED);
}

TEST_F(Metalink, AMirrorThatDoesNotAnswerIsPassedOverForTheNext) {
  // Each mirror has a sixth of it to answer.
  constexpr auto kLimit = 12s;
  const rig::FtpServer trickles({.trickles_greeting = true});
  // The FTP dialogue goes well until RETR, so here the silence comes after a working log-in, not
  // at the connection.
  const rig::FtpServer withholds_150({.file = {.body = payload_}, .stalls_at = "RETR"});
  const auto ftp_mirror = [](const rig::FtpServer& ftp) {
    return "<url type='ftp'>" + util::WideToAnsi(ftp.Url("/file")) + "</url>";
  };
  server_.Serve("/silent", {.fault = Fault::kSilence});
  const struct {
    const char* silence;
    std::string mirror;
  } cases[] = {
      {"accepts and never answers", Mirror("/silent")},
      {"trickles its greeting", ftp_mirror(trickles)},
      {"withholds its 150", ftp_mirror(withholds_150)},
  };
  for (const auto& [silence, mirror] : cases) {
    SCOPED_TRACE(silence);
    Prepare(Serve(Document(mirror + Mirror("/a"))), 1);
    // Set between Prepare and the start, so that the limit holds for this download from its first
    // request.
    engine_.SetTimeout(kLimit);
    const DWORD start = GetTickCount();
    EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
    // A sixth of 12 s is 2 s, so leaving the silent mirror and fetching from /a fits well within 6
    // s. Waiting out the whole limit on the first mirror would not. The unsigned subtraction stays
    // right when the tick count wraps.
    EXPECT_LT(win::Milliseconds(GetTickCount() - start), kLimit / 2);
  }

  // The last mirror left keeps the rest of the limit, and one that answers is kept however slowly
  // it sends.
  server_.ServeWith("/late", [&](const HttpRequest&) {
    // 3 s is longer than the share of 2 s, so this mirror succeeds only if the share does not
    // apply to the last one left.
    Sleep(3000);
    return HttpReply{.body = payload_};
  });
  // Slower than /b by a factor of four, but it answers at once. That /b is not asked at all shows
  // that speed alone does not make the engine switch.
  server_.Serve("/slow", {.body = payload_, .bytes_per_second = 250'000});
  for (const std::string& mirrors : {Mirror("/late"), Mirror("/slow") + Mirror("/b")}) {
    Prepare(Serve(Document(mirrors)), 1);
    engine_.SetTimeout(kLimit);
    EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
  }
  EXPECT_TRUE(server_.Requests("/b").empty());
}

// /late needs 3 s and is left after 2 s. When the other mirror then fails, /late is the only hope
// left and gets enough time to answer.
TEST_F(Metalink, AMirrorLeftForItsSilenceIsAskedAgainOnceTheOthersFail) {
  // A share of 2 s.
  constexpr auto kLimit = 12s;
  server_.ServeWith("/late", [&](const HttpRequest&) {
    Sleep(3000);
    return HttpReply{.body = payload_};
  });
  server_.Serve("/error", {.status = 500});
  for (const char* other : {"/missing", "/error"}) {
    SCOPED_TRACE(other);
    // The log grows over both rounds, so the count from before the download is needed to tell its
    // own requests apart.
    const size_t asked = server_.Requests("/late").size();
    Prepare(Serve(Document(Mirror("/late") + Mirror(other))), 1);
    engine_.SetTimeout(kLimit);
    EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
    // Exactly two: one that was given up for its silence and one after the other mirror failed. A
    // third would mean that the engine keeps returning to it.
    EXPECT_EQ(server_.Requests("/late").size(), asked + 2);
  }
}

TEST_F(Metalink, AStalledBodyIsLeftForTheNextMirror) {
  // A share of 2 s.
  constexpr auto kLimit = 12s;
  // Unlike a silent mirror, this one answers and begins to send, then stops. The share therefore
  // has to cover a pause within the body as well as the wait for an answer.
  server_.Serve("/stalls", {.body = payload_, .fault = Fault::kStall});
  const struct {
    const char* name;
    uint32_t connections;
  } cases[] = {
      {"the whole file", 1},
      // The other mirror splits the stalled segment until it is too small to split.
      {"the last segment", 3},
  };
  for (const auto& [name, connections] : cases) {
    SCOPED_TRACE(name);
    Prepare(Serve(Document(Mirror("/stalls") + Mirror("/b"))), connections);
    engine_.SetTimeout(kLimit);
    const DWORD start = GetTickCount();
    EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
    // Half the limit is 6 s, three times the share. With one connection the stalled mirror holds
    // the whole file, with three only a part of it, and in both cases the rest must move to /b in
    // time.
    EXPECT_LT(win::Milliseconds(GetTickCount() - start), kLimit / 2);
  }
}

// The share measures the pause between bytes, not the whole transfer. Three bytes at 2 s each take
// about 6 s, but no pause reaches 3 s, so the mirror is kept and /b stays unasked.
TEST_F(Metalink, AMirrorThatKeepsSendingIsKeptHoweverSlowly) {
  // A share of 3 s; the whole body takes twice that.
  constexpr auto kLimit = 18s;
  payload_ = "abc";
  server_.Serve("/trickles", {.body = payload_, .byte_interval = 2s});
  Prepare(Serve(Document(Mirror("/trickles") + Mirror("/b"))), 1);
  engine_.SetTimeout(kLimit);
  EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
  EXPECT_TRUE(server_.Requests("/b").empty());
}

/// Elements that the walk skips, as many of each kind as it reads mirrors.
std::string SkippedMirrors() {
  std::string skipped;
  // One of each reason to skip: a type that is not fetched, an address of white space only, an
  // element without content, and a missing type.
  for (const char* url : {"<url type='rsync'>rsync://127.0.0.1/a</url>", "<url type='http'> </url>",
                          "<url type='ftp'/>", "<url>http://127.0.0.1/a</url>"}) {
    // Each kind alone fills the limit on examined addresses. If skipped elements counted towards
    // it, a mirror placed behind them would not be reached.
    for (size_t count = 0; count < kMaxMetalinkUrls; ++count) skipped += url;
  }
  return skipped;
}

TEST_F(Metalink, ReadsEveryMirrorThatTheEngineWouldFetch) {
  const std::string address = util::WideToAnsi(server_.Url("/a"));
  // Too long whole, but neither without its fragment nor the fragment by itself.
  const std::string long_fragment = address + "#" + std::string(kUrlCapacity - 2, 'f');
  for (const std::string& mirrors :
       {SkippedMirrors() + Mirror("/a"), "<url type='http'>" + long_fragment + "</url>"}) {
    // Both documents lead to /a, so the second round has to show a request beyond those of the
    // first.
    const size_t earlier = server_.Requests("/a").size();
    EXPECT_EQ(Fetch(Serve(Document(mirrors))), DE_SUCCEEDED);
    EXPECT_GT(server_.Requests("/a").size(), earlier);
  }
}

// Five spellings in four places give twenty mirrors in one document: before the path, after it, in
// the query and in the fragment. One document is enough, because the download fails only if none
// of them delivers the file.
TEST_F(Metalink, AMirrorWithAControlCharacterIsNotFetched) {
  const std::string address = util::WideToAnsi(server_.Url("/a"));
  const std::string host = address.substr(0, address.find("/a"));
  // White space around an address is trimmed, so each stands within one.
  std::string mirrors;
  // Written as references, the characters reach the address unchanged, whereas XML turns a plain
  // carriage return into a line feed. Character 127 may also stand in the text as it is, so it is
  // tried both ways.
  for (const char* control : {"&#9;", "&#10;", "&#13;", "\x7F", "&#127;"}) {
    for (const std::string& url :
         {host + control + "/a", address + control + "Host: x", address + "?q" + control + "r",
          address + "#f" + control + "g"}) {
      mirrors += "<url type='http'>" + url + "</url>";
    }
  }
  EXPECT_EQ(Fetch(Serve(Document(mirrors))), DE_FAILED);
  EXPECT_TRUE(server_.Requests("/a").empty());
}

// Giving up on a silent mirror leaves its connection, and the threads behind it, held for a while.
// Eight downloads in a row meet the same three silent servers, so without a bound per server the
// held threads would grow with each download.
TEST_F(Metalink, MirrorsThatNeverAnswerHoldUpABoundedNumberOfThreads) {
  constexpr int kDownloads = 8;
  constexpr int kSilentServers = 3;
  // Each connection is a thread of its server's and one of WinINet's; a few more come and go.
  constexpr int kThreadsEach = 2;
  constexpr int kFewMore = 8;
  std::list<rig::HttpServer> silent(kSilentServers);
  std::string mirrors;
  for (rig::HttpServer& server : silent) {
    server.Serve("/file", {.fault = Fault::kSilence});
    mirrors += "<url type='http'>" + util::WideToAnsi(server.Url("/file")) + "</url>";
  }
  server_.Serve("/quick", {.body = payload_});
  const std::wstring document = Serve(Document(mirrors + Mirror("/quick")));
  // Counted after the servers are set up, so their own standing threads belong to the baseline and
  // only the growth caused by the downloads is measured.
  const int threads = rig::CountThreads();
  for (int download = 0; download < kDownloads; ++download) {
    Prepare(document, 1);
    engine_.SetTimeout(3s);
    // Each download still succeeds through /quick, whether the silent servers are tried and left
    // or passed over from the start.
    EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
  }
  // Each one holds up as many as a server may, and is passed over since.
  for (const rig::HttpServer& server : silent) {
    // Equality checks both sides: the engine does not go beyond the bound, and the downloads were
    // enough to reach it, so the thread count below is taken at the worst point.
    EXPECT_EQ(server.OpenConnections(), static_cast<int>(kMostHeldPerServer));
  }
  EXPECT_LE(rig::CountThreads(),
            threads + kSilentServers * kMostHeldPerServer * kThreadsEach + kFewMore);
}

// The type says http but the address names something else, so the type alone must not decide. Such
// a mirror is dropped without failing the document, and /a serves the file.
TEST_F(Metalink, SkipsAMirrorOfAnotherSchemeForTheNext) {
  // Some of these make the system fault.
  for (const char* address : {"file:?", "fi:.", "file:..", "file:///c:/a"}) {
    const std::string mirror = "<url type='http'>" + std::string(address) + "</url>";
    EXPECT_EQ(Fetch(Serve(Document(mirror + Mirror("/a")))), DE_SUCCEEDED) << address;
  }
}

TEST_F(Metalink, ADocumentThatLeadsNowhereFailsWithOneFinalEvent) {
  // Four ways to lead nowhere: markup that breaks off, a foreign root element, an entry without
  // mirrors, and a mirror that the server does not have.
  for (const std::string& document : {std::string("<metalink"), std::string("<other/>"),
                                      Document(""), Document(Mirror("/missing"))}) {
    EXPECT_EQ(Fetch(Serve(document)), DE_FAILED) << document;
  }
  // The document has one entry, with index 0, so index 1 picks nothing. The engine must not fall
  // back to the first entry.
  EXPECT_EQ(Fetch(Serve(Document(Mirror("/a"))) + L"#MetalinkFile1"), DE_FAILED);
  // What comes reads as a document, but it is short of its length.
  const std::string whole = Document(Mirror("/a"));
  // The announced length counts 100 line feeds that do not arrive, because the connection closes
  // right after the last tag. The bytes received are well-formed by themselves, so only the
  // comparison with the length can reveal the loss.
  EXPECT_EQ(Fetch(Serve(whole + std::string(100, '\n'),
                        {.ranges = false, .fault = Fault::kClose, .fault_after = whole.size()})),
            DE_FAILED);
  EXPECT_FALSE(rig::Exists(save_path_));
  EXPECT_TRUE(server_.Requests("/a").empty());

  // The document stops after 10 bytes, which holds the engine in the middle of fetching it. The
  // wait for something in the temporary folder makes sure that Cancel meets a download under way
  // and not one that has yet to begin.
  Prepare(Serve(Document(Mirror("/a")), {.fault = Fault::kStall, .fault_after = 10}));
  ASSERT_TRUE(engine_.Start());
  EXPECT_TRUE(rig::WaitUntil([&] { return !TempFolderIsEmpty(); }));
  engine_.Cancel();
  EXPECT_EQ(Finish(), DE_CANCELLED);
}

// Covers a document type with an external subset, with an external entity, and with nothing in it.
// The last form comes in UTF-16 too, where a search for the plain bytes of the declaration would
// miss it.
TEST_F(Metalink, ADocumentTypeIsRefusedAndNothingOutsideIsFetched) {
  const std::string outside = util::WideToAnsi(server_.Url("/outside"));
  // The body is the address of /a, so an entity that was resolved would give a valid mirror.
  // Following it would show up as a request for /outside and then for /a.
  server_.Serve("/outside", {.body = util::WideToAnsi(server_.Url("/a"))});
  for (const std::string& document :
       {"<!DOCTYPE metalink SYSTEM '" + outside + "'>" + Document(Mirror("/a")),
        "<!DOCTYPE metalink [<!ENTITY e SYSTEM '" + outside + "'>]>" +
            Document("<url type='http'>&e;</url>"),
        "<!DOCTYPE metalink []>" + Document(Mirror("/a")),
        rig::Utf16(util::Utf8ToWideString("<!DOCTYPE metalink []>" + Document(Mirror("/a"))), false,
                   true)}) {
    EXPECT_EQ(Fetch(Serve(document)), DE_FAILED) << document;
  }
  EXPECT_TRUE(server_.Requests("/outside").empty());
  EXPECT_TRUE(server_.Requests("/a").empty());
}

TEST_F(Metalink, ADocumentTooLargeFailsAsSoonAsThatShows) {
  const std::string document = Document(Mirror("/a"));
  // White space is allowed after the root element, so the padding brings the document to exactly
  // the largest size without changing its meaning. This size must still be accepted.
  const std::string largest =
      document + std::string(kMaxMetalinkDocumentSize - document.size(), ' ');
  EXPECT_EQ(Fetch(Serve(largest)), DE_SUCCEEDED);

  // The first reply states its length, so the excess shows before the body arrives. The second has
  // its length header emptied and a stall point beyond its end, so the engine can notice only by
  // counting what it receives.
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

// Each shape comes with whether it should be read.
TEST_F(Metalink, HostileShapesAreRefusedOrRead) {
  for (const auto& [name, document, read] :
       rig::HostileMetalinks(util::WideToAnsi(server_.Url("/a")))) {
    SCOPED_TRACE(name);
    // Keeps the cases honest: a document above the limit would be refused for its size, and its
    // shape would go untested.
    ASSERT_LE(document.size(), kMaxMetalinkDocumentSize);
    EXPECT_EQ(Fetch(Serve(document)), read ? DE_SUCCEEDED : DE_FAILED);
  }
}

TEST_F(Metalink, KeepsABoundedNumberOfMirrors) {
  std::string mirrors;
  // Twice as many as are kept, all with the same address. The count of requests then shows that
  // equal mirrors are not merged and that each one kept is asked once.
  for (size_t mirror = 0; mirror < 2 * kMaxMetalinkMirrors; ++mirror) {
    mirrors += Mirror("/missing");
  }
  EXPECT_EQ(Fetch(Serve(Document(mirrors))), DE_FAILED);
  EXPECT_EQ(server_.Requests("/missing").size(), kMaxMetalinkMirrors);
}

TEST_F(Metalink, WithACharsetItIsJustAFile) {
  payload_ = Document(Mirror("/a"));
  // Calls ServeFile directly, because Serve would replace the content type. With a parameter after
  // it the type no longer counts as a metalink, so the document itself is what gets saved.
  EXPECT_EQ(
      Fetch(ServeFile({.body = payload_,
                       .headers = {{"Content-Type", "application/metalink+xml; charset=a"}}})),
      DE_SUCCEEDED);
}

// Entries 0, 1 and 2 lead to /a, /b and /c, so the path that is requested tells which entry was
// picked. "2x" gives 2 and thus /c, while "-1" and " 1" have no leading digits and give 0.
// 4294967296 is one more than 32 bits hold; wrapping it to 0 would wrongly fetch /a.
TEST_F(Metalink, TheMarkNeverReachesTheServerAndANumberTooLargePicksNoEntry) {
  std::string files;
  for (const char* path : {"/a", "/b", "/c"}) {
    files += "<file name='x'><resources>" + Mirror(path) + "</resources></file>";
  }
  const std::wstring document = Serve("<metalink><files>" + files + "</files></metalink>");
  const struct {
    const wchar_t* suffix;
    const char* mirror;
  } cases[] = {
      {L"#MetalinkFile2x", "/c"},
      {L"#MetalinkFile-1", "/a"},
      {L"#MetalinkFile 1", "/a"},
      {L"#MetalinkFile4294967296", nullptr},
  };
  for (const auto& [suffix, mirror] : cases) {
    SCOPED_TRACE(suffix);
    // Requests from this position on belong to the current case, since the log is not emptied
    // between cases.
    const size_t earlier = server_.Requests().size();
    EXPECT_EQ(Fetch(document + suffix), mirror ? DE_SUCCEEDED : DE_FAILED);
    const std::vector<HttpRequest> requests = server_.Requests();
    std::set<std::string> paths;
    for (size_t request = earlier; request < requests.size(); ++request) {
      paths.insert(requests[request].path);
    }
    std::set<std::string> expected = {"/file"};
    if (mirror) expected.insert(mirror);
    // The sets must be equal, so a request whose path still carried the mark would appear as an
    // extra member and fail the case.
    EXPECT_EQ(paths, expected);
  }
}

/// What a reading of a document gives, in terms that compare.
struct Reading {
  uint32_t file_count;
  // Empty when the reading gives no name at all, which differs from a name of no characters.
  std::optional<std::wstring> name;
  std::vector<std::wstring> mirrors;
  bool operator==(const Reading&) const = default;
};

// Lets a failed comparison print both readings as text.
std::ostream& operator<<(std::ostream& out, const Reading& reading) {
  out << reading.file_count << " files, name "
      << (reading.name ? util::WideToUtf8String(*reading.name) : "none") << ", mirrors";
  for (const std::wstring& mirror : reading.mirrors) out << " " << util::WideToUtf8String(mirror);
  return out;
}

// Takes over only what the two readers have to agree on; of each mirror that is the address alone.
Reading Read(const MetalinkEntry& entry) {
  Reading reading{entry.file_count, entry.name, {}};
  // As the engine keeps it.
  if (reading.name) reading.name = util::CutText(*reading.name, MAX_PATH);
  for (const UrlRecord& mirror : entry.mirrors) reading.mirrors.push_back(mirror.address);
  return reading;
}

// Each case is read twice, once from its bytes in memory and once from a file, and the two
// readings must be equal. The table states no expected values: the reading of the whole bytes is
// the measure for the other.
TEST(MetalinkReading, ReadsEachValidDocumentAsMsxmlReadsItWhole) {
  const std::string url = "<url type='http'>http://127.0.0.1/a</url>";
  // The name is put into the attribute without escaping, so a case may pass references such as
  // "&#10;" and must not pass a plain apostrophe.
  const auto document = [](const std::string& mirrors, const std::string& name = "first") {
    return "<metalink><files><file name='" + name + "'><resources>" + mirrors +
           "</resources></file></files></metalink>";
  };
  const std::string two_files =
      "<metalink><files><file name='one'><resources><url type='http'>http://127.0.0.1/1</url>"
      "</resources></file><file name='two'><resources><url type='ftp'>ftp://127.0.0.1/2</url>"
      "</resources></file></files></metalink>";
  // A declaration, and letters beyond ASCII in a name, in the encoding that it names.
  const auto in_code_page = [&](const char* encoding, UINT code_page, std::wstring_view name) {
    std::string text =
        "<?xml version='1.0' encoding='" + std::string(encoding) + "'?>" + document(url, "%NAME%");
    return text.replace(text.find("%NAME%"), 6, util::WideToMultiByte(name, code_page));
  };
  const std::wstring wide_document = util::Utf8ToWideString(
      "<?xml version='1.0' encoding='UTF-16'?>" + document(url, "\xE4\xB8\xAD"));
  const std::wstring undeclared = util::Utf8ToWideString(document(url, "\xE4\xB8\xAD"));
  // Puts comments, an instruction, text, character data, references and a prefixed element around
  // two entries. Reading at many indices shows which of these nodes count as children and where
  // the real entries end up.
  const std::string children =
      "<metalink><files xmlns:p='u'>\n <!-- c --> <?p x?> text <![CDATA[a]]> <![CDATA[b]]>"
      "<![CDATA[]]>&#32;&amp;<p:file/><file name='one'><resources>" +
      url + "</resources></file>x<!---->y<File NAME='two'><resources>" + url +
      "</resources></File>\n</files></metalink>";
  std::string many_tags;
  // 70,000 is more than a 16-bit count can hold.
  for (int tag = 0; tag < 70'000; ++tag) many_tags += "<x/>";
  std::string deep_open, deep_close;
  // All 40 elements are open at once at the innermost level, which makes 40 × 70 = 2,800
  // attributes in scope there.
  for (int level = 0; level < 40; ++level) {
    deep_open += "<d" + rig::Numbered(" a%=''", 70) + ">";
    deep_close += "</d>";
  }
  const struct {
    const char* name;
    std::string document;
    // Positions to read, by default only the first. Several lists run past the last entry on
    // purpose, since both readers must also agree on what is not there.
    std::vector<uint32_t> indices = {0};
  } cases[] = {
      {"plain", document(url)},
      {"two entries", two_files, {0, 1, 2}},
      {"a real one's head",
       "<?xml version='1.0' encoding='UTF-8'?>\n<metalink version='3.0' "
       "xmlns='http://www.metalinker.org/' type='static'>\n <files>\n  <file name='first'>\n"
       "   <resources>\n    <url type='http' location='de' preference='90'>\n"
       "      http://127.0.0.1/a?b=1&amp;c=2\n    </url>\n   </resources>\n  </file>\n </files>\n"
       "</metalink>\n"},
      {"names in other letter cases, the first that matches taken",
       "<MetaLink><FILES><File Name='x' NAME='y'><Resources><URL TYPE='HTTP' type='bittorrent'>"
       "http://127.0.0.1/a</URL><url type='Ftp'>ftp://127.0.0.1/b</url></Resources>"
       "<resources>" +
           url + "</resources></File></FILES><files/></MetaLink>"},
      {"prefixes", "<m:metalink xmlns:m='http://www.metalinker.org/'><m:files/></m:metalink>"},
      {"prefixed names beside plain ones",
       "<metalink xmlns:p='u'><p:files/><files><file p:name='x' name='y'><p:resources/><resources>"
       "<p:url type='http'>http://127.0.0.1/p</p:url><url p:type='http'>http://127.0.0.1/q</url>"
       "<url p:type='ftp' type='http'>http://127.0.0.1/r</url></resources></file></files>"
       "</metalink>"},
      {"children of the files of each kind", children, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"white space kept among the files' children",
       std::string(children).replace(children.find("<files"), 6, "<files xml:space='preserve'"),
       {0, 5, 8, 11, 12}},
      {"white space kept from the document's element",
       std::string(children).replace(0, 9, "<metalink xml:space='preserve'>"),
       {8, 11}},
      {"white space dropped again",
       "<metalink xml:space='preserve'><files xml:space='default'> <file name='a'><resources>" +
           url + "</resources></file> </files></metalink>",
       {0, 1}},
      {"instructions of the names looked for", "<?metalink?>" + document(url)},
      {"an instruction named files", "<metalink><?Files?><files/></metalink>"},
      {"an instruction at the entry's place", "<metalink><files><?file?></files></metalink>"},
      {"an instruction named resources", "<metalink><files><file><?resources?><resources>" + url +
                                             "</resources></file></files>"
                                             "</metalink>"},
      {"an instruction named url", document("<?url type='http'?>" + url)},
      {"an address of references and character data",
       document("<url type='http'>http://127.0.0.1/&#x61;&amp;<![CDATA[b<c>]]>&lt;</url>")},
      {"an address split by comments and instructions",
       document("<url type='http'>http://127.0.0.1<!-- port -->/a<?x?>b</url>")},
      {"an address around white space",
       document("<url type='http'>\r\n\t http://127.0.0.1/a \r\n</url><url type='http'>"
                "<![CDATA[ http://127.0.0.1/b ]]></url>")},
      {"an address in elements", document("<url type='http'><b>http://127.0.0.1</b>/a</url>")},
      {"mirrors of other types and none",
       document("<url type='bittorrent'>http://127.0.0.1/t</url><url>http://127.0.0.1/n</url>"
                "<url type=''>http://127.0.0.1/e</url><url type='http'>https://127.0.0.1/s</url>"
                "<url type='http'></url><url type='http'>nonsense</url>")},
      {"a name of references and white space",
       document(url, "a&#10;b\tc&lt;&quot;&#x4E2D;&#x1F600;")},
      {"a name longer than a path",
       document(url, std::string(300, 'n') + "\xF0\x9F\x98\x80" + std::string(300, 'm'))},
      {"a name cut inside a pair of units",
       document(url, std::string(258, 'n') + "\xF0\x9F\x98\x80")},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + document(url, "\xE4\xB8\xAD")},
      {"UTF-16, lowest byte first, with a mark", rig::Utf16(wide_document, false, true)},
      {"UTF-16, lowest byte first, without a mark", rig::Utf16(wide_document, false, false)},
      {"UTF-16, highest byte first, with a mark", rig::Utf16(wide_document, true, true)},
      {"UTF-16, highest byte first, without a mark", rig::Utf16(wide_document, true, false)},
      {"UTF-16 without a declaration", rig::Utf16(undeclared, false, true)},
      {"UTF-16LE", rig::Utf16(util::Utf8ToWideString("<?xml version='1.0' encoding='UTF-16LE'?>" +
                                                     document(url)),
                              false, true)},
      {"UTF-16BE", rig::Utf16(util::Utf8ToWideString("<?xml version='1.0' encoding='utf-16be'?>" +
                                                     document(url)),
                              true, false)},
      {"UCS-2",
       rig::Utf16(util::Utf8ToWideString("<?xml version='1.0' encoding='UCS-2'?>" + document(url)),
                  false, true)},
      {"ISO-10646-UCS-2",
       rig::Utf16(util::Utf8ToWideString("<?xml version='1.0' encoding='ISO-10646-UCS-2'?>" +
                                         document(url)),
                  true, true)},
      {"US-ASCII", in_code_page("US-ASCII", 20127, L"plain")},
      {"ISO-8859-1", in_code_page("ISO-8859-1", 28591, L"\u00E9t\u00E9")},
      {"ISO-8859-2", in_code_page("ISO-8859-2", 28592, L"\u0159\u0165")},
      {"ISO-8859-5", in_code_page("iso-8859-5", 28595, L"\u0416")},
      {"ISO-8859-15", in_code_page("ISO-8859-15", 28605, L"\u20AC")},
      {"windows-1250", in_code_page("windows-1250", 1250, L"\u0159")},
      {"windows-1251", in_code_page("windows-1251", 1251, L"\u0416")},
      {"windows-1252", in_code_page("Windows-1252", 1252, L"\u20AC\u00E9")},
      {"windows-1253", in_code_page("windows-1253", 1253, L"\u03A9")},
      {"windows-1254", in_code_page("windows-1254", 1254, L"\u011F")},
      {"windows-1255", in_code_page("windows-1255", 1255, L"\u05D0")},
      {"windows-1256", in_code_page("windows-1256", 1256, L"\u0639")},
      {"windows-1257", in_code_page("windows-1257", 1257, L"\u0101")},
      {"windows-1258", in_code_page("windows-1258", 1258, L"\u01B0")},
      {"GBK", in_code_page("GBK", 936, L"\u4E2D\u6587")},
      {"GBK, a letter that ends in the byte of ']'",
       "<?xml version='1.0' encoding='GBK'?><metalink><files><file name='\xB0\xB2'><resources>" +
           url + "</resources></file></files><d><![CDATA[\xB0]]><!--]]>--></d></metalink>"},
      {"an instruction named with a letter beyond ASCII",
       document(url) + "<?\xC3\xA9t\xC3\xA9 x?>"},
      {"33 siblings that each declare a namespace",
       "<metalink>" + rig::Numbered("<e xmlns:p%='u'/>", 33) +
           document(url).substr(std::string("<metalink>").size())},
      {"70,000 tags", document(many_tags + url)},
      {"40 levels of 70 attributes each", document(url) + deep_open + "&lt;" + deep_close},
      {"a prefix that nothing declares", document("<p:x/>" + url)},
      {"a prefix that nothing declares among the files' children",
       "<metalink><files><p:x/><file><resources>" + url + "</resources></file></files></metalink>",
       {0, 1}},
      {"a prefix bound to no name", "<metalink xmlns:p=''>" + document(url).substr(10)},
      {"a declaration of XML 1.1", "<?xml version='1.1'?>" + document(url)},
      {"a declaration that stands alone", "<?xml version='1.0' standalone='yes'?>" + document(url)},
      {"a name that begins with a colon", document("<:x/>" + url)},
      {"an instruction for a style sheet", "<?xml-stylesheet href='a'?>" + document(url)},
      {"bytes that the encoding lacks",
       "<?xml version='1.0' encoding='windows-1252'?>" + document(url, "\x81")},
      {"white space between elements within an address",
       document("<url type='http'>http://127.0.0.1/a<b/> <b/>b</url>")},
      {"an address split by a comment among spaces",
       document("<url type='http'>http://127.0.0.1/a <!-- --> b</url>")},
      {"a mirror behind many that the walk skips",
       document(SkippedMirrors() + "<url type='ftp'>ftp://127.0.0.1/a</url>")},
      {"a mirror too long only by its fragment",
       document("<url type='http'>http://127.0.0.1/a#" + std::string(kUrlCapacity - 2, 'f') +
                "</url>")},
      {"a mirror with 100 attributes",
       document("<url" + rig::Numbered(" a%='>'", 100) + " type='http'>http://127.0.0.1/a</url>")},
  };
  const rig::TempFolder folder;
  const std::wstring path = folder.Path(L"document.xml");
  for (const auto& [name, bytes, indices] : cases) {
    SCOPED_TRACE(name);
    for (const uint32_t index : indices) {
      SCOPED_TRACE(index);
      // Written anew for each index, so no reading depends on what an earlier one left at the
      // path.
      rig::WriteBytes(path, bytes);
      const Reading whole = Read(WalkMetalinkMarkup(bytes, index));
      const Reading canonical = Read(ReadMetalinkEntry(path, index));
      EXPECT_EQ(canonical, whole);
    }
  }

  // Wine's MSXML refuses GB2312, which is read as the GBK that holds it.
  const auto read_in = [&](const char* encoding) {
    // Both labels get the same bytes of code page 936, so the label is the only difference between
    // the two files.
    rig::WriteBytes(path, in_code_page(encoding, 936, L"\u4E2D"));
    return Read(ReadMetalinkEntry(path, 0));
  };
  const Reading gb2312 = read_in("gb2312");
  EXPECT_EQ(gb2312, read_in("GBK"));
  // Equal readings could also come from two equal failures; the expected name rules that out.
  EXPECT_EQ(gb2312.name, L"\u4E2D");
}

TEST(MetalinkReading, ExaminesABoundedNumberOfUrls) {
  // Port 99999 is above 65535, the highest there is. Unlike the elements that the walk skips, this
  // one has a fetchable type, so it is examined, and counts, before it is refused.
  const std::string refused = "<url type='http'>http://127.0.0.1:99999/</url>";
  const rig::TempFolder folder;
  const std::wstring path = folder.Path(L"document.xml");
  // With one less than the limit in front, the good address is the last one examined and gives one
  // mirror. With the full limit in front it comes one too late and gives none.
  for (const size_t before : {kMaxMetalinkUrls - 1, kMaxMetalinkUrls}) {
    std::string mirrors;
    for (size_t url = 0; url < before; ++url) mirrors += refused;
    rig::WriteBytes(path, "<metalink><files><file><resources>" + mirrors +
                              "<url type='http'>http://127.0.0.1/a</url></resources></file>"
                              "</files></metalink>");
    EXPECT_EQ(ReadMetalinkEntry(path, 0).mirrors.size(), before < kMaxMetalinkUrls ? 1U : 0U);
  }
}

// The address ends at the first mark, and whatever follows the digits is dropped, even a path or a
// query. Without digits the index is 0, and leading zeros do not change the value.
TEST(MetalinkChoice, TheAddressIsCutAtTheMarkAndItsLeadingDigitsPickAnEntry) {
  const struct {
    std::wstring suffix;
    // Empty when the number does not fit into 32 bits: 4294967295 is the largest that does.
    // 4294967297 would wrap to 1 in 32 bits and 18446744073709551617 to 1 in 64, so either would
    // pick a real entry if overflow went unnoticed.
    std::optional<uint32_t> index;
  } cases[] = {
      {L"", 0},
      {L"#MetalinkFile", 0},
      {L"#MetalinkFile2", 2},
      {L"#MetalinkFile007", 7},
      {L"#MetalinkFile2x", 2},
      {L"#MetalinkFile3/b?c=d", 3},
      {L"#MetalinkFile-1", 0},
      {L"#MetalinkFile+1", 0},
      {L"#MetalinkFile 1", 0},
      {L"#MetalinkFile1#MetalinkFile2", 1},
      {L"#MetalinkFile04294967295", 4294967295},
      {L"#MetalinkFile4294967296", std::nullopt},
      {L"#MetalinkFile4294967297x", std::nullopt},
      {L"#MetalinkFile18446744073709551617", std::nullopt},
      {L"#MetalinkFile99999999999999999999999999", std::nullopt},
  };
  const std::wstring address = L"http://127.0.0.1/file";
  for (const auto& [suffix, index] : cases) {
    const MetalinkChoice choice = SplitMetalinkChoice(address + suffix);
    EXPECT_EQ(choice.url, address) << suffix;
    EXPECT_EQ(choice.file_index, index) << suffix;
  }
}

}  // namespace
}  // namespace ostrel::download
