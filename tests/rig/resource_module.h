#pragma once

#include "win/windows.h"

#include <string>
#include <vector>

#include "rig/files.h"
#include "util/image_loading.h"
#include "win/unique.h"

namespace ostrel::rig {

/// Makes a real module of the given resources, and has the library load from it until the scope
/// ends. Throws when it cannot.
class ResourceModule {
 public:
  struct Resource {
    /// In upper case.
    const wchar_t* name;
    std::string bytes;
    const wchar_t* type = MAKEINTRESOURCEW(util::kImageResourceType);
  };

  explicit ResourceModule(std::vector<Resource> resources);
  ~ResourceModule();

 private:
  TempFolder folder_;
  win::UniqueModule module_;
  HMODULE previous_;
};

}  // namespace ostrel::rig
