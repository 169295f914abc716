#include "notify/statistics.h"

#include <atomic>

#include "download/privacy_gate.h"
#include "util/path.h"
#include "util/registry.h"
#include "util/signature.h"
#include "util/text.h"
#include "util/version.h"

namespace ostrel::notify {
namespace {

constexpr wchar_t kBrowserProgram[] = L"Lumora 3.exe";
constexpr wchar_t kLibraryName[] = L"statistic.dll";

std::atomic<HMODULE> library;
std::atomic<HMODULE> context_module;

/// A function of the library, looked up when it is first needed.
template <typename Result, typename... Arguments>
class Export {
 public:
  constexpr explicit Export(const char* name) : name_(name) {}

  bool Exists() {
    if (const HMODULE module = address_ ? nullptr : LoadStatisticsLibrary()) {
      address_ = reinterpret_cast<void*>(GetProcAddress(module, name_));
    }
    return address_ != nullptr;
  }

  Result operator()(Arguments... arguments) {
    if (!Exists()) return Result();
    return reinterpret_cast<Result (*)(Arguments...)>(address_.load())(arguments...);
  }

 private:
  const char* name_;
  std::atomic<void*> address_ = nullptr;
};

using ValueExport = Export<void, const wchar_t*, const wchar_t*, intptr_t, intptr_t>;

constinit Export<void*> initialize("Initialize");
constinit Export<void> update_all("UpdateAll");
constinit ValueExport set_value("SetValue");
constinit ValueExport add_value("AddValue");
constinit Export<BOOL, const wchar_t*, uint32_t, ReportMode, ReportReason*, int> can_report_url(
    "CanReportURLEx");
constinit Export<int, uint32_t, void*> get_type_info("GetTypeInfo");
constinit Export<int, intptr_t, intptr_t> set_privacy_state("SetPrivacyState");

void PassValue(ValueExport& function, const wchar_t* key, intptr_t a, intptr_t b) {
  if (util::TextOrEmpty(key).empty()) return;
  wchar_t version[MAX_PATH] = {};
  GetStatContextVersion(version, MAX_PATH);
  function(version, key, a, b);
}

}  // namespace

HMODULE LoadStatisticsLibrary() {
  if (library) return library;
  const std::wstring folder = util::GetAppPathsFolder(kBrowserProgram);
  if (folder.empty()) return nullptr;
  const std::wstring path = util::JoinPath(folder, kLibraryName);
  // Either way we hold a reference, or the addresses that we keep could outlive the library.
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(0, path.c_str(), &module)) {
    module = util::LoadTrustedLibrary(path, folder).Release();
  }
  if (module) library = module;
  return module;
}

void* StatInitialize(HMODULE module, intptr_t /*value*/) {
  context_module = module;
  return initialize();
}

void StatUpdateAll() { update_all(); }

void StatSetValue(const wchar_t* key, intptr_t a, intptr_t b) { PassValue(set_value, key, a, b); }

void StatAddValue(const wchar_t* key, intptr_t a, intptr_t b) { PassValue(add_value, key, a, b); }

bool StatCanReportUrl(const wchar_t* url, uint32_t type, ReportMode mode, ReportReason* reason,
                      int flag) {
  if (util::TextOrEmpty(url).empty() || !LoadStatisticsLibrary()) {
    return download::CheckReportUrl(url, type, mode, reason);
  }
  const bool library_decides = can_report_url.Exists();
  if (reason) {
    *reason = library_decides ? ReportReason::kUndecided : ReportReason::kLibraryLacksFunction;
  }
  return library_decides ? can_report_url(url, type, mode, reason, flag)
                         : download::CanReportByMode(mode);
}

int StatGetTypeInfo(uint32_t type, void* buffer) {
  return buffer ? get_type_info(type, buffer) : 0;
}

int StatSetPrivacyState(intptr_t a, intptr_t b) { return set_privacy_state(a, b); }

bool GetStatContextVersion(wchar_t* buffer, size_t capacity) {
  const HMODULE module = context_module;
  return module && GetFixedFileVersionText(util::GetModulePath(module).c_str(), buffer, capacity);
}

bool GetFixedFileVersionText(const wchar_t* path, wchar_t* buffer, size_t capacity) {
  return util::GetFileVersionText(path, buffer, capacity);
}

}  // namespace ostrel::notify
