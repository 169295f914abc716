#pragma once

#include "win/windows.h"

#include <shlwapi.h>

#include <string>
#include <utility>

namespace ostrel::rig {

/// A registry value until the scope ends.
class ScopedValue {
 public:
  ScopedValue(HKEY root, std::wstring key, const wchar_t* name, DWORD type, const void* data,
              DWORD size)
      : root_(root), key_(std::move(key)), name_(name) {
    SHSetValueW(root_, key_.c_str(), name_, type, data, size);
  }
  ScopedValue(std::wstring key, const wchar_t* name, const std::wstring& text)
      : ScopedValue(HKEY_LOCAL_MACHINE, std::move(key), name, REG_SZ, text.c_str(),
                    (text.size() + 1) * sizeof(wchar_t)) {}
  ~ScopedValue() { SHDeleteValueW(root_, key_.c_str(), name_); }

 private:
  HKEY root_;
  std::wstring key_;
  const wchar_t* name_;
};

}  // namespace ostrel::rig
