#include "util/sibling_services.h"

#include <oaidl.h>
#include <wrl/client.h>

#include "util/process.h"
#include "util/text.h"
#include "win/module.h"

namespace ostrel::util {
namespace {

constexpr CLSID kQueryClass = {
    0xAEF59C5A, 0x6695, 0x4F74, {0x96, 0xA8, 0x3F, 0x02, 0xA2, 0x33, 0xF0, 0x28}};
constexpr size_t kQuerySlot = 7;
constexpr int kNumericQuery = 1;
constexpr uint64_t kOptionBit = 1 << 4;

constexpr wchar_t kApplicationManager[] = L"lmappmgr.dll";
using IsValidPeFunction = int WINAPI(const void* argument);

constexpr size_t kLongestMessageCenterCommand = 520;

}  // namespace

HRESULT QuerySecondLibraryValue(const SiblingLibraryLoader& loader, uint64_t argument,
                                uint64_t* value) {
  if (!value) return E_INVALIDARG;
  Microsoft::WRL::ComPtr<IUnknown> object;
  const HRESULT created = loader.CreateObject(kQueryClass, object.GetAddressOf());
  if (!object) return FAILED(created) ? created : E_FAIL;
  VARIANT number{};
  number.vt = VT_UI8;
  number.ullVal = argument;
  const HRESULT result = CallMethod<HRESULT>(object.Get(), kQuerySlot, kNumericQuery, &number);
  if (SUCCEEDED(result)) *value = number.ullVal;
  return result;
}

int CheckSecondLibrary(SiblingLibraryLoader& loader, const wchar_t* path) {
  if (!loader.IsLoadTried() && (!path || !loader.Load(path))) return E_FAIL;
  uint64_t options = 0;
  if (FAILED(QuerySecondLibraryValue(loader, kOptionBit, &options))) return E_FAIL;
  return options & kOptionBit ? 0 : 1;
}

int IsValidPEInProcess(const void* argument) {
  win::UniqueModule manager;
  if (!GetModuleHandleExW(0, kApplicationManager, manager.Put())) return 0;
  const auto is_valid = win::FindExport<IsValidPeFunction>(manager.Get(), "IsValidPEInProc");
  return is_valid ? is_valid(argument) : 0;
}

bool LaunchMessageCenter(const std::wstring& folder, int code) {
  // A quote would end the program's name early, and so start another program.
  if (folder.find(L'"') != std::wstring::npos) return false;
  const std::wstring command =
      FormatWide(L"\"%s\\Utils\\VexaMsgCenter.exe\"  /NOTIFY=%d", folder.c_str(), code);
  return command.size() <= kLongestMessageCenterCommand &&
         StartProcess(command, {}, /*inherit_handles=*/false);
}

}  // namespace ostrel::util
