#include "win/process_block.h"

#include <string>
#include <tuple>

namespace ostrel::win {

ProcessBlock::ProcessBlock(std::wstring_view name, size_t size) {
  const std::wstring full_name =
      L"Local\\" + std::wstring(name) + L"." + std::to_wstring(GetCurrentProcessId());
  section_.Reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                    static_cast<DWORD>(size), full_name.c_str()));
  if (!section_) return;
  keeps_ = GetLastError() != ERROR_ALREADY_EXISTS;
  // Fails for a section of that name that is smaller, which this library did not make.
  view_ = MapViewOfFile(section_.Get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, size);
}

ProcessBlock::~ProcessBlock() {
  if (!keeps_) {
    if (view_) UnmapViewOfFile(view_);
    return;
  }
  // What the next load of the library finds.
  std::ignore = section_.Release();
}

}  // namespace ostrel::win
