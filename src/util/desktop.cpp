#include "util/desktop.h"

namespace ostrel::util {
namespace {

void Activate(HWND window) {
  BringWindowToTop(window);
  SetForegroundWindow(window);
  SetActiveWindow(window);
}

}  // namespace

void PumpOneMessage(HWND filter, bool translate) {
  MSG message;
  if (!PeekMessageW(&message, filter, 0, 0, PM_REMOVE)) return;
  if (translate) TranslateMessage(&message);
  DispatchMessageW(&message);
}

void ForceForegroundWindow(HWND window) {
  const HWND foreground = GetForegroundWindow();
  if (!foreground || foreground == window) {
    Activate(window);
    return;
  }
  const DWORD own_thread = GetWindowThreadProcessId(window, nullptr);
  const DWORD foreground_thread = GetWindowThreadProcessId(foreground, nullptr);
  if (own_thread == foreground_thread) return;
  // Only a thread that shares the foreground thread's input may take the foreground.
  AttachThreadInput(own_thread, foreground_thread, TRUE);
  Activate(window);
  AttachThreadInput(own_thread, foreground_thread, FALSE);
  // Parting the two inputs can leave the desktop without a foreground window.
  if (!GetForegroundWindow()) SetForegroundWindow(window);
}

}  // namespace ostrel::util
