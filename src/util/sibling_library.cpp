#include "util/sibling_library.h"

#include <algorithm>

#include "util/path.h"
#include "util/trust_level.h"
#include "win/module.h"

namespace ostrel::util {
namespace {

/// Fills the table and may lower the count. The answer is 0 on success.
using InitLibsFunction = int WINAPI(uint32_t* count, void** table);

constinit SiblingLibraryLoader file_trust_loader;
constinit SiblingLibraryLoader spare_loader;
constinit SiblingLibraryLoader second_library_loader;

}  // namespace

win::UniqueModule LoadLibraryGuarded(const std::wstring& name) {
  const HMODULE present = GetModuleHandleW(name.c_str());
  const std::wstring path = present ? GetModulePath(present) : std::wstring();
  if (!path.empty()) return win::UniqueModule(LoadLibraryW(path.c_str()));
  return win::UniqueModule(IsTrustLevelAcceptable(name) ? LoadLibraryW(name.c_str()) : nullptr);
}

bool SiblingLibraryLoader::Load(const std::wstring& path) {
  if (!tried_) {
    const win::Locked locked(lock_);
    if (!tried_) loaded_ = LoadAndInit(path);
    tried_ = true;
  }
  return loaded_;
}

bool SiblingLibraryLoader::LoadAndInit(const std::wstring& path) {
  win::UniqueModule module = LoadLibraryGuarded(path);
  if (!module) return false;
  const auto init_libs = win::FindExport<InitLibsFunction>(module.Get(), "InitLibs");
  create_object_ = win::FindExport<CreateObjectFunction>(module.Get(), "CreateObject");
  function_count_ = kTableSize;
  const bool usable =
      init_libs ? init_libs(&function_count_, functions_.data()) == 0 : create_object_ != nullptr;
  if (usable) module_ = std::move(module);
  return usable;
}

void* SiblingLibraryLoader::GetFunction(uint32_t index) const {
  return loaded_ && index < std::min(function_count_, kTableSize) ? functions_[index] : nullptr;
}

HRESULT SiblingLibraryLoader::CreateObject(const CLSID& class_id, IUnknown** object) const {
  return loaded_ && create_object_ ? create_object_(class_id, object) : E_NOTIMPL;
}

SiblingLibraryLoader& GetFileTrustLoader() { return file_trust_loader; }

SiblingLibraryLoader& GetSecondLibraryLoader() { return second_library_loader; }

SiblingLibraryLoader& GetSpareLibraryLoader() { return spare_loader; }

}  // namespace ostrel::util
