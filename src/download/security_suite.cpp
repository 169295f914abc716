#include "download/security_suite.h"

#include "util/path.h"
#include "util/registry.h"
#include "util/settings.h"
#include "util/text.h"
#include "util/version.h"

namespace ostrel::download {
namespace {

constexpr size_t kMachineIdCapacity = 32;
constexpr wchar_t kSuiteProgram[] = L"Gardimo.exe";
constexpr wchar_t kOldestToolVersion[] = L"3.1.0.1015";

std::wstring ReadToolPath() {
  wchar_t folder[MAX_PATH] = {};
  const DWORD size =
      ExpandEnvironmentStringsW(util::GetAppPathsFolder(kSuiteProgram).c_str(), folder, MAX_PATH);
  if (size > MAX_PATH || !folder[0]) return {};
  return util::JoinPath(folder, util::GetSettings().suite_tool_path);
}

}  // namespace

const std::wstring& GetSuiteMachineId() {
  static const std::wstring id = util::CutText(
      util::ReadRegistryText(HKEY_LOCAL_MACHINE, util::GetSettings().suite_updater_key, L"mid"),
      kMachineIdCapacity);
  return id;
}

const std::wstring& GetSuiteToolPath() {
  static const std::wstring path = ReadToolPath();
  return path;
}

const wchar_t* GetSuiteToolVersion() {
  static const std::wstring version = util::GetFileVersionString(GetSuiteToolPath());
  return version >= kOldestToolVersion ? version.c_str() : nullptr;
}

}  // namespace ostrel::download
