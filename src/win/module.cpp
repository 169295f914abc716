#include "win/module.h"

#include <atomic>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace ostrel::win {
namespace {

std::atomic<HMODULE> resource_module;
std::atomic<bool> process_exiting;

}  // namespace

HMODULE ThisModule() { return reinterpret_cast<HMODULE>(&__ImageBase); }

HMODULE GetResourceModule() {
  const HMODULE module = resource_module;
  return module ? module : ThisModule();
}

void SetResourceModule(HMODULE module) { resource_module = module; }

bool IsProcessExiting() { return process_exiting; }

void MarkProcessExiting() { process_exiting = true; }

}  // namespace ostrel::win
