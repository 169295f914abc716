#include "win/windows.h"

#include <gtest/gtest.h>

#include "rig/browser.h"
#include "util/version.h"

namespace ostrel {
namespace {

class Image : public testing::Test {
 protected:
  template <typename T>
  const T* At(DWORD address) const {
    return reinterpret_cast<const T*>(reinterpret_cast<const char*>(browser_.Module()) + address);
  }
  const IMAGE_OPTIONAL_HEADER& Header() const {
    return At<IMAGE_NT_HEADERS>(At<IMAGE_DOS_HEADER>(0)->e_lfanew)->OptionalHeader;
  }
  template <typename T>
  const T* Directory(int entry) const {
    return At<T>(Header().DataDirectory[entry].VirtualAddress);
  }

  rig::Browser browser_;
};

TEST_F(Image, ExportsFourteenPlainNamesAtTheirOrdinals) {
  const char* const names[] = {"GetMailIconsPath",
                               "LoadVexaNotifyExe",
                               "GetVexaNotifyExeWnd",
                               "GetVexaNotifyDataPath",
                               "LoadVexaNotifyExeEx",
                               "GetVexaNotifyExeWndEx",
                               "OnSidebarClick",
                               "GetVexaUID",
                               "GetAccountCount",
                               "GetVexaNotifyExeWndExternal",
                               "LoadVexaNotifyExeEx2",
                               "GetVexaNotifyExeWndByVer",
                               "LoadVexaNotifyExeExternal",
                               "AppInit"};
  EXPECT_EQ(Directory<IMAGE_EXPORT_DIRECTORY>(IMAGE_DIRECTORY_ENTRY_EXPORT)->NumberOfFunctions,
            14U);
  int ordinal = 0;
  for (const char* name : names) {
    const FARPROC function = GetProcAddress(browser_.Module(), name);
    EXPECT_TRUE(function) << name;
    EXPECT_EQ(function, GetProcAddress(browser_.Module(), MAKEINTRESOURCEA(++ordinal))) << name;
  }
}

TEST_F(Image, IsHardenedVersionedAndNeedsOnlyTheSystem) {
  constexpr WORD kHardening = IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE |
                              IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA |
                              IMAGE_DLLCHARACTERISTICS_NX_COMPAT;
  EXPECT_EQ(Header().DllCharacteristics & kHardening, kHardening);
  EXPECT_NE(Header().DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].Size, 0U);
  EXPECT_NE(util::GetFileVersionString(browser_.LibraryPath()), L"");

  // Wine's system folder holds a zlib1.dll, so "it loaded" would prove too little.
  const std::set<std::string> system{
      "advapi32.dll", "comctl32.dll", "comdlg32.dll", "crypt32.dll", "gdi32.dll",
      "gdiplus.dll",  "imm32.dll",    "kernel32.dll", "msimg32.dll", "msvcrt.dll",
      "ole32.dll",    "oleaut32.dll", "psapi.dll",    "shell32.dll", "shlwapi.dll",
      "urlmon.dll",   "user32.dll",   "version.dll",  "wininet.dll", "wintrust.dll"};
  for (auto* import = Directory<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT);
       import->Name; ++import) {
    std::string name = At<char>(import->Name);
    CharLowerA(name.data());
    EXPECT_TRUE(system.contains(name)) << name;
  }
}

}  // namespace
}  // namespace ostrel
