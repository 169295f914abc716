#include "win/window_class.h"

#include <vector>

#include "win/lock.h"
#include "win/module.h"

namespace ostrel::win {
namespace {

Lock classes_lock;
std::vector<ATOM> classes;

}  // namespace

bool RegisterModuleClass(WNDCLASSEXW description) {
  description.cbSize = sizeof(description);
  description.hInstance = ThisModule();
  description.style &= ~CS_GLOBALCLASS;
  const ATOM atom = RegisterClassExW(&description);
  if (!atom) return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  const Locked locked(classes_lock);
  classes.push_back(atom);
  return true;
}

bool FindWindowClass(const wchar_t* name, WNDCLASSEXW& description) {
  description.cbSize = sizeof(description);
  return GetClassInfoExW(nullptr, name, &description) ||
         GetClassInfoExW(ThisModule(), name, &description);
}

void UnregisterWindowClasses() {
  const Locked locked(classes_lock);
  std::erase_if(classes,
                [](ATOM atom) { return UnregisterClassW(MAKEINTATOM(atom), ThisModule()); });
}

}  // namespace ostrel::win
