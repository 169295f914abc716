// Plays one update with the real DLL and tells of each step as it happens.
//
//   --fail         the server breaks off in the middle of the installer
//   --screenshots  nobody is watching, so save pictures of the window

#include "win/windows.h"

#include <chrono>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "rig/browser.h"
#include "rig/journal.h"
#include "rig/pixels.h"
#include "rig/profile.h"
#include "rig/update_server.h"
#include "rig/update_view.h"
#include "rig/wait.h"
#include "util/code_page.h"
#include "util/compositing.h"
#include "util/text.h"
#include "win/rect.h"
#include "win/window.h"

namespace ostrel::rig {
namespace {

using namespace std::chrono_literals;
using util::FormatNarrow;

constexpr size_t kDownloadSeconds = 6;
constexpr size_t kConnections = 3;
constexpr int kPercentOfPicture = 45;
constexpr auto kTimeToReadFailure = 10s;

const auto kBegin = std::chrono::steady_clock::now();

void Tell(const char* who, const std::string& what) {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - kBegin;
  std::fputs(FormatNarrow("%5.1f s  %-9s  %s\n", elapsed.count(), who, what.c_str()).c_str(),
             stdout);
  std::fflush(stdout);
}

/// A plain page for the progress window to stand on in the pictures.
class Page : public win::Window {
  bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return false; }
};

void SaveScreenshot(const char* name) {
  RECT area{};
  GetWindowRect(ProgressWindow(), &area);
  const win::ClientDc screen;
  const auto bitmap = util::CreateDib32(screen.Get(), win::Width(area), win::Height(area), nullptr);
  const win::MemoryDc copy(screen.Get(), bitmap.Get());
  BitBlt(copy.Get(), 0, 0, win::Width(area), win::Height(area), screen.Get(), area.left, area.top,
         SRCCOPY | CAPTUREBLT);
  Picture picture = ReadPicture(copy.Get());
  for (uint32_t& pixel : picture.pixels) {
    pixel |= kBlack;
  }
  SavePicture(util::Utf8ToWideString(name), picture);
  Tell("demo", FormatNarrow("saved build/pictures/%s.png", name));
}

/// Tells what has changed since it last looked.
class Reporter {
 public:
  explicit Reporter(bool screenshots) : wants_picture_(screenshots) {}

  void Look() {
    for (const auto entries = ReadJournal(); told_ < entries.size(); ++told_) {
      Tell(util::WideToAnsi(entries[told_].event).c_str(),
           "started as " + util::WideToUtf8String(entries[told_].detail));
    }
    const std::optional<int> percent = BarPercent();
    if (!percent || percent == percent_) return;
    percent_ = percent;
    Tell("window", FormatNarrow("the bar shows %d %%", *percent));
    if (*percent >= kPercentOfPicture && std::exchange(wants_picture_, false)) {
      SaveScreenshot("progress");
    }
  }

 private:
  bool wants_picture_;
  size_t told_ = 0;
  std::optional<int> percent_;
};

HttpReply SlowInstaller(bool fail) {
  HttpReply reply{.body = Program(L"installer.signer")};
  reply.bytes_per_second = reply.body.size() / kDownloadSeconds / (fail ? 1 : kConnections);
  if (fail) {
    // With ranges the library would simply fetch the rest.
    reply.ranges = false;
    reply.fault = Fault::kClose;
    reply.fault_after = reply.body.size() * 2 / 3;
  }
  return reply;
}

bool Play(bool fail, bool screenshots) {
  const Profile profile;
  UpdateServer server;
  server.Offer(SlowInstaller(fail));
  server.Observe([](const HttpRequest& request) {
    Tell("server",
         request.method + " " + request.path + " " + request.Header("Range").value_or(""));
  });
  Page page;
  if (screenshots) {
    page.Create(nullptr, {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                L"Page", WS_POPUP | WS_VISIBLE);
  }

  SignIn(Account{});
  Browser browser(server.DescriptionUrl());
  Tell("browser", "loaded Ostrel.dll; asks for notifier 2.0.0.0, which is not installed");
  EXPORT(browser, LoadVexaNotifyExeEx)(L"2.0.0.0", L"-sidebar", OSTREL_SHOW_PROGRESS);
  Tell("browser", "LoadVexaNotifyExeEx has returned");

  Reporter reporter(screenshots);
  const auto started = [] { return !ReadJournal(kNotifierStarted).empty(); };
  WaitUntil([&] {
    const bool over = ShowsFailure() || (started() && !UpdateWindow());
    reporter.Look();
    return over;
  });
  const bool failed = ShowsFailure();
  if (failed) {
    Tell("window", "shows the failure");
    if (screenshots) SaveScreenshot("failure");
    if (!screenshots) WaitUntil([] { return !ProgressWindow(); }, kTimeToReadFailure);
  }
  browser.Unload();
  Tell("browser", started() ? "unloaded Ostrel.dll; the notifier is running"
                            : "unloaded Ostrel.dll; the notifier did not start");
  return fail ? failed && ReadJournal().empty() : started();
}

}  // namespace
}  // namespace ostrel::rig

int main(int argc, char** argv) {
  std::set<std::string> options(argv + 1, argv + argc);
  const bool fail = options.erase("--fail");
  const bool screenshots = options.erase("--screenshots");
  try {
    if (!options.empty()) throw std::runtime_error("unknown option " + *options.begin());
    return ostrel::rig::Play(fail, screenshots) ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
