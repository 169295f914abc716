/*
 * Runs downloads against a scripted local server to check how they start, stop, time out and clean
 * up, then calls the speed meter, the segment choice and the mirror choice directly on hand-made
 * values. The engine tests go through the fixture: `Prepare` or `Fetch` sets up a download,
 * `on_event_` runs on the worker thread and may end it by returning false, and `Finish` checks the
 * recorded events and the saved bytes. What a test changes has to be set after `Prepare` and
 * before the start.
 */
#include <stdexcept>

#include "download_fixture.h"
#include "rig/leaks.h"

namespace ostrel::download {
namespace {

using Engine = Download;

TEST_F(Engine, RefusesABadAddressAndASecondStart) {
  // The last address has a line break inside its path and has to be refused whole, since what
  // follows the break could otherwise pass for a line of the request.
  for (const wchar_t* url : {L"", L"nonsense", L"file:///c:/a", L"http://", L"http://a/b\r\nc"}) {
    EXPECT_EQ(Fetch(url), 0) << url;
  }
  EXPECT_TRUE(events_.empty());

  Prepare(ServeFile({.body = payload_}));
  ASSERT_TRUE(engine_.Start());
  // `Finish` then shows that the refused second start left the running download intact.
  EXPECT_FALSE(engine_.Start());
  EXPECT_EQ(Finish(), DE_SUCCEEDED);
}

TEST_F(Engine, FailsWhenTheCallbackSaysStopOrThrows) {
  const std::wstring url = ServeFile({.body = payload_});
  // Relies on the event values being consecutive and in the order of their arrival. Stopping at
  // event n leaves events 1 to n and the final one: for `DE_STARTED`, which is 1, two events.
  for (int last = DE_STARTED; last <= DE_PROGRESS; ++last) {
    on_event_ = [&](int event) { return event != last; };
    EXPECT_EQ(Fetch(url), DE_FAILED);
    EXPECT_EQ(events_.size(), last + 1U);
    // The server's list of requests grows over the rounds, so this holds because the round that
    // stops before connecting comes first.
    EXPECT_EQ(server_.Requests().empty(), last == DE_STARTED);
  }
  // A `throw` in a conditional takes the type of the other branch, so the lambda still returns
  // bool.
  on_event_ = [](int event) { return event != DE_HEADERS ? true : throw std::runtime_error("no"); };
  EXPECT_EQ(Fetch(url), DE_FAILED);
}

TEST_F(Engine, CancelAndTimeOutEndADownloadThatIsGettingNowhere) {
  server_.Serve("/silent", {.fault = Fault::kSilence});
  server_.Serve("/stall", {.body = payload_, .fault = Fault::kStall, .fault_after = 50'000});
  server_.Serve("/drip", {.body = payload_, .bytes_per_second = 100});
  server_.Serve("/broken", {.status = 500});
  for (const std::wstring& url :
       {server_.Url("/silent"), server_.Url("/stall"), server_.Url("/drip"), server_.Url("/broken"),
        rig::LoopbackUrl("http", rig::ClosedPort(), "/")}) {
    SCOPED_TRACE(testing::PrintToString(url));
    Prepare(url);
    // The limit is on the whole download, not on silence: "/drip" keeps sending, but at 100 bytes
    // a second it would need 10,000 s. A 500 and a refused connection are retried, so these too
    // run until the time-out.
    engine_.SetTimeout(300ms);
    EXPECT_EQ(StartAndFinish(), DE_CANCELLED);
  }

  Prepare(server_.Url("/stall"));
  engine_.SetTimeout(0ms);
  ASSERT_TRUE(engine_.Start());
  // A time-out also ends in `DE_CANCELLED`; waiting for the first bytes makes the cancel arrive in
  // the middle of a transfer.
  EXPECT_TRUE(rig::WaitUntil([&] { return engine_.GetDoneSize() > 0; }));
  engine_.Cancel();
  EXPECT_EQ(Finish(), DE_CANCELLED);
}

TEST_F(Engine, ACancelAfterTheLastByteStillSucceeds) {
  on_event_ = [&](int) {
    // Cancels from the worker itself, once the count has reached the full size but possibly before
    // the final event.
    if (engine_.GetDoneSize() == payload_.size()) engine_.Cancel();
    return true;
  };
  EXPECT_EQ(Fetch(ServeFile({.body = payload_})), DE_SUCCEEDED);
}

TEST_F(Engine, GoesOnReportingProgressWhileTheServerStalls) {
  int reports = 0;
  // The third report ends the download. If reports came only with new data, the stall after 40,000
  // bytes could keep the test waiting.
  on_event_ = [&](int event) { return event != DE_PROGRESS || ++reports < 3; };
  EXPECT_EQ(Fetch(ServeFile({.body = payload_, .fault = Fault::kStall, .fault_after = 40'000}), 1),
            DE_FAILED);
}

TEST_F(Engine, ItsDestructorEndsTheDownloadAndLeavesNoHandle) {
  const auto start_and_destroy = [&] {
    // Declared before the engine and local to the round, so that the server outlives the download
    // but its own threads and handles are gone before they are counted.
    rig::HttpServer server;
    server.Serve("/file", {.body = payload_, .fault = Fault::kStall, .fault_after = 50'000});
    int last_event = 0;
    {
      DownloadEngine engine;
      engine.SetDownloadItem(engine_.GetDownloadItem());
      engine.SetUrl(server.Url("/file"));
      engine.SetSavePath(save_path_);
      // The value of the assignment is the event's number, which is not zero, so the callback
      // records the event and asks to go on. `last_event` lives outside the inner block because
      // the engine's destructor still reports to it.
      engine.SetCallback(
          [](DownloadEngine*, int event, void* last) { return *static_cast<int*>(last) = event; },
          &last_event);
      ASSERT_TRUE(engine.Start());
      ASSERT_TRUE(rig::WaitUntil([&] { return engine.GetDoneSize() > 0; }));
    }
    EXPECT_EQ(last_event, DE_CANCELLED);
  };
  // The threads of WinINet's pool hold a handle or two until they retire, seconds later.
  const int threads = rig::CountThreads();
  const auto settled = [&] { return rig::CountThreads() <= threads + 1; };
  // A first round lets the process acquire what it keeps for good, so that the count taken
  // afterwards is a fair base.
  start_and_destroy();
  ASSERT_TRUE(rig::WaitUntil(settled));
  const int handles = rig::CountKernelHandles();
  constexpr int kRounds = 10;
  for (int round = 0; round < kRounds; ++round) {
    start_and_destroy();
  }
  EXPECT_TRUE(rig::WaitUntil(settled));
  // A leak of one handle in each of the ten rounds would add ten and fail; fewer strays are
  // tolerated.
  EXPECT_LT(rig::CountKernelHandles(), handles + kRounds);
}

TEST_F(Engine, AFaultOnTheWorkerEndsTheWorkerAlone) {
  on_event_ = [](int event) {
    if (event == DE_RECEIVING) RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
    return true;
  };
  Prepare(ServeFile({.body = payload_}));
  ASSERT_TRUE(engine_.Start());
  // No final event follows such a fault, so the test waits for the thread instead of calling
  // `Finish`.
  engine_.WaitForThread();
  EXPECT_EQ(events_.back(), DE_RECEIVING);

  on_event_ = nullptr;
  EXPECT_EQ(Fetch(server_.Url("/file")), DE_SUCCEEDED);
}

TEST_F(Engine, MovesOnToAMirrorOfTheExpectedSize) {
  server_.Serve("/other", {.body = payload_ + "more"});
  Prepare(L"");
  engine_.AddMirrors(
      std::vector{server_.Url("/missing"), server_.Url("/other"), ServeFile({.body = payload_})});
  engine_.SetExpectedSize(payload_.size());
  EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
  // A single request shows that the wrong size, four bytes too many, rules the mirror out without
  // a retry.
  EXPECT_EQ(server_.Requests("/other").size(), 1U);
}

TEST(SpeedMeter, AveragesTheLastSixHalfSeconds) {
  // Starts just below the wrap of the 32-bit tick: two half seconds reach `UINT32_MAX`, and the
  // third ends at 499.
  uint32_t tick = UINT32_MAX - 1000;
  SpeedMeter meter(tick);
  const auto half_second = [&](uint32_t bytes) {
    meter.Count(bytes);
    // At 499 ms the half second is not yet over; the next millisecond completes it.
    meter.Sample(tick += 499);
    meter.Sample(tick += 1);
    return meter.BytesPerSecond();
  };
  for (int sample = 0; sample < 5; ++sample) {
    EXPECT_EQ(half_second(1500), 0U);
  }
  // Six samples of 1500 bytes are 9000 bytes in 3 s, so 3000 a second. The empty sample then
  // pushes out the oldest: 7500 / 3 = 2500.
  EXPECT_EQ(half_second(1500), 3000U);
  EXPECT_EQ(half_second(0), 2500U);
}

TEST(Segments, TheLargestRemainderIsHalvedWhileThatIsWorthIt) {
  // The third and fourth numbers are the first and last byte, both inclusive, and the fifth is how
  // much has arrived. In the first case 800,000 bytes remain from 200,000 on, so the new segment
  // starts 400,000 later. A remainder of 262,144 bytes stays whole, and one byte more is split. Of
  // two equal remainders the earlier in the list is split.
  const struct {
    SegmentList before;
    SegmentList after;
  } cases[] = {
      {{{1, 1, 0, 999'999, 200'000}}, {{1, 1, 0, 599'999, 200'000}, {1, 0, 600'000, 999'999}}},
      {{{1, 1, 0, 262'143}}, {{1, 1, 0, 262'143}}},
      {{{1, 1, 0, 262'144}}, {{1, 1, 0, 131'072}, {1, 0, 131'073, 262'144}}},
      {{{1, 1, 500'000, 999'999}, {1, 1, 0, 499'999}},
       {{1, 1, 500'000, 749'999}, {1, 1, 0, 499'999}, {1, 0, 750'000, 999'999}}},
      // One that was left half done is asked for from where it stopped.
      {{{0, 0, 100, 999, 50}}, {{1, 0, 150, 999}}},
  };
  for (auto [segments, after] : cases) {
    TakeSegment(segments);
    EXPECT_EQ(segments, after);
  }
}

TEST(Mirrors, EachIsTriedOnceBeforeTheFastestIsPreferred) {
  std::vector<UrlRecord> mirrors(3);
  for (UrlRecord& mirror : mirrors) {
    // Mirrors without a response time are taken in list order, and taking one marks it, so a
    // fourth call finds none.
    EXPECT_EQ(TakeBestMirror(mirrors), &mirror);
  }
  EXPECT_EQ(TakeBestMirror(mirrors), nullptr);
  mirrors = {{.response_time = 9}, {.response_time = 1, .failed = true}, {.response_time = 5}};
  // The mirror with time 1 has failed, so 5 wins over 9.
  EXPECT_EQ(TakeBestMirror(mirrors), &mirrors[2]);

  // One left for its silence waits behind every other, and is then tried anew.
  mirrors = {{.left_for_silence = true}, {.response_time = 9}};
  EXPECT_EQ(TakeBestMirror(mirrors), &mirrors[1]);
  mirrors[1].failed = true;
  EXPECT_EQ(TakeBestMirror(mirrors), &mirrors[0]);
  // Taking the silent mirror uses up its second chance.
  EXPECT_EQ(TakeBestMirror(mirrors), nullptr);
}

}  // namespace
}  // namespace ostrel::download
