#include "rig/resource_module.h"

#include <stdexcept>

#include "win/module.h"

namespace ostrel::rig {

ResourceModule::ResourceModule(std::vector<Resource> resources)
    : previous_(win::GetResourceModule()) {
  // Any small library will do as the container.
  wchar_t system_folder[MAX_PATH];
  GetSystemDirectoryW(system_folder, MAX_PATH);
  const std::wstring path = folder_.Path(L"resources.dll");
  WriteBytes(path, ReadBytes(std::wstring(system_folder) + L"\\msimg32.dll"));

  const HANDLE update = BeginUpdateResourceW(path.c_str(), TRUE);
  if (!update) throw std::runtime_error("cannot change the module's resources");
  for (Resource& resource : resources) {
    UpdateResourceW(update, resource.type, resource.name, LANG_NEUTRAL, resource.bytes.data(),
                    resource.bytes.size());
  }
  if (EndUpdateResourceW(update, FALSE)) {
    module_.Reset(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  }
  if (!module_) throw std::runtime_error("cannot make the resource module");
  win::SetResourceModule(module_.Get());
}

ResourceModule::~ResourceModule() { win::SetResourceModule(previous_); }

}  // namespace ostrel::rig
