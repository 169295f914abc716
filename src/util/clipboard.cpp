#include "util/clipboard.h"

#include <tuple>

#include "util/text.h"
#include "win/unique.h"

namespace ostrel::util {
namespace {

/// Movable, as the clipboard requires.
win::UniqueGlobal CopyToGlobal(std::wstring_view text) {
  const size_t capacity = text.size() + 1;
  win::UniqueGlobal memory(GlobalAlloc(GHND, capacity * sizeof(wchar_t)));
  auto* buffer = static_cast<wchar_t*>(memory ? GlobalLock(memory.Get()) : nullptr);
  if (!buffer) return {};
  CopyText(text, buffer, capacity);
  GlobalUnlock(memory.Get());
  return memory;
}

}  // namespace

bool SetClipboardText(const wchar_t* text, HWND owner) {
  if (TextOrEmpty(text).empty()) return true;
  win::UniqueGlobal memory = CopyToGlobal(text);
  if (!memory || !OpenClipboard(owner)) return false;
  const bool taken = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory.Get());
  if (taken) std::ignore = memory.Release();
  CloseClipboard();
  return taken;
}

}  // namespace ostrel::util
