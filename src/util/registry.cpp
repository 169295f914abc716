#include "util/registry.h"

namespace ostrel::util {

std::wstring ReadRegistryText(HKEY root, const std::wstring& key, const wchar_t* value) {
  wchar_t text[MAX_PATH] = {};
  DWORD size = sizeof(text);
  const LSTATUS status =
      RegGetValueW(root, key.c_str(), value, RRF_RT_REG_SZ, nullptr, text, &size);
  return status == ERROR_SUCCESS ? text : std::wstring();
}

std::wstring GetAppPathsFolder(const std::wstring& program) {
  return ReadRegistryText(HKEY_LOCAL_MACHINE,
                          L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + program,
                          L"Path");
}

}  // namespace ostrel::util
