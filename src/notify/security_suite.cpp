#include "notify/security_suite.h"

#include "util/path.h"
#include "util/registry.h"
#include "util/settings.h"
#include "util/text.h"
#include "util/version.h"
#include "win/lazy.h"

namespace ostrel::notify {
namespace {

constexpr size_t kMachineIdCapacity = 32;
constexpr wchar_t kSuiteProgram[] = L"Gardimo.exe";
constexpr wchar_t kOldestToolVersion[] = L"3.1.0.1015";

constinit win::Lazy<std::wstring> machine_id;
constinit win::Lazy<std::wstring> tool_path;
constinit win::Lazy<std::wstring> tool_version;

std::wstring ReadToolPath() {
  wchar_t folder[MAX_PATH] = {};
  const DWORD size =
      ExpandEnvironmentStringsW(util::GetAppPathsFolder(kSuiteProgram).c_str(), folder, MAX_PATH);
  if (size > MAX_PATH || !folder[0]) return {};
  return util::JoinPath(folder, util::GetSettings().suite_tool_path);
}

}  // namespace

const std::wstring& GetSuiteMachineId() {
  return machine_id.Get([] {
    return util::CutText(
        util::ReadRegistryText(HKEY_LOCAL_MACHINE, util::GetSettings().suite_updater_key, L"mid"),
        kMachineIdCapacity);
  });
}

const std::wstring& GetSuiteToolPath() { return tool_path.Get(ReadToolPath); }

const wchar_t* GetSuiteToolVersion() {
  const std::wstring& version =
      tool_version.Get([] { return util::GetFileVersionString(GetSuiteToolPath()); });
  return version >= kOldestToolVersion ? version.c_str() : nullptr;
}

}  // namespace ostrel::notify
