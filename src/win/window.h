#pragma once

#include "win/windows.h"

#include "win/message_nesting.h"

namespace ostrel::win {

/// What a `Window` registers as its class.
struct WindowTraits {
  /// Null gives the class a generated name.
  const wchar_t* class_name = nullptr;
  /// An existing class, such as "EDIT", whose looks and default processing are taken over.
  const wchar_t* superclass_name = nullptr;
  UINT class_style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  /// The window style that `Create` uses when it is given 0.
  DWORD default_style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
};

/// A native window whose messages go to the message map of a derived class. It lives on the
/// thread that created it.
class Window {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// The message map. True when the message was handled and `result` answers it.
  virtual bool ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                    LRESULT& result, DWORD map_id) = 0;

  /// Destroys a window that is still there, without further calls of the virtual operations.
  virtual ~Window();

  virtual WNDPROC GetWindowProc() { return WindowProc; }

  /// Called when the window is gone and none of its messages is being handled any more, so the
  /// object may delete itself here.
  virtual void OnFinalMessage(HWND /*window*/) {}

  /// Null on failure.
  HWND Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style = 0,
              DWORD extended_style = 0);

  /// Null before creation and after WM_NCDESTROY.
  HWND Handle() const { return window_; }

 protected:
  explicit Window(const WindowTraits& traits = {}) : traits_(traits) {}

  /// What the window does with a message that the map does not handle.
  LRESULT DefaultProcess(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  WindowTraits traits_;
  HWND window_ = nullptr;
  WNDPROC default_procedure_ = DefWindowProcW;
  MessageNesting nesting_;
};

}  // namespace ostrel::win
