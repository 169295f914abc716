#pragma once

#include "win/windows.h"

#include <unknwn.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "win/lock.h"
#include "win/unique.h"

namespace ostrel::util {

/// Adds a reference to a library that is in the process already. Any other is loaded only when
/// `IsTrustLevelAcceptable` says so. No module otherwise.
win::UniqueModule LoadLibraryGuarded(const std::wstring& name);

/// One of the libraries that the browser's maker ships beside its programs. Such a library offers
/// a table of functions through its export "InitLibs", objects through "CreateObject", or both.
/// It is freed with the loader. Safe from any thread.
class SiblingLibraryLoader {
 public:
  /// A pointer or a number; the library says which.
  using Argument = intptr_t;

  static constexpr uint32_t kTableSize = 256;
  /// What the libraries themselves answer when a service is not to be had.
  static constexpr int kUnavailable = -6;
  static constexpr int kEntry4Fallback = 4;

  constexpr SiblingLibraryLoader() = default;
  virtual ~SiblingLibraryLoader() = default;

  /// Tries once. Every later call gives the first outcome, whatever its path.
  bool Load(const std::wstring& path);
  bool IsLoadTried() const { return tried_; }

  /// Null unless the library is loaded and has filled that entry of its table.
  void* GetFunction(uint32_t index) const;

  /// E_NOTIMPL when the library is not loaded or makes no objects.
  HRESULT CreateObject(const CLSID& class_id, IUnknown** object) const;

  // Each calls the table entry of its number, or gives a fallback when there is none.
  int CallEntry1(Argument a, Argument b, Argument c, Argument d) const {
    return Call(1, kUnavailable, a, b, c, d);
  }
  int CallEntry2(Argument a, Argument b, Argument c, Argument d) const {
    return Call(2, kUnavailable, a, b, c, d);
  }
  int CallEntry2(Argument a, Argument b, Argument c, Argument d, Argument e, Argument f, Argument g,
                 Argument h, Argument i, Argument j) const {
    return Call(2, 0, a, b, c, d, e, f, g, h, i, j);
  }
  int CallEntry3(Argument a, Argument b, Argument c, Argument d, Argument e) const {
    return Call(3, kUnavailable, a, b, c, d, e);
  }
  int CallEntry3(Argument a, Argument b, Argument c, Argument d, Argument e, Argument f) const {
    return Call(3, 0, a, b, c, d, e, f);
  }
  int CallEntry4(Argument a, Argument b, Argument c, Argument d) const {
    return Call(4, kEntry4Fallback, a, b, c, d);
  }
  HRESULT CallEntry9(Argument a, Argument b, Argument c, Argument d) const {
    return Call(9, E_FAIL, a, b, c, d);
  }

 private:
  using CreateObjectFunction = HRESULT WINAPI(const CLSID& class_id, IUnknown** object);

  bool LoadAndInit(const std::wstring& path);

  template <typename Result, typename... Arguments>
  Result Call(uint32_t index, Result fallback, Arguments... arguments) const {
    const auto function = reinterpret_cast<Result(WINAPI*)(Arguments...)>(GetFunction(index));
    return function ? function(arguments...) : fallback;
  }

  win::UniqueModule module_;
  CreateObjectFunction* create_object_ = nullptr;
  uint32_t function_count_ = 0;
  std::array<void*, kTableSize> functions_{};
  win::Lock lock_;
  std::atomic<bool> tried_ = false;
  /// Set last: the fields above are read only once it is.
  std::atomic<bool> loaded_ = false;
};

SiblingLibraryLoader& GetFileTrustLoader();
SiblingLibraryLoader& GetSecondLibraryLoader();
/// Kept ready for a third library.
SiblingLibraryLoader& GetSpareLibraryLoader();

/// Calls a method of a sibling library's object by its place, counted from 0, in the virtual
/// table: these objects have no published interface.
template <typename Result, typename... Arguments>
Result CallMethod(IUnknown* object, size_t slot, Arguments... arguments) {
  void* const* table = *reinterpret_cast<void* const* const*>(object);
  return reinterpret_cast<Result(STDMETHODCALLTYPE*)(IUnknown*, Arguments...)>(table[slot])(
      object, arguments...);
}

}  // namespace ostrel::util
