#include "win/window.h"

#include <string>

#include "win/boundary.h"
#include "win/module.h"
#include "win/window_class.h"

namespace ostrel::win {
namespace {

std::wstring ClassNameOf(const WindowTraits& traits) {
  if (traits.class_name) return traits.class_name;
  return L"Ostrel:" + std::to_wstring(traits.class_style) +
         (traits.superclass_name ? traits.superclass_name : L"");
}

}  // namespace

Window::~Window() {
  if (!window_) return;
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(default_procedure_));
  DestroyWindow(window_);
}

HWND Window::Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style,
                    DWORD extended_style) {
  WNDCLASSEXW description{};
  if (traits_.superclass_name) {
    if (!FindWindowClass(traits_.superclass_name, description)) return nullptr;
    default_procedure_ = description.lpfnWndProc;
  } else {
    description.style = traits_.class_style;
    description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  }
  const std::wstring class_name = ClassNameOf(traits_);
  description.lpszClassName = class_name.c_str();
  description.lpfnWndProc = GetWindowProc();
  if (!RegisterModuleClass(description)) return nullptr;
  return CreateWindowExW(extended_style, class_name.c_str(), name,
                         style ? style : traits_.default_style, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                         ThisModule(), this);
}

LRESULT Window::DefaultProcess(UINT message, WPARAM wparam, LPARAM lparam) {
  return window_ ? CallWindowProcW(default_procedure_, window_, message, wparam, lparam) : 0;
}

LRESULT CALLBACK Window::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    void* object = reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    if (object) static_cast<Window*>(object)->window_ = window;
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return self ? self->Dispatch(window, message, wparam, lparam)
              : DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Window::Dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const MessageNesting::Level level(nesting_);
  const LRESULT answer = AtBoundary([&] {
    LRESULT result = 0;
    if (ProcessWindowMessage(window, message, wparam, lparam, result, 0)) return result;
    return level.IsObjectAlive() ? DefaultProcess(message, wparam, lparam) : 0;
  });
  if (!level.IsObjectAlive()) return answer;
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    window_ = nullptr;
  }
  if (level.IsOutermost() && !window_) AtBoundary([&] { OnFinalMessage(window); });
  return answer;
}

}  // namespace ostrel::win
