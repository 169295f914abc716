#include "util/guid.h"

#include "win/windows.h"

#include <objbase.h>

#include "util/text.h"

namespace ostrel::util {

std::wstring MakeGuidText() {
  // A thread in the other kind of apartment refuses, and its count must then not be lowered.
  const bool initialised = SUCCEEDED(CoInitialize(nullptr));
  GUID guid{};
  const bool made = SUCCEEDED(CoCreateGuid(&guid));
  if (initialised) CoUninitialize();
  if (!made) return {};
  const BYTE* tail = guid.Data4;
  return FormatWide(L"%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2,
                    guid.Data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6],
                    tail[7]);
}

}  // namespace ostrel::util
