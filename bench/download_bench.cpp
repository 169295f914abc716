#include "win/windows.h"

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "bench.h"
#include "download/closing_threads.h"
#include "download/engine.h"
#include "rig/files.h"
#include "rig/leaks.h"
#include "rig/real_servers.h"
#include "rig/wait.h"
#include "util/file.h"
#include "util/text.h"

namespace ostrel::bench {
namespace {

constexpr uint64_t kMebibyte = 1024 * 1024;
constexpr std::chrono::minutes kLongestDownload{10};

void Require(bool condition, const char* what) {
  if (!condition) throw std::runtime_error(what);
}

void Fetch(const std::wstring& url, const std::wstring& path, uint32_t connections,
           const std::function<void()>& meanwhile = nullptr) {
  win::Event ended;
  download::DownloadEngine engine;
  engine.SetDownloadItem({.url = url, .report_mode = download::ReportMode::kAlways});
  engine.SetUrl(url);
  engine.SetSavePath(path);
  engine.SetMaxConnections(connections);
  engine.SetTimeout(kLongestDownload);
  engine.SetCallback(
      [](download::DownloadEngine*, int event, void* context) {
        if (event >= download::DE_SUCCEEDED) static_cast<const win::Event*>(context)->Set();
        return 1;
      },
      &ended);
  Require(engine.Start(), "the engine did not start");
  while (meanwhile && !ended.Wait(win::Milliseconds(5))) {
    meanwhile();
  }
  engine.WaitForThread();
  Require(engine.GetResult() == download::DE_SUCCEEDED, "a download failed");
}

void FetchWithBareLoop(const std::wstring& url, const std::wstring& path) {
  const win::UniqueInternet session(
      InternetOpenW(nullptr, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  const win::UniqueInternet request(
      InternetOpenUrlW(session.Get(), url.c_str(), nullptr, 0,
                       INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0));
  Require(static_cast<bool>(request), "the bare loop got no answer");
  const win::UniqueHandle file = util::OpenFileHandle(path, GENERIC_WRITE, 0, CREATE_NEW);
  char block[download::kBlockSize];
  DWORD count = 0;
  while (InternetReadFile(request.Get(), block, sizeof(block), &count) && count > 0) {
    Require(util::WriteToFile(file.Get(), {block, count}), "the bare loop cannot write");
  }
}

/// Wine shows the machine's root folder as drive Z.
std::wstring ToLinuxPath(std::wstring path) {
  std::ranges::replace(path, L'\\', L'/');
  return path.substr(path.find(L'/'));
}

void FetchWithAria2(const std::wstring& url, int connections) {
  const std::wstring done = rig::BinaryPath(L"servers/files/aria2.done");
  DeleteFileW(done.c_str());
  std::wstring command = util::FormatWide(
      L"Z:\\bin\\bash \"%s\" \"%s\" %s %d", ToLinuxPath(rig::SourcePath(L"bench/aria2.sh")).c_str(),
      ToLinuxPath(rig::BinaryPath(L"")).c_str(), url.c_str(), connections);
  STARTUPINFOW startup{.cb = sizeof(startup)};
  PROCESS_INFORMATION no_handles{};
  Require(CreateProcessW(L"Z:\\bin\\bash", command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                         nullptr, &startup, &no_handles),
          "aria2 did not start");
  rig::WaitUntil([&] { return rig::Exists(done); }, kLongestDownload);
  Require(rig::ReadBytes(done) == "0\n", "aria2 failed");
}

void MeasureAgainstBareLoop() {
  constexpr int kRounds = 5;
  const std::string payload = rig::MakePayload(256 * kMebibyte);
  std::map<int, std::vector<double>> times;
  for (int round = 0; round < kRounds; ++round) {
    for (const int connections : {0, 1, 3}) {
      // A file of its own, so that nothing is left of one run when the next begins.
      const rig::ServedFile file(payload);
      const rig::TempFolder folder;
      const std::wstring path = folder.Path(L"saved");
      times[connections].push_back(Time([&] {
        connections ? Fetch(file.HttpUrl(), path, connections)
                    : FetchWithBareLoop(file.HttpUrl(), path);
      }));
    }
  }
  for (const int connections : {1, 3}) {
    Report({"256 MiB, connections: " + std::to_string(connections), Median(times[connections]),
            "bare WinINet loop", Median(times[0]), AtMost(1.2)});
  }
}

void MeasureWithLimitedRate() {
  const rig::ServedFile file(rig::MakePayload(48 * kMebibyte));
  const rig::TempFolder folder;
  const std::wstring url = file.HttpUrl("/paced/") + L"?rate=" + std::to_wstring(2 * kMebibyte);
  const std::wstring path = folder.Path(L"saved");
  const struct {
    int connections;
    double speed_up;
  } targets[] = {{1, 0}, {3, 2.7}, {10, 8}};

  std::vector<std::function<void()>> candidates;
  for (const auto& target : targets) {
    candidates.emplace_back([&] { Fetch(url, path, target.connections); });
    candidates.emplace_back([&] { FetchWithAria2(url, target.connections); });
  }
  const std::vector<double> times = MediansInTurn(3, candidates);
  auto time = times.begin();
  for (const auto& [connections, speed_up] : targets) {
    const double ours = *time++;
    const std::string count = std::to_string(connections);
    Report({"48 MiB at 2 MiB/s each, connections: " + count, ours, "aria2", *time++, AtMost(1.1)});
    if (speed_up > 0)
      Report({"The same on one connection", times[0], "on " + count, ours, AtLeast(speed_up)});
  }
}

/// Mostly a hole, with the same bytes at its start, its middle and its end.
class SparseFile : public rig::ServedFile {
 public:
  explicit SparseFile(uint64_t size) : ServedFile("") {
    const std::string landmark = rig::MakePayload(kMebibyte);
    const win::UniqueHandle file = util::OpenFileHandle(Path(), GENERIC_WRITE, 0, OPEN_EXISTING);
    for (const uint64_t offset : {uint64_t{0}, size / 2, size - landmark.size()}) {
      SetFilePointerEx(file.Get(), {.QuadPart = static_cast<LONGLONG>(offset)}, nullptr,
                       FILE_BEGIN);
      Require(util::WriteToFile(file.Get(), landmark), "cannot make a sparse file");
    }
  }
};

/// The engine's requests without the engine. Each connection asks for the bytes from the start of
/// its piece on, writes them at their offsets in a file of full size, and once the piece is done
/// takes the second half of the largest piece left, as the engine splits its segments. It lets go
/// of the rest of the response on a thread of the system's, as the engine does.
class BareRangedLoop {
 public:
  BareRangedLoop(std::wstring url, std::wstring path, uint64_t size)
      : url_(std::move(url)), path_(std::move(path)), pieces_{{.next = 0, .end = size}} {
    const win::UniqueHandle file = util::OpenFileHandle(path_, GENERIC_WRITE, 0, CREATE_NEW);
    Require(SetFilePointerEx(file.Get(), {.QuadPart = static_cast<LONGLONG>(size)}, nullptr,
                             FILE_BEGIN) &&
                SetEndOfFile(file.Get()),
            "the bare loop cannot make its file");
  }

  void Run(int connections, const std::function<void()>& meanwhile) {
    std::atomic<int> running = connections;
    std::vector<std::jthread> threads;
    threads.reserve(connections);
    for (int connection = 0; connection < connections; ++connection) {
      threads.emplace_back([&] {
        try {
          FetchPieces();
        } catch (const std::exception&) {
          failed_ = true;
        }
        --running;
      });
    }
    while (running > 0) {
      meanwhile();
      Sleep(5);
    }
    threads.clear();
    Require(!failed_, "the bare loop failed");
  }

 private:
  struct Piece {
    uint64_t next;
    uint64_t end;  ///< One past its last byte.
    bool taken = false;
    uint64_t Remaining() const { return end - next; }
  };

  void FetchPieces() {
    const win::UniqueHandle file = util::OpenFileHandle(
        path_, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    for (Piece* piece = TakePiece(nullptr); piece; piece = TakePiece(piece)) {
      FetchPiece(*piece, file.Get());
    }
  }

  Piece* TakePiece(const Piece* finished) {
    const std::lock_guard locked(lock_);
    pieces_.remove_if([&](const Piece& piece) { return &piece == finished; });
    auto piece = std::ranges::find(pieces_, false, &Piece::taken);
    if (piece == pieces_.end()) {
      if (pieces_.empty() || pieces_.size() >= download::kMaxSegments) return nullptr;
      Piece& largest = *std::ranges::max_element(pieces_, {}, &Piece::Remaining);
      if (largest.Remaining() <= kLeastToSplit) return nullptr;
      const uint64_t middle = largest.end - largest.Remaining() / 2;
      piece = pieces_.insert(pieces_.end(), {.next = middle, .end = largest.end});
      largest.end = middle;
    }
    piece->taken = true;
    return &*piece;
  }

  void FetchPiece(Piece& piece, HANDLE file) {
    win::UniqueInternet session(
        InternetOpenW(nullptr, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    const std::wstring range = util::FormatWide(L"Range: bytes=%I64u-\r\n", piece.next);
    const HINTERNET request =
        InternetOpenUrlW(session.Get(), url_.c_str(), range.c_str(), range.size(),
                         INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0);
    Require(request, "the bare loop got no answer");
    char block[download::kBlockSize];
    for (;;) {
      uint64_t offset;
      DWORD wanted;
      {
        const std::lock_guard locked(lock_);
        offset = piece.next;
        wanted = std::min<uint64_t>(piece.Remaining(), sizeof(block));
      }
      if (wanted == 0) break;
      DWORD count = 0;
      Require(InternetReadFile(request, block, wanted, &count) && count > 0,
              "the bare loop's response broke off");
      Require(SetFilePointerEx(file, {.QuadPart = static_cast<LONGLONG>(offset)}, nullptr,
                               FILE_BEGIN) &&
                  util::WriteToFile(file, {block, count}),
              "the bare loop cannot write");
      const std::lock_guard locked(lock_);
      piece.next += count;
    }
    // The request goes with its session, as the engine lets go of a response that runs on.
    download::CloseOnSystemThread(session.Release(), *download::CrackUrl(url_),
                                  download::LetGo::kNotHeld);
  }

  /// As the engine: a piece is split only with more than this left.
  static constexpr uint64_t kLeastToSplit = 256 * 1024;

  const std::wstring url_;
  const std::wstring path_;
  std::mutex lock_;
  std::list<Piece> pieces_;
  std::atomic<bool> failed_ = false;
};

/// The highest working set of the process while it fetches the file.
double PeakMebibytes(uint64_t size,
                     const std::function<void(const SparseFile&, const std::wstring& path,
                                              const std::function<void()>& meanwhile)>& fetch) {
  const SparseFile file(size);
  const rig::TempFolder folder;
  size_t peak = 0;
  fetch(file, folder.Path(L"saved"), [&] {
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    peak = std::max(peak, memory.WorkingSetSize);
  });
  return static_cast<double>(peak) / kMebibyte;
}

double PeakMebibytesWhileFetching(uint64_t size, int connections) {
  return PeakMebibytes(size, [&](const SparseFile& file, const std::wstring& path,
                                 const std::function<void()>& meanwhile) {
    Fetch(file.HttpUrl(), path, connections, meanwhile);
  });
}

void MeasureMemory() {
  constexpr uint64_t kLarge = 1024 * kMebibyte;
  const double small = PeakMebibytesWhileFetching(16 * kMebibyte, 1);
  const double large = PeakMebibytesWhileFetching(kLarge, 1);
  Report({"Peak memory for 1 GiB, connections: 1", large, "for 16 MiB, plus 2", small + 2,
          AtMost(1), "MiB"});

  // Closing a request, Wine first reads the rest of its response, for as long as data keeps coming.
  // A response that a connection lets go of where its segment ends runs on to the end of the file,
  // so each one holds the thread that closes it while the server sends what is left: the larger
  // the file, the more of those threads at once, at about 1 MiB each. The bare loop asks for the
  // same ranges and lets go of them in the same way, so the ratio is what the engine adds.
  const int threads = rig::CountThreads();
  const auto measure = [&](const auto& fetch) {
    return [&, fetch] {
      // Nothing left closing by the last fetch counts for this one.
      constexpr std::chrono::seconds kLongestClose{30};
      rig::WaitUntil([&] { return rig::CountThreads() <= threads; }, kLongestClose);
      return PeakMebibytes(kLarge, fetch);
    };
  };
  const std::vector<double> peaks = MediansOfOwnFigures(
      5, {measure([](const SparseFile& file, const std::wstring& path, const auto& meanwhile) {
            BareRangedLoop(file.HttpUrl(), path, kLarge).Run(3, meanwhile);
          }),
          measure([](const SparseFile& file, const std::wstring& path, const auto& meanwhile) {
            Fetch(file.HttpUrl(), path, 3, meanwhile);
          })});
  Report({"Peak memory for 1 GiB, connections: 3", peaks[1], "bare WinINet loop, same ranges",
          peaks[0], AtMost(1.1), "MiB"});
}

uint64_t CountEqualBytes(const std::wstring& path, const std::wstring& other_path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  std::ifstream other(std::filesystem::path(other_path), std::ios::binary);
  std::string block(kMebibyte, '\0');
  std::string other_block = block;
  uint64_t equal = 0;
  while (file && other) {
    file.read(block.data(), kMebibyte);
    other.read(other_block.data(), kMebibyte);
    if (file.gcount() != other.gcount() || block != other_block) return 0;
    equal += file.gcount();
  }
  return equal;
}

void MeasureHugeFile() {
  constexpr uint64_t kMebibytes = 4200;
  const SparseFile file(kMebibytes * kMebibyte);
  const rig::TempFolder folder;
  Fetch(file.HttpUrl(), folder.Path(L"saved"), 3);
  const double equal = CountEqualBytes(file.Path(), folder.Path(L"saved"));
  Report(
      {"A file of over 4 GiB, intact", equal / kMebibyte, "served", kMebibytes, AtLeast(1), "MiB"});
}

const Group speed_group("download speed", MeasureAgainstBareLoop);
const Group connections_group("download connections", MeasureWithLimitedRate);
const Group memory_group("download memory", MeasureMemory);
const Group huge_group("download size", MeasureHugeFile);

}  // namespace
}  // namespace ostrel::bench
