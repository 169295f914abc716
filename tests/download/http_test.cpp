/*
 * Checks the HTTP side of the download engine: what it sends, which responses it accepts into the
 * file, how it resumes, and how it follows redirects. Most tests script the local server with
 * `ServeFile` or `Serve`, run a download through the fixture, and then read the server's request
 * list, which accumulates over a test, so several compare it with an earlier count. `Finish`
 * compares the saved bytes with `payload_`, which is why many tests assert no more than success.
 * The last tests call the address, redirect and header parsers directly, without a server.
 */
#include <algorithm>

#include "download/response_headers.h"
#include "download/user_agent.h"
#include "download_fixture.h"
#include "util/code_page.h"
#include "win/event.h"

namespace ostrel::download {
namespace {

using Http = Download;

/// Slow enough that the range responses are judged before the first one can take their segments.
constexpr size_t kSteadyRate = 2'000'000;

TEST_F(Http, ReportsEventsInOrderAndWhatTheServerSaidAboutTheFile) {
  ASSERT_EQ(Fetch(ServeFile({.body = payload_,
                             .headers = {{"Content-Type", "application/x-setup"},
                                         {"Content-Disposition", "attachment; filename=\"a%20b\""},
                                         {"Last-Modified", "Thu, 01 Jan 1970 00:00:10 GMT"}},
                             .bytes_per_second = 300'000})),
            DE_SUCCEEDED);
  // Progress is reported repeatedly, so runs of the same event are folded into one before the
  // order is compared.
  events_.erase(std::unique(events_.begin(), events_.end()), events_.end());
  EXPECT_EQ(events_, (std::vector{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(engine_.GetHttpStatus(), 200);
  EXPECT_EQ(engine_.GetContentType(), L"application/x-setup");
  // The quotes are removed and the escape decoded.
  EXPECT_EQ(engine_.GetServerFileName(), L"a b");

  WIN32_FILE_ATTRIBUTE_DATA saved;
  ASSERT_TRUE(GetFileAttributesExW(save_path_.c_str(), GetFileExInfoStandard, &saved));
  // A FILETIME counts units of 100 ns from 1601. The start of 1970 is 116,444,736,000,000,000, and
  // ten seconds add 100,000,000.
  EXPECT_EQ(std::bit_cast<uint64_t>(saved.ftLastWriteTime), 116'444'736'100'000'000U);

  HostByteCounter counters[2];
  // There is room for two counters, but the connections share one address and therefore one
  // counter, whose total equals the file's size.
  ASSERT_EQ(engine_.GetHostByteCounters(counters, 2), 1U);
  EXPECT_EQ(counters[0].address, L"127.0.0.1");
  EXPECT_EQ(counters[0].bytes, payload_.size());

  std::vector<std::string> ranges;
  for (const HttpRequest& request : server_.Requests()) {
    ranges.push_back(request.Header("Range").value_or("none"));
  }
  // The connections' requests may arrive in any order, and the binary search needs a sorted list.
  // Before any data has come, 1,000,000 bytes are halved at 500,000; of the two equal halves the
  // first is then halved at 250,000. Later splits may add further ranges, so the test asks only
  // that these are present.
  std::ranges::sort(ranges);
  for (const char* range : {"none", "bytes=250000-", "bytes=500000-"}) {
    EXPECT_TRUE(std::ranges::binary_search(ranges, range)) << range;
  }
}

TEST_F(Http, SendsTheCallersOptionsAndLetsNoneStartAnotherHeader) {
  // The cookie carries a bare line feed instead, since that alone can end a header line too. A
  // value is expected to be cut at the break, not to have the break removed and the rest joined
  // on.
  const std::wstring attack = L"\r\nInjected: yes";
  Prepare(ServeFile({.body = payload_}) + L"?a=1");
  engine_.SetRequestOptions({.body = "name=value",
                             .content_type = L"text/form" + attack,
                             .referer = L"http://from/" + attack,
                             .cookie = L"id=7\nInjected: yes",
                             .user_agent = L"Agent/1" + attack});
  ASSERT_EQ(StartAndFinish(), DE_SUCCEEDED);
  ASSERT_EQ(server_.Requests().size(), 1U) << "a POST is not repeated for ranges";
  const HttpRequest request = server_.Requests().front();
  EXPECT_EQ(request.method + " " + request.query + " " + request.body, "POST a=1 name=value");
  for (const char* line :
       {"Accept: */*", "Referer: http://from/", "Pragma: no-cache", "Cache-Control: no-cache",
        "Connection: close", "Cookie: id=7", "Accept-Encoding: gzip, deflate", "Content-Length: 10",
        "Content-Type: text/form", "User-Agent: Agent/1"}) {
    // A count of exactly one catches a missing header and also one that both the engine and
    // WinINet add. The Content-Length of 10 is that of "name=value".
    EXPECT_EQ(std::ranges::count(request.headers, line), 1) << line;
  }
  for (const std::string& line : request.headers) {
    EXPECT_EQ(line.find("Injected"), std::string::npos);
  }

  // The options belong to one download: the next request to the same address is a plain GET with
  // no cookie and with the default agent.
  ASSERT_EQ(Fetch(server_.Url("/file"), 1), DE_SUCCEEDED);
  const HttpRequest plain = server_.Requests().back();
  EXPECT_EQ(plain.method, "GET");
  EXPECT_FALSE(plain.Header("Cookie"));
  EXPECT_TRUE(plain.Header("User-Agent").value_or("").ends_with("; Orvantis)"));
}

TEST_F(Http, GoesThroughTheProxy) {
  // A proxy is asked for the whole address, so the server is scripted with that as its path. Names
  // under ".invalid" never resolve, so success means that the request went through the proxy.
  server_.Serve("http://files.invalid:81/file", {.body = payload_});
  Prepare(L"http://files.invalid:81/file");
  engine_.SetRequestOptions({.proxy = L"127.0.0.1:" + std::to_wstring(server_.Port())});
  EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
}

TEST_F(Http, HandsTheDefaultCredentialsToWinInet) {
  // Wine answers a challenge only in a request that it has made itself, and the engine makes them
  // all: so what can be seen here is the credentials on the request that WinINet would answer with.
  class CredentialsSeen : public DownloadEngine {
   public:
    int OnEngineEvent(int event, void* parameter) override {
      // With this event, `parameter` is the request handle, so its options can be read before the
      // response has been dealt with.
      if (event == DE_CONNECTED) {
        for (const DWORD option : {INTERNET_OPTION_USERNAME, INTERNET_OPTION_PASSWORD}) {
          // Cleared for each option, so that a failed query adds an empty text and not the
          // previous one.
          wchar_t text[64] = {};
          DWORD size = sizeof(text);
          InternetQueryOptionW(parameter, option, text, &size);
          seen += text + std::wstring(L" ");
        }
      }
      // The base class must still see the event, because its result decides whether the download
      // goes on.
      return DownloadEngine::OnEngineEvent(event, parameter);
    }
    std::wstring seen;
  } engine;
  engine.SetDownloadItem(engine_.GetDownloadItem());
  engine.SetUrl(ServeFile({.body = payload_}));
  engine.SetSavePath(save_path_);
  engine.SetRequestOptions({.default_user = L"ann", .default_password = L"secret"});
  ASSERT_TRUE(engine.Start());
  engine.WaitForThread();
  EXPECT_EQ(engine.GetResult(), DE_SUCCEEDED);
  // The exact text also shows that the event came once. The worker writes `seen`, and reading it
  // here needs no lock because `WaitForThread` has returned.
  EXPECT_EQ(engine.seen, L"ann secret ");
}

TEST_F(Http, TheCountsOfWaitingThreadsAreKeptByNoThreadThatCannotLetGo) {
  // A first download makes the block that the loads of the library share.
  const std::wstring url = ServeFile({.body = payload_});
  ASSERT_EQ(Fetch(url), DE_SUCCEEDED);
  const std::wstring name =
      L"Local\\Ostrel.WaitingThreads.2." + std::to_wstring(GetCurrentProcessId());
  // Opens the block without creating it, so this fails if the engine has not made one under this
  // name.
  const win::UniqueHandle section(OpenFileMappingW(FILE_MAP_WRITE, FALSE, name.c_str()));
  ASSERT_TRUE(section);
  const std::unique_ptr<void, decltype(&UnmapViewOfFile)> view(
      MapViewOfFile(section.Get(), FILE_MAP_WRITE, 0, 0, sizeof(LONG)), UnmapViewOfFile);
  ASSERT_TRUE(view);
  // The first LONG of the block holds the id of the thread that has it to itself, or 0 for none.
  const std::atomic_ref holder(*static_cast<LONG*>(view.get()));

  // A thread that has the block to itself when the unload terminates it, and one that never lets
  // go, as another program that opened the block could make it seem.
  const win::Event never;
  const auto wait = [](void* event) -> DWORD {
    static_cast<win::Event*>(event)->Wait(win::kForever);
    return 0;
  };
  const win::UniqueHandle ended(
      CreateThread(nullptr, 0, wait, const_cast<win::Event*>(&never), 0, nullptr));
  const win::UniqueHandle stuck(
      CreateThread(nullptr, 0, wait, const_cast<win::Event*>(&never), 0, nullptr));
  TerminateThread(ended.Get(), 1);
  // `TerminateThread` returns before the thread is certain to have ended, and the engine has to
  // find it ended for the first case to mean anything.
  ASSERT_EQ(WaitForSingleObject(ended.Get(), INFINITE), WAIT_OBJECT_0);
  for (const HANDLE thread : {ended.Get(), stuck.Get()}) {
    const auto id = static_cast<LONG>(GetThreadId(thread));
    SCOPED_TRACE(id);
    // Poses as a lock held by that thread. Neither case may block or fail the download; they
    // differ in what is left here afterwards. The ended thread's id is replaced, while the id of
    // the thread that still runs stays.
    holder.store(id);
    EXPECT_EQ(Fetch(url), DE_SUCCEEDED);
    // Only a holder that has ended has let go.
    EXPECT_EQ(holder.load() == id, thread == stuck.Get());
  }
  // Later downloads in this process share the block, so the made-up holder is removed; the event
  // then releases the thread that still waits.
  holder.store(0);
  never.Set();
}

TEST_F(Http, UsesOneConnectionWhenRangesAreNotOffered) {
  const struct {
    const char* name;
    HttpReply reply;
    bool size_known;
  } cases[] = {
      {"no header", {.ranges = false}, true},
      {"none", {.headers = {{"Accept-Ranges", "none"}}}, true},
      {"version 1.0", {.version = "HTTP/1.0"}, true},
      {"no length", {.headers = {{"Content-Length", ""}}}, false},
      {"encoded", {.headers = {{"Content-Encoding", "x-packed"}}}, true},
  };
  // Copied, not bound by reference, because the table is const and the reply is completed here.
  for (auto [name, reply, size_known] : cases) {
    SCOPED_TRACE(name);
    reply.body = payload_;
    // At 4,000,000 bytes a second the body takes a quarter of a second, which leaves time for an
    // unwanted range request to show up in the count.
    reply.bytes_per_second = 2 * kSteadyRate;
    const size_t earlier = server_.Requests().size();
    EXPECT_EQ(Fetch(ServeFile(reply)), DE_SUCCEEDED);
    EXPECT_EQ(server_.Requests().size() - earlier, 1U);
    EXPECT_EQ(engine_.GetTotalSize(), size_known ? payload_.size() : kUnknownSize);
  }
}

TEST_F(Http, FailsWhenABodyWithoutRangesIsCutShort) {
  const struct {
    const char* name;
    HttpReply reply;
  } cases[] = {
      {"short body", {.fault = Fault::kClose}},
      {"reset", {.fault = Fault::kReset}},
      {"wrong length", {.headers = {{"Content-Length", "1000001"}}}},
      {"failed read, size unknown", {.headers = {{"Content-Encoding", "gzip"}}}},
      // WinINet reads such a body as it comes, so its length still counts what is read.
      {"short body, encoded",
       {.headers = {{"Content-Encoding", "x-packed"}}, .fault = Fault::kClose}},
  };
  for (auto [name, reply] : cases) {
    SCOPED_TRACE(name);
    reply.body = payload_;
    // Without ranges the rest cannot be asked for, so the cut at 600,000 bytes has to end the
    // download.
    reply.ranges = false;
    reply.bytes_per_second = kSteadyRate;
    reply.fault_after = 600'000;
    EXPECT_EQ(Fetch(ServeFile(reply)), DE_FAILED);
    EXPECT_TRUE(payload_.starts_with(Saved())) << "what arrived stays, without a trailer";
  }
}

TEST_F(Http, ABodyAboveTheSizeBoundFailsWithoutBeingWrittenWhole) {
  // Well below the size: a read that has begun waits for a whole block, or for the end.
  const uint64_t bound = payload_.size() / 2;
  const struct {
    const char* name;
    HttpReply reply;
    uint32_t connections;
  } cases[] = {
      {"announced", {.fault = Fault::kStall}, 1},
      {"announced, in ranges", {.fault = Fault::kStall}, 3},
      {"unannounced",
       {.headers = {{"Content-Length", ""}}, .fault = Fault::kStall, .fault_after = SIZE_MAX},
       1},
  };
  for (auto [name, reply, connections] : cases) {
    SCOPED_TRACE(name);
    reply.body = payload_;
    // It never ends by itself: only the bound can end it before the time-out.
    Prepare(ServeFile(reply), connections);
    // A time-out would give `DE_CANCELLED`, so `DE_FAILED` below tells that the bound ended the
    // download.
    engine_.SetTimeout(5s);
    engine_.SetMaxSize(bound);
    EXPECT_EQ(StartAndFinish(), DE_FAILED);
    EXPECT_LE(Saved().size(), bound);
  }

  Prepare(ServeFile({.body = payload_, .headers = {{"Content-Length", ""}}}));
  // The bound is inclusive: a body of exactly that size passes.
  engine_.SetMaxSize(payload_.size());
  EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
  // Set before `Fetch`, which prepares a new download and thereby drops the bound.
  engine_.SetMaxSize(bound);
  EXPECT_EQ(Fetch(server_.Url("/file")), DE_SUCCEEDED) << "a new download is not bounded";
}

TEST_F(Http, WritesNothingFromARangeResponseThatIsNotTheSegments) {
  // Filled with a byte pattern unlike the payload, so that a piece of a wrong response written to
  // the file makes the comparison in `Finish` fail.
  const std::string other(payload_.size(), '?');
  const std::map<std::string, rig::HttpServer::Script> cases = {
      {"range ignored", [&](auto&) { return HttpReply{.body = other, .ranges = false}; }},
      {"starts elsewhere",
       [&](auto&) {
         // Names the range from byte 0, whereas the requests that reach this script ask for a
         // later start.
         return HttpReply{.body = other, .headers = {{"Content-Range", "bytes 0-999999/1000000"}}};
       }},
      {"no range named",
       [&](auto&) {
         return HttpReply{.body = other, .headers = {{"Content-Range", ""}}};
       }},
      {"another size", [&](auto&) { return HttpReply{.body = other + "?"}; }},
      {"encoded",
       [&](auto&) {
         return HttpReply{.body = other, .headers = {{"Content-Encoding", "x"}}};
       }},
      {"refused", [&](auto&) { return HttpReply{.body = other, .status = 503}; }},
      {"500", [&](auto&) { return HttpReply{.body = other, .status = 500}; }},
      {"silent", [&](auto&) { return HttpReply{.fault = Fault::kSilence}; }},
  };
  for (const auto& [name, range] : cases) {
    SCOPED_TRACE(name);
    // The plain first response stays good, so that the download can still complete over it when
    // the range connections are turned away.
    EXPECT_EQ(Fetch(ServeFile({.body = payload_, .bytes_per_second = kSteadyRate}, range)),
              DE_SUCCEEDED);
  }
}

TEST_F(Http, AsksAgainFromWhereTheDataStopped) {
  const std::wstring url =
      ServeFile({.body = payload_, .fault = Fault::kClose, .fault_after = 400'000});
  ASSERT_EQ(Fetch(url, 1), DE_SUCCEEDED);
  // The cut applies to each response anew: bytes 0 to 400,000, then up to 800,000, then the
  // remaining 200,000. That makes three requests, two of them retries.
  EXPECT_EQ(engine_.GetRetryCount(), 2U);
  const std::vector<HttpRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 3U);
  EXPECT_EQ(requests[1].RangeStart(), 400'000U);
  EXPECT_EQ(requests[2].RangeStart(), 800'000U);

  payload_ = rig::MakePayload(3'000'000);
  // With at most 99,999 bytes in a response, 3,000,000 bytes need at least 31 responses. A
  // connection that is cut after bringing data therefore must not use up a fixed number of
  // attempts.
  EXPECT_EQ(Fetch(ServeFile({.body = payload_, .fault = Fault::kClose, .fault_after = 99'999}), 10),
            DE_SUCCEEDED);
}

TEST_F(Http, AConnectionThatLostItsSegmentLeavesItToTheOneThatTookItOver) {
  // The second connection is answered only when the first is well inside its segment.
  const auto late = [&](const HttpRequest&) {
    // The second connection's segment starts at 500,000. Past 550,000 the first connection has run
    // into it and taken it over, so the late answer, full of wrong bytes, has nothing left to
    // deliver.
    rig::WaitUntil([&] { return engine_.GetDoneSize() > 550'000; });
    return HttpReply{.body = std::string(payload_.size(), '?')};
  };
  EXPECT_EQ(Fetch(ServeFile({.body = payload_, .bytes_per_second = 700'000}, late), 2),
            DE_SUCCEEDED);
  // The connection that lost its segment does not ask again.
  EXPECT_EQ(server_.Requests().size(), 2U);
}

TEST_F(Http, RetriesABadFirstResponseButNotAMissingFile) {
  server_.ServeWith("/file", [&](const HttpRequest&) {
    // The current request is already in the list when the script runs, so the first two get a 500
    // and the third gets the file, which matches the retry count of 2.
    return HttpReply{.body = payload_, .status = server_.Requests().size() < 3 ? 500 : 200};
  });
  EXPECT_EQ(Fetch(server_.Url("/file"), 1), DE_SUCCEEDED);
  EXPECT_EQ(engine_.GetRetryCount(), 2U);

  EXPECT_EQ(Fetch(server_.Url("/missing")), DE_FAILED);
  EXPECT_EQ(engine_.GetFailureReason(), FailureReason::kNotFound);
  // A 404 is final: one request, no retry.
  EXPECT_EQ(server_.Requests("/missing").size(), 1U);
}

TEST_F(Http, ReadsEachBlockOnceAfterARedirect) {
  // With no size to check against, a completion taken for a read's would end the file early.
  server_.Serve("/old", {.status = 302, .headers = {{"Location", "/file"}}});
  payload_.resize(100'000);
  ServeFile({.body = payload_, .headers = {{"Content-Length", ""}}, .bytes_per_second = 1'000'000});
  // Whether a stray completion is mistaken for a read's depends on timing, so one round would
  // prove little.
  for (int round = 0; round < 10; ++round) {
    ASSERT_EQ(Fetch(server_.Url("/old")), DE_SUCCEEDED);
  }
}

TEST_F(Http, FollowsAShortChainOfRedirectsOfEveryKind) {
  const std::wstring file = ServeFile({.body = payload_});
  // The Locations take different forms: a whole address, a bare name beside "/a/302", a path from
  // the root, and a climb out of "/b/" that brings its own query.
  const struct {
    const char* path;
    int status;
    std::string location;
  } hops[] = {
      {"/a/301", 301, util::WideToAnsi(server_.Url("/a/302"))},
      {"/a/302", 302, "303"},
      {"/a/303", 303, "/b/307"},
      {"/b/307", 307, "../a/308?x=1"},
      {"/a/308", 308, "/file"},
  };
  // Keeps the chain exactly as long as the limit, so that a changed limit is noticed here.
  static_assert(std::size(hops) == kMaxRedirects);
  for (const auto& [path, status, location] : hops) {
    server_.Serve(path, {.status = status, .headers = {{"Location", location}}});
  }
  EXPECT_EQ(Fetch(server_.Url("/a/301")), DE_SUCCEEDED);
  EXPECT_EQ(engine_.GetRedirectUrl(), file);
  for (const auto& hop : hops) {
    // Each hop is asked for once, so following a redirect does not restart the chain.
    EXPECT_EQ(server_.Requests(hop.path).size(), 1U) << hop.path;
  }
  EXPECT_EQ(server_.Requests("/a/308").front().query, "x=1");
}

TEST_F(Http, GivesUpARedirectLoopAndAnOverlongLocation) {
  server_.Serve("/loop", {.status = 302, .headers = {{"Location", "/loop"}}});
  // Relative, and longer with every hop.
  server_.ServeWith("/grow", [](const HttpRequest& request) {
    return HttpReply{.status = 302, .headers = {{"Location", "grow?" + request.query + "grow"}}};
  });
  server_.Serve("/long", {.status = 302, .headers = {{"Location", "/" + std::string(3000, 'a')}}});
  const struct {
    const char* path;
    size_t requests;
  } cases[] = {{"/loop", kMaxRedirects + 1}, {"/grow", kMaxRedirects + 1}, {"/long", 1}};
  for (const auto& [path, requests] : cases) {
    SCOPED_TRACE(path);
    Prepare(server_.Url(path));
    // Running into the time-out would give `DE_CANCELLED` instead of the expected failure.
    engine_.SetTimeout(3s);
    EXPECT_EQ(StartAndFinish(), DE_FAILED);
    EXPECT_EQ(server_.Requests(path).size(), requests);
  }
}

TEST_F(Http, ResolvesALocationAsHttpDoes) {
  const struct {
    const char* from;
    std::string location;
    const char* path;
    const char* query;
  } cases[] = {
      {"/dir/setup.exe", "?b=2", "/dir/setup.exe", "b=2"},
      {"/a/b/c", "./../d/./e/../new?q", "/a/d/new", "q"},
      {"/a/b", "../../../../new", "/new", ""},
      {"/a/b", "//127.0.0.1:" + std::to_string(server_.Port()) + "/x/./new", "/x/new", ""},
      {"/a/b", "new name", "/a/new%20name", ""},
      // A fragment, though a "?" follows it, is the client's own.
      {"/a/b", "new#f?q", "/a/new", ""},
      // The bytes of UTF-8, and an escape of them, each once.
      {"/a/b", "s\xC3\xA9tup.exe?n=%C3%A9", "/a/s%C3%A9tup.exe", "n=%C3%A9"},
  };
  for (const auto& [from, location, path, query] : cases) {
    SCOPED_TRACE(location);
    server_.ServeWith(from, [&, location = location](const HttpRequest& request) {
      // In the first case the redirect leads back to the same path, so the query tells the
      // original request from the redirected one.
      if (request.query != "a=1") return HttpReply{.body = payload_};
      return HttpReply{.status = 302, .headers = {{"Location", location}}};
    });
    // Serving the path again would replace the script that sends the redirect.
    if (std::string_view(path) != from) server_.Serve(path, {.body = payload_});
    ASSERT_EQ(Fetch(server_.Url(from) + L"?a=1"), DE_SUCCEEDED);
    EXPECT_EQ(server_.Requests(path).back().query, query);
  }

  // The proxy sees the addresses whole, an IPv6 literal without a port too, which may then be
  // named with the scheme's own.
  engine_.Reset();
  for (const std::string host : {"[::1]:81", "[::1]"}) {
    SCOPED_TRACE(host);
    // Either spelling of the host is acceptable in what the proxy receives, so both are served.
    for (const std::string& seen : {host, host + ":80"}) {
      server_.Serve("http://" + seen + "/dir/old",
                    {.status = 302, .headers = {{"Location", "new"}}});
      server_.Serve("http://" + seen + "/dir/new", {.body = payload_});
    }
    Prepare(util::AnsiToWideStringNoBom("http://" + host + "/dir/old"));
    engine_.SetRequestOptions({.proxy = L"127.0.0.1:" + std::to_wstring(server_.Port())});
    EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
  }
}

TEST_F(Http, AsksForAnAddressWithoutItsFragment) {
  const std::wstring file = ServeFile({.body = payload_, .bytes_per_second = kSteadyRate});
  const std::pair<const wchar_t*, const char*> cases[] = {
      {L"#part", ""}, {L"#f?q", ""}, {L"?a=1#f", "a=1"}};
  for (const auto& [suffix, query] : cases) {
    SCOPED_TRACE(testing::PrintToString(suffix));
    const size_t earlier = server_.Requests().size();
    EXPECT_EQ(Fetch(file + suffix), DE_SUCCEEDED);
    const std::vector<HttpRequest> requests = server_.Requests();
    // Looks at the range requests of this round too, not just at the first request.
    for (size_t i = earlier; i < requests.size(); ++i) {
      EXPECT_EQ(requests[i].path + "?" + requests[i].query, "/file?" + std::string(query));
    }
  }
}

TEST_F(Http, ReachesNoOtherServerThanTheOneNamed) {
  ServeFile({.body = payload_});
  // The system would wrap the port to the server's own, and take a literal with a stray bracket
  // for host "[:" and port 1.
  const std::wstring proxy = L"127.0.0.1:" + std::to_wstring(server_.Port());
  // Adding 0x10000 leaves the low 16 bits alone, so a port cut to 16 bits would be this server's
  // own.
  const std::wstring wrapped = rig::LoopbackUrl("http", server_.Port() + 0x10000, "/file");
  for (const std::wstring& address :
       {wrapped, std::wstring(L"http://[::1/file"), std::wstring(L"http://[::1]x/file")}) {
    SCOPED_TRACE(testing::PrintToString(address));
    Prepare(address);
    // The server doubles as the proxy, so a request for a misread address would show up in its
    // list.
    engine_.SetRequestOptions({.proxy = proxy});
    EXPECT_FALSE(engine_.Start());
    // The same address has to be refused when it comes from a server, where it is resolved by
    // another route than the caller's.
    server_.Serve("/moved", {.status = 302, .headers = {{"Location", util::WideToAnsi(address)}}});
    EXPECT_EQ(Fetch(server_.Url("/moved")), DE_FAILED);
  }
  for (const HttpRequest& request : server_.Requests()) EXPECT_EQ(request.path, "/moved");
}

TEST_F(Http, NeverAsksTheSystemToCrackAnAddressOfAnotherScheme) {
  // Some of these make the system fault.
  for (const char* address : {"file:?", "fi:.", "file:..", "file:///c:/x", "mailto:a@b.example"}) {
    SCOPED_TRACE(address);
    server_.Serve("/moved", {.status = 302, .headers = {{"Location", address}}});
    EXPECT_EQ(Fetch(server_.Url("/moved")), DE_FAILED);
    Prepare(util::AnsiToWideStringNoBom(address));
    EXPECT_FALSE(engine_.Start());
  }
  // The check of the scheme must not depend on the case of its letters.
  std::wstring shouted = ServeFile({.body = payload_});
  shouted.replace(0, 4, L"HTTP");
  EXPECT_EQ(Fetch(shouted), DE_SUCCEEDED);
}

TEST_F(Http, NeverAsksForAnAddressCutShort) {
  // The longest request that fits, with its path and its query each in their bounds, is asked
  // for whole.
  const std::string origin = util::WideToAnsi(server_.Url(""));
  const std::string path = "/" + std::string(kUrlPathCapacity / 2, 'p');
  // Path, "?" and query together come to `kRequestObjectCapacity` - 1 characters.
  const std::string query(kRequestObjectCapacity - 2 - path.size(), 'q');
  const std::string longest = origin + path + "?" + query;
  server_.Serve(path, {.body = payload_});
  // A download that is followed by the refusals, with a host of its own.
  rig::HttpServer other;
  other.Serve("/file", {.body = payload_});
  server_.Serve("/elsewhere",
                {.status = 302, .headers = {{"Location", util::WideToAnsi(other.Url("/file"))}}});
  ASSERT_EQ(Fetch(server_.Url("/elsewhere"), 1), DE_SUCCEEDED);

  server_.Serve("/longest", {.status = 302, .headers = {{"Location", longest}}});
  EXPECT_EQ(Fetch(server_.Url("/longest"), 1), DE_SUCCEEDED);
  EXPECT_EQ(server_.Requests(path).back().query, query);

  // A request one longer, as it comes and once it is resolved; a Location too long as it comes,
  // though what is sent of it would fit.
  const std::string fragment = "#" + std::string(kUrlCapacity - longest.size() - 1, 'f');
  // The second one is relative, so it exceeds the limit only in the request it resolves to. The
  // third is `kUrlCapacity` + 1 characters long, although its fragment would not be sent.
  const std::string too_long[] = {longest + "q", path + "?" + query + "q",
                                  longest + fragment + "f"};
  for (const std::string& location : too_long) {
    SCOPED_TRACE(location.size());
    server_.Serve("/long", {.status = 302, .headers = {{"Location", location}}});
    EXPECT_EQ(Fetch(server_.Url("/long")), DE_FAILED);
  }
  // An address is measured without its fragment, which is never sent and is measured by itself:
  // once resolved, and as the caller gives it.
  server_.Serve("/fits", {.status = 302, .headers = {{"Location", path + "?" + query + fragment}}});
  EXPECT_EQ(Fetch(server_.Url("/fits"), 1), DE_SUCCEEDED);
  // With its "#" it has `kUrlCapacity` - 1 characters, the longest fragment that is accepted; the
  // loop below adds one more.
  const std::string longest_fragment = "#" + std::string(kUrlCapacity - 2, 'f');
  EXPECT_EQ(Fetch(util::AnsiToWideStringNoBom(longest + longest_fragment), 1), DE_SUCCEEDED);
  EXPECT_EQ(server_.Requests(path).back().query, query);
  const size_t asked = server_.Requests(path).size();
  for (const std::string& address : {longest + "q#f", longest + longest_fragment + "f"}) {
    Prepare(util::AnsiToWideStringNoBom(address));
    EXPECT_FALSE(engine_.Start());
  }
  // Another source is used in place of one that leads there.
  Prepare(L"", 1);
  engine_.AddMirrors(std::vector{server_.Url("/long"), other.Url("/file")});
  EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
  // An unchanged count shows that no shortened form of the refused addresses reached the path.
  EXPECT_EQ(server_.Requests(path).size(), asked);
  // One request came from the redirect at the start, the other from the mirror just now.
  EXPECT_EQ(other.Requests().size(), 2U);
}

TEST_F(Http, FollowsARedirectOfARangeRequestWithItsRange) {
  // Each request is sent on to an address of its own.
  const std::wstring file = ServeFile(
      {.body = payload_, .bytes_per_second = kSteadyRate}, [](const HttpRequest& request) {
        // This script runs for range requests alone, so a start is present.
        const std::string start = std::to_string(*request.RangeStart());
        return HttpReply{.status = 307, .headers = {{"Location", "signed?start=" + start}}};
      });
  server_.Serve("/signed", {.body = payload_});
  ASSERT_EQ(Fetch(file), DE_SUCCEEDED);
  const std::vector<HttpRequest> redirected = server_.Requests("/signed");
  ASSERT_FALSE(redirected.empty());
  for (const HttpRequest& request : redirected) {
    // The Location names the start of the range that was asked for, so a match shows that the
    // redirected request still carried its Range header.
    EXPECT_EQ(request.query, "start=" + std::to_string(request.RangeStart().value_or(0)));
  }

  // A loop is followed within the limit, and a target that is missing fails only itself: then
  // that connection is left out.
  server_.Serve("/hop", {.status = 302, .headers = {{"Location", "/hop"}}});
  for (const char* target : {"/hop", "/missing"}) {
    SCOPED_TRACE(target);
    ServeFile({.body = payload_, .bytes_per_second = kSteadyRate / 2},
              [target](const HttpRequest&) {
                return HttpReply{.status = 302, .headers = {{"Location", target}}};
              });
    EXPECT_EQ(Fetch(file, 2), DE_SUCCEEDED);
  }
  // The redirect from "/file" to "/hop" is itself the first of the allowed ones, so "/hop" is
  // asked for at most as often as the limit. A range request that began again after giving up
  // would exceed it.
  EXPECT_LE(server_.Requests("/hop").size(), kMaxRedirects);
  EXPECT_FALSE(server_.Requests("/missing").empty());
}

TEST_F(Http, ARedirectKeepsThePostUnlessItSaysSeeOther) {
  ServeFile({.body = payload_});
  const struct {
    int status;
    bool posts;
  } cases[] = {{301, true}, {302, true}, {303, false}, {307, true}, {308, true}};
  // Even 301 and 302, after which many clients change to GET, repeat the POST with its body. After
  // a 303 the body goes, and its Content-Type with it.
  for (const auto& [status, posts] : cases) {
    SCOPED_TRACE(status);
    server_.Serve("/form", {.status = status, .headers = {{"Location", "/file"}}});
    Prepare(server_.Url("/form"));
    engine_.SetRequestOptions({.body = "name=value", .content_type = L"text/form"});
    ASSERT_EQ(StartAndFinish(), DE_SUCCEEDED);
    const HttpRequest request = server_.Requests("/file").back();
    EXPECT_EQ(request.method, posts ? "POST" : "GET");
    EXPECT_EQ(request.body, posts ? "name=value" : "");
    EXPECT_EQ(request.Header("Content-Type").has_value(), posts);
  }
}

TEST(Redirect, KeepsItsLimitsTheFragmentAndTheMethod) {
  const UrlRecord tls = *CrackUrl(L"https://h/a#f");
  UrlRecord last = *CrackUrl(L"http://h/a");
  // Leaves room for one more redirect.
  last.redirects = kMaxRedirects - 1;
  // A fragment is inherited unless the Location has its own. From https, the plain schemes http
  // and ftp are refused, while from http both https and ftp are allowed. An empty Location leads
  // nowhere.
  const struct {
    const UrlRecord& source;
    const char* location;
    int status;
    std::optional<std::wstring> address;
  } cases[] = {
      {tls, "/b", 303, L"https://h/b#f"},        {tls, "/b#g", 307, L"https://h/b#g"},
      {tls, "HTTPS://i/", 308, L"HTTPS://i/#f"}, {tls, "http://h/b", 301, std::nullopt},
      {tls, "ftp://h/b", 302, std::nullopt},     {last, "https://h/b", 302, L"https://h/b"},
      {last, "ftp://h/b", 302, L"ftp://h/b"},    {last, "", 302, std::nullopt},
  };
  for (const auto& [source, location, status, address] : cases) {
    SCOPED_TRACE(testing::PrintToString(location));
    const std::optional<UrlRecord> target = CrackRedirect(source, location, status);
    ASSERT_EQ(target.has_value(), address.has_value());
    if (!target) continue;
    EXPECT_EQ(target->address, *address);
    EXPECT_EQ(target->redirects, source.redirects + 1);
    EXPECT_EQ(target->sends_body, status != 303);
  }
  // The first redirect uses up the limit, so the same step from its result is refused.
  EXPECT_FALSE(CrackRedirect(*CrackRedirect(last, "/b", 307), "/c", 307));
}

TEST(Redirect, EscapesTheBytesOfALocationOnce) {
  const UrlRecord source = *CrackUrl(L"http://h/dir/old");
  // Spaces, the listed punctuation and bytes from 0x80 up become escapes, byte by byte, with no
  // check that they form valid UTF-8: a lone 0xE9 becomes "%E9". An existing "%C3" stays as it is
  // and does not turn into "%25C3".
  const std::pair<std::string, std::wstring> cases[] = {
      {"s\xC3\xA9tup.exe", L"http://h/dir/s%C3%A9tup.exe"},
      {"/a%20b?c=%C3%A9&d=\xE9", L"http://h/a%20b?c=%C3%A9&d=%E9"},
      {"new name\x80\xFF", L"http://h/dir/new%20name%80%FF"},
      {"http://i/\"<>^`{|}", L"http://i/%22%3C%3E%5E%60%7B%7C%7D"},
  };
  for (const auto& [location, address] : cases) {
    SCOPED_TRACE(location);
    const std::optional<UrlRecord> target = CrackRedirect(source, location, 302);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->address, address);
  }
}

TEST(Address, CracksIntoWhatIsSentAndRefusesWhatWouldBeSentOtherwise) {
  // For an even capacity the request part has capacity - 1 characters: "/", half the capacity,
  // "?", and half the capacity less 3.
  const std::wstring fits = L"http://h/" + std::wstring(kRequestObjectCapacity / 2, L'p') + L"?" +
                            std::wstring(kRequestObjectCapacity / 2 - 3, L'q');
  // The fragment is measured by itself.
  const auto with_fragment = [&](size_t length) {
    return fits + L"#" + std::wstring(length - 1, L'f');
  };
  const struct {
    std::wstring url;
    std::wstring host;
    INTERNET_PORT port;
    std::wstring object;
  } cases[] = {
      {L"http://h/setup.exe#part", L"h", 80, L"/setup.exe"},
      {L"http://h/x#f?q", L"h", 80, L"/x"},
      {L"http://h/x?q#f", L"h", 80, L"/x?q"},
      {L"http://h#f", L"h", 80, L""},
      {L"ftp://h/a#f?q", L"h", 21, L"/a"},
      {L"https://h:65535/x", L"h", 65535, L"/x"},
      {L"http://h:080/x", L"h", 80, L"/x"},
      {L"https://h:/x", L"h", 443, L"/x"},
      {L"http://[::1]/x", L"[::1]", 80, L"/x"},
      {L"http://u:p@[::1]:81/x", L"[::1]", 81, L"/x"},
      {L"http://[1:2:3:4:5:6:7:8]/x", L"[1:2:3:4:5:6:7:8]", 80, L"/x"},
      {L"http://[1:2:3:4:5:6:7::]/x", L"[1:2:3:4:5:6:7::]", 80, L"/x"},
      {L"http://[::FFFF:1.2.3.4]:9?q", L"[::FFFF:1.2.3.4]", 9, L"?q"},
      {fits, L"h", 80, fits.substr(8)},
      {with_fragment(kUrlCapacity - 1), L"h", 80, fits.substr(8)},
  };
  for (const auto& [url, host, port, object] : cases) {
    SCOPED_TRACE(testing::PrintToString(url.substr(0, 40)));
    const std::optional<UrlRecord> record = CrackUrl(url);
    ASSERT_TRUE(record);
    // The address keeps its fragment, which a later redirect may inherit, while path and extra
    // hold only what is sent.
    EXPECT_EQ(record->address, url);
    EXPECT_EQ(record->host, host);
    EXPECT_EQ(record->port, port);
    EXPECT_EQ(record->path + record->extra, object);
  }

  const std::wstring refused[] = {
      L"http://h:65536/x",
      L"http://h:65616/x",
      L"http://h:99999999999/x",
      L"http://h:0/x",
      L"http://h:8a/x",
      L"http://h::80/x",
      L"http://[::1/x",
      L"http://[::1]x/x",
      L"http://[::1]]/x",
      L"http://[]/x",
      L"http://[zz]/x",
      L"http://[v1.x]/x",
      L"http://[fe80::1%25eth0]/x",
      L"http://[1:2:3:4:5:6:7:8:9]/x",
      L"http://[1::2::3]/x",
      L"http://[12345::]/x",
      L"http://[::1.2.3.256]/x",
      L"http://[::1.02.3.4]/x",
      L"http://a]b/x",
      fits + L"q",
      fits + L"q#f",
      with_fragment(kUrlCapacity),
  };
  for (const std::wstring& url : refused) {
    EXPECT_FALSE(CrackUrl(url)) << testing::PrintToString(url.substr(0, 40));
  }
}

TEST(Address, AControlCharacterAnywhereRefusesIt) {
  // Includes both ends of the low range and 0x7F, which lies apart from it.
  for (const wchar_t control : {L'\x01', L'\t', L'\r', L'\n', L'\x1F', L'\x7F'}) {
    const std::wstring c(1, control);
    // Host, path, query and fragment are tried in turn. The fragment counts as well, though it is
    // not sent.
    for (const std::wstring& url :
         {L"http://h" + c + L"/a", L"http://h/a" + c + L"Host: x", L"https://h/a?q" + c + L"r",
          L"ftp://h/a#f" + c, L"http://h/a#" + c + L"?q"}) {
      EXPECT_FALSE(CrackUrl(url)) << testing::PrintToString(url);
    }
  }
}

TEST(HttpTexts, TheAgentTokenGoesIntoTheClosingComment) {
  EXPECT_EQ(AddUserAgentToken(L"Mozilla/4.0 (a; b)"), L"Mozilla/4.0 (a; b; Orvantis)");
  // A token that is already there is recognised whatever its case, and the text is left unchanged.
  EXPECT_EQ(AddUserAgentToken(L"ORVANTIS/2"), L"ORVANTIS/2");
  // The comment in parentheses has to end the text; otherwise there is no place for the token.
  EXPECT_EQ(AddUserAgentToken(L"Mozilla/5.0 (a) b"), std::nullopt);
}

TEST(HttpTexts, TheFileNameEndsAtItsQuoteOrSemicolon) {
  // Inside quotes a semicolon is part of the name, so the name runs to the closing quote and the
  // size after it is left out.
  EXPECT_EQ(ParseContentDisposition(L"inline; filename=\"a;%20b?.exe\"; size=1"), L"a; b?.exe");
  EXPECT_EQ(ParseContentDisposition(L"inline; filename=a.exe; size=1"), L"a.exe");
  // A missing closing quote lets the name run to the end of the header.
  EXPECT_EQ(ParseContentDisposition(L"filename=\"open"), L"open");
  // "#" and "?" have no special meaning here, unlike in an address, and must not cut the name.
  EXPECT_EQ(ParseContentDisposition(L"filename=\"a#b%23c?.exe\""), L"a#b#c?.exe");
  EXPECT_EQ(ParseContentDisposition(L"filename=\"a\tb.exe\""), L"a\tb.exe");
  // A header without a name gives no value, which a caller can tell from an empty name.
  EXPECT_EQ(ParseContentDisposition(L"attachment"), std::nullopt);
}

}  // namespace
}  // namespace ostrel::download
