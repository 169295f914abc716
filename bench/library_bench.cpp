// The built DLL as a guest in somebody else's process.

#include "win/windows.h"

#include <algorithm>
#include <bit>
#include <random>
#include <string_view>

#include "bench.h"
#include "rig/browser.h"
#include "rig/files.h"
#include "rig/journal.h"
#include "rig/profile.h"
#include "rig/update_server.h"
#include "rig/wait.h"
#include "update/description.h"
#include "util/code_page.h"
#include "win/module.h"

namespace ostrel::bench {
namespace {

constexpr double kUnloadAllowance = 1500;

void AskForNotifier(const rig::Browser& browser) {
  EXPORT(browser, LoadVexaNotifyExeEx)(L"2", L"", OSTREL_SHOW_PROGRESS);
}

/// An update that gets as far as the installer's download and stays there for a while.
void OfferSlowInstaller(rig::UpdateServer& server) {
  server.Offer({.body = rig::Program(L"installer.signer"), .bytes_per_second = 300'000});
}

void AwaitRequest(const rig::UpdateServer& server, const char* path, size_t earlier) {
  if (!rig::WaitUntil([&] { return server.Requests(path).size() > earlier; })) {
    throw std::runtime_error("the update did not reach the server");
  }
}

/// Each round has a server of its own: one that holds up the connections that were let go is
/// passed over once it holds a few, as is every server once many are held up in all.
using ServerSetUp = void (*)(rig::UpdateServer&);

double TimeLoadExport(ServerSetUp set_up) {
  rig::UpdateServer server;
  set_up(server);
  const rig::Browser browser(server.DescriptionUrl());
  const double time = Time([&] { AskForNotifier(browser); });
  AwaitRequest(server, rig::UpdateServer::kDescription, 0);
  return time;
}

void MeasureLoadExport() {
  const auto stalled = [](rig::UpdateServer& server) {
    server.Serve(rig::UpdateServer::kDescription, {.fault = rig::Fault::kSilence});
  };
  const auto times = MediansOfOwnFigures(41, {[&] { return TimeLoadExport(stalled); },
                                              [] { return TimeLoadExport(OfferSlowInstaller); }});
  Report({"Load export, server stalled", times[0], "live server", times[1], AtMost(1.2)});
}

void MeasureUnloading() {
  std::minstd_rand random(GetTickCount());
  std::vector<double> times;
  for (int round = 0; round < 100; ++round) {
    rig::UpdateServer server;
    OfferSlowInstaller(server);
    rig::Browser browser(server.DescriptionUrl());
    AskForNotifier(browser);
    AwaitRequest(server, rig::UpdateServer::kDescription, 0);
    Sleep(random() % 400);
    times.push_back(Time([&] { browser.Unload(); }));
  }
  Report({"Unloading during a download, median of 100", Median(times), "allowed", kUnloadAllowance,
          AtMost(0.2)});
  Report({"Unloading during a download, slowest of 100", std::ranges::max(times), "allowed",
          kUnloadAllowance, AtMost(1)});
}

constexpr std::string_view kOffers =
    "[Ostrel]\r\nReleaseVer=2.0.0.0\r\nBetaVer=3.0.0.0\r\n[mail]\r\nbeta=0\r\n";

/// A description that offers a beta to the ranges of "mail", none of which holds 9.9. Ranges are
/// added while the text stays within `size`.
std::string DescribeRanges(size_t ranges, size_t size = SIZE_MAX) {
  std::string text(kOffers);
  for (size_t index = 0; index < ranges; ++index) {
    const std::string number = std::to_string(index);
    std::string range = "v" + number;
    range += "=1.0-1.1\r\nn" + number;
    range += "=50\r\n";
    if (text.size() + range.size() > size) break;
    text += range;
  }
  return text;
}

/// The offers, then as many keys of "mail" as fit in `size`: at random, or aimed at a table that
/// places a name by the fixed `std::hash` of its folded form. Such a table, open-addressed with
/// linear probing and at most half full, puts the aimed keys into one window of a few slots, so
/// that building it takes time that grows with the square of their number.
std::string DescribeKeys(bool aimed, size_t size) {
  constexpr size_t kKeyLength = 8;
  constexpr std::string_view kValue = "=1\r\n";
  constexpr size_t kWindow = 1024;
  constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  const size_t keys = (size - kOffers.size()) / (kKeyLength + kValue.size());
  const size_t others = std::ranges::count(kOffers, '=');
  const size_t mask = std::bit_ceil((keys + others) * 2) - 1;

  std::string text(kOffers);
  std::mt19937_64 random(1);
  std::wstring key(kKeyLength, L' ');
  for (uint64_t count = 0, candidate = 0; count < keys; ++candidate) {
    uint64_t digits = aimed ? candidate : random();
    for (wchar_t& letter : key) {
      letter = kLetters[digits % kLetters.size()];
      digits /= kLetters.size();
    }
    if (aimed && (std::hash<std::wstring_view>()(key) & mask) >= kWindow) continue;
    text += util::WideToAnsi(key);
    text += kValue;
    ++count;
  }
  return text;
}

/// Gives the time of a rollout export that reads the description at hand.
std::function<double()> TimeRolloutWith(const rig::Browser& browser,
                                        const std::string& description) {
  return [&] {
    rig::WriteBytes(rig::NotifierHome(L"Bin\\Vexawebmail_ver2.ini"), description);
    return Time([&] {
      EXPORT(browser, LoadVexaNotifyExeEx2)
      (L"mail", L"9.9", L"", L"1.0", L"", OSTREL_SHOW_NOTHING);
    });
  };
}

void MeasureDescriptionReading() {
  rig::UpdateServer server;
  const rig::Browser browser(server.DescriptionUrl());
  rig::Profile::InstallNotifier(L"notifier.signer");
  const std::string ranges[] = {DescribeRanges(1), DescribeRanges(100'000)};
  const auto times = MediansOfOwnFigures(
      41, {TimeRolloutWith(browser, ranges[0]), TimeRolloutWith(browser, ranges[1])});
  const std::string large = "Rollout export, description of 100,000 ranges (" +
                            std::to_string(ranges[1].size() / 1000) + " kB), refused";
  Report({large, times[1], "one range", times[0], AtMost(1.2)});

  const std::string aimed = DescribeKeys(true, update::kDescriptionSizeLimit);
  const std::string random = DescribeKeys(false, update::kDescriptionSizeLimit);
  const std::string read = DescribeRanges(SIZE_MAX, update::kDescriptionSizeLimit);
  const auto full_times =
      MediansOfOwnFigures(11, {TimeRolloutWith(browser, aimed), TimeRolloutWith(browser, random),
                               TimeRolloutWith(browser, read)});
  Report({"Rollout export, 1 MiB of keys aimed at the fixed std::hash", full_times[0],
          "random keys", full_times[1], AtMost(1.5)});
  Report({"Rollout export, description of 1 MiB of ranges, read", full_times[2],
          "1 MiB of random keys", full_times[1], AtMost(1.2)});
  if (!server.Requests().empty()) throw std::runtime_error("an update was started");
}

void LoadInitAndUnload(const std::wstring& path) {
  const win::UniqueModule module(LoadLibraryW(path.c_str()));
  win::FindExport<decltype(AppInit)>(module.Get(), "AppInit")(rig::Host());
}

void MeasureFootprint() {
  constexpr double kMegabyte = 1'000'000;
  const std::wstring library = rig::SourcePath(L"build/Ostrel.dll");
  const std::wstring empty = rig::BinaryPath(L"bench/empty.dll");
  Report({"Size of Ostrel.dll", rig::ReadBytes(library).size() / kMegabyte, "allowed", 1.5,
          AtMost(1), "MB"});
  const auto times =
      MediansInTurn(201, {[&] { LoadInitAndUnload(library); }, [&] { LoadInitAndUnload(empty); }});
  Report({"Load, AppInit, unload", times[0], "empty DLL, same imports", times[1], AtMost(1.5)});
}

const Group group("library", [] {
  const rig::Profile profile;
  MeasureFootprint();
  MeasureLoadExport();
  MeasureUnloading();
});

const Group description_group("description", [] {
  const rig::Profile profile;
  MeasureDescriptionReading();
});

}  // namespace
}  // namespace ostrel::bench
