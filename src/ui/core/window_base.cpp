#include "ui/core/window_base.h"

#include "ui/core/tool_tip_helper.h"
#include "win/boundary.h"
#include "win/module.h"
#include "win/rect.h"
#include "win/window_class.h"

namespace ostrel::ui {
namespace {

constexpr wchar_t kSuperclassProperty[] = L"WndX";
constexpr wchar_t kSubclassProperty[] = L"DSSubclassedBy";

WNDPROC ExchangeProcedure(HWND window, WNDPROC procedure) {
  return reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

}  // namespace

DSWindowBase::~DSWindowBase() {
  const HWND window = window_;
  if (!window) return;
  Unbind();
  if (binding_ != Binding::kSubclass) DestroyWindow(window);
}

bool DSWindowBase::ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) {
  return false;
}

LRESULT DSWindowBase::ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return window_ ? CallWindowProcW(super_procedure_, window_, message, wparam, lparam) : 0;
}

HWND DSWindowBase::Create(HWND parent, const wchar_t* title, DWORD style, DWORD extended_style,
                          int x, int y, int cx, int cy, HMENU menu) {
  if (window_ || !(SuperclassName() ? RegisterSuperclass() : RegisterWindowClass())) return nullptr;
  // The handle is stored on WM_NCCREATE: when this call returns, the object may be gone.
  return CreateWindowExW(extended_style, WindowClassName(), title, style, x, y, cx, cy, parent,
                         menu, win::ThisModule(), this);
}

HWND DSWindowBase::CreateInRect(HWND parent, const wchar_t* title, DWORD style,
                                DWORD extended_style, const RECT& rect, HMENU menu) {
  return Create(parent, title, style, extended_style, rect.left, rect.top, win::Width(rect),
                win::Height(rect), menu);
}

bool DSWindowBase::RegisterWindowClass() {
  WNDCLASSEXW description{};
  description.style = GetClassStyle();
  description.lpfnWndProc = WindowProc;
  description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  description.lpszClassName = WindowClassName();
  return win::RegisterModuleClass(description);
}

bool DSWindowBase::RegisterSuperclass() {
  WNDCLASSEXW description{};
  if (!SuperclassName() || !win::FindWindowClass(SuperclassName(), description)) return false;
  super_procedure_ = description.lpfnWndProc;
  description.lpfnWndProc = SubclassWindowProc;
  description.lpszClassName = WindowClassName();
  return win::RegisterModuleClass(description);
}

HWND DSWindowBase::Subclass(HWND window) {
  if (window_ || ObjectOf(Binding::kSubclass, window)) return nullptr;
  const WNDPROC previous = ExchangeProcedure(window, ForeignWindowProc);
  if (!previous) return nullptr;
  super_procedure_ = previous;
  Bind(Binding::kSubclass, window);
  return window;
}

void DSWindowBase::Unsubclass() {
  if (window_ && binding_ == Binding::kSubclass) Unbind();
}

LRESULT CALLBACK DSWindowBase::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return Route(Binding::kOwnClass, window, message, wparam, lparam);
}

LRESULT CALLBACK DSWindowBase::SubclassWindowProc(HWND window, UINT message, WPARAM wparam,
                                                  LPARAM lparam) {
  return Route(Binding::kSuperclass, window, message, wparam, lparam);
}

LRESULT CALLBACK DSWindowBase::ForeignWindowProc(HWND window, UINT message, WPARAM wparam,
                                                 LPARAM lparam) {
  return Route(Binding::kSubclass, window, message, wparam, lparam);
}

LRESULT DSWindowBase::Route(Binding binding, HWND window, UINT message, WPARAM wparam,
                            LPARAM lparam) {
  if (message == WM_NCCREATE && binding != Binding::kSubclass) {
    void* created = reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams;
    if (created) static_cast<DSWindowBase*>(created)->Bind(binding, window);
  }
  DSWindowBase* object = ObjectOf(binding, window);
  return object ? object->Dispatch(window, message, wparam, lparam)
                : DefWindowProcW(window, message, wparam, lparam);
}

const wchar_t* DSWindowBase::PropertyOf(Binding binding) {
  return binding == Binding::kSuperclass ? kSuperclassProperty : kSubclassProperty;
}

DSWindowBase* DSWindowBase::ObjectOf(Binding binding, HWND window) {
  return binding == Binding::kOwnClass
             ? reinterpret_cast<DSWindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA))
             : static_cast<DSWindowBase*>(GetPropW(window, PropertyOf(binding)));
}

void DSWindowBase::Bind(Binding binding, HWND window) {
  binding_ = binding;
  window_ = window;
  if (binding == Binding::kOwnClass) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  } else {
    SetPropW(window, PropertyOf(binding), this);
  }
}

void DSWindowBase::Unbind() {
  if (binding_ == Binding::kOwnClass) {
    KillTimer(window_, kRedrawTimerId);
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  } else {
    RemovePropW(window_, PropertyOf(binding_));
    ExchangeProcedure(window_, super_procedure_);
    super_procedure_ = DefWindowProcW;
  }
  ToolTipHelper::GetInstance()->RemoveTool(std::exchange(window_, nullptr));
}

LRESULT DSWindowBase::Dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const win::MessageNesting::Level level(nesting_);
  const LRESULT answer = win::AtBoundary([&]() -> LRESULT {
    if (message == WM_NCDESTROY) return OnNcDestroy(level, wparam, lparam);
    LRESULT result = 0;
    if (ProcessWindowMessage(window, message, wparam, lparam, result, 0)) return result;
    return level.IsObjectAlive() ? ProcessMessage(message, wparam, lparam) : 0;
  });
  if (!level.IsObjectAlive() || !level.IsOutermost() || window_) return answer;
  // A window that lives on has only been unsubclassed.
  if (message == WM_NCDESTROY || !IsWindow(window)) {
    win::AtBoundary([&] { OnFinalMessage(window); });
  }
  return answer;
}

LRESULT DSWindowBase::OnNcDestroy(const win::MessageNesting::Level& level, WPARAM wparam,
                                  LPARAM lparam) {
  if (binding_ == Binding::kSuperclass) win::AtBoundary([&] { OnBeforeNcDestroy(); });
  if (!level.IsObjectAlive()) return 0;
  const LRESULT result = DSWindowBase::ProcessMessage(WM_NCDESTROY, wparam, lparam);
  if (level.IsObjectAlive() && window_) Unbind();
  return result;
}

}  // namespace ostrel::ui
