// The built DLL as a guest in somebody else's process.

#include "win/windows.h"

#include <algorithm>
#include <random>

#include "bench.h"
#include "rig/browser.h"
#include "rig/profile.h"
#include "rig/update_server.h"
#include "rig/wait.h"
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

double TimeLoadExport(const rig::UpdateServer& server) {
  const size_t earlier = server.Requests(rig::UpdateServer::kDescription).size();
  const rig::Browser browser(server.DescriptionUrl());
  const double time = Time([&] { AskForNotifier(browser); });
  AwaitRequest(server, rig::UpdateServer::kDescription, earlier);
  return time;
}

void MeasureLoadExport() {
  rig::UpdateServer live;
  OfferSlowInstaller(live);
  rig::UpdateServer stalled;
  stalled.Serve(rig::UpdateServer::kDescription, {.fault = rig::Fault::kSilence});
  const auto times = MediansOfOwnFigures(
      41, {[&] { return TimeLoadExport(stalled); }, [&] { return TimeLoadExport(live); }});
  Report({"Load export, server stalled", times[0], "live server", times[1], AtMost(1.2)});
}

void MeasureUnloading() {
  rig::UpdateServer server;
  OfferSlowInstaller(server);
  rig::Browser browser(server.DescriptionUrl());
  std::minstd_rand random(GetTickCount());
  std::vector<double> times;
  for (int round = 0; round < 100; ++round) {
    const size_t earlier = server.Requests(rig::UpdateServer::kDescription).size();
    AskForNotifier(browser);
    AwaitRequest(server, rig::UpdateServer::kDescription, earlier);
    Sleep(random() % 400);
    times.push_back(Time([&] { browser.Unload(); }));
    browser.Load();
  }
  Report({"Unloading during a download, median of 100", Median(times), "allowed", kUnloadAllowance,
          AtMost(0.2)});
  Report({"Unloading during a download, slowest of 100", std::ranges::max(times), "allowed",
          kUnloadAllowance, AtMost(1)});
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

}  // namespace
}  // namespace ostrel::bench
