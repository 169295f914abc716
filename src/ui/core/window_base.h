#pragma once

#include "win/windows.h"

#include "win/message_nesting.h"
#include "win/unique.h"

namespace ostrel::ui {

/// The timer on which a layered window redraws. It ends with its window.
constexpr UINT_PTR kRedrawTimerId = 0x7333;

/// One native window whose messages go to the message map of a derived class. It is used on the
/// thread that created the window. A handler may destroy the window, or even delete the object.
class DSWindowBase {
 public:
  /// For `ResizeClient`: this extent stays as it is.
  static constexpr int kKeepExtent = -1;

  DSWindowBase(const DSWindowBase&) = delete;
  DSWindowBase& operator=(const DSWindowBase&) = delete;

  /// The message map. True when the message was handled and `result` answers it. `map_id` is
  /// always 0. WM_NCDESTROY does not come here.
  virtual bool ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                    LRESULT& result, DWORD map_id);
  virtual const wchar_t* WindowClassName() const = 0;
  /// An existing class, such as "Edit", whose looks and default processing are taken over.
  virtual const wchar_t* SuperclassName() const { return nullptr; }
  virtual UINT GetClassStyle() const { return 0; }
  /// Default processing of what the map does not handle; 0 once the window is gone.
  virtual LRESULT ProcessMessage(UINT message, WPARAM wparam, LPARAM lparam);
  /// Called when the window is gone and none of its messages is being handled any more, so the
  /// object may delete itself here.
  virtual void OnFinalMessage(HWND /*window*/) {}
  /// Called first on WM_NCDESTROY of a window that has a `SuperclassName`.
  virtual void OnBeforeNcDestroy() {}

  /// Destroys a window that is still there, without further calls of the virtual operations. A
  /// subclassed window is only given back.
  virtual ~DSWindowBase();

  /// Null on failure. A window that refuses its creation has had its final message by then.
  HWND Create(HWND parent, const wchar_t* title, DWORD style, DWORD extended_style,
              int x = CW_USEDEFAULT, int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT,
              int cy = CW_USEDEFAULT, HMENU menu = nullptr);
  HWND CreateInRect(HWND parent, const wchar_t* title, DWORD style, DWORD extended_style,
                    const RECT& rect, HMENU menu = nullptr);

  /// Both are true as well when the class exists already.
  bool RegisterWindowClass();
  bool RegisterSuperclass();

  /// Takes over the messages of somebody else's window, leaving its user data alone. Null when
  /// that fails, or when either side is bound already.
  HWND Subclass(HWND window);
  void Unsubclass();

  /// Null before creation and after WM_NCDESTROY.
  HWND GetHWND() const { return window_; }
  /// All zero when there is no window.
  RECT GetClientArea() const;

  /// Both fail, with 0, when there is no window.
  LRESULT SendMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
  bool PostMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0);

  void ShowWindow(bool show = true, bool activate = true);
  /// Shows the window and runs messages, its owner disabled, until it is gone or the thread is
  /// asked to quit. The quit message is posted again. Always true.
  bool RunModal();
  /// Posts WM_CLOSE.
  void Close();

  /// Centres a child in its parent, any other window on its owner or else on the work area, and
  /// keeps it inside the parent or the work area.
  void CenterWindow();
  void ResizeClient(int cx = kKeepExtent, int cy = kKeepExtent);
  /// SetWindowPos with a rectangle, and the top of the z-order unless the flags say otherwise.
  bool SetWindowRect(const RECT& rect, UINT flags, HWND insert_after = HWND_TOP);
  /// The big and the small icon, from this module's resources.
  void SetIcon(UINT resource_id);

 protected:
  DSWindowBase() = default;

 private:
  using Icon = win::Unique<HICON, DestroyIcon>;

  /// How the window came to this object, which decides where it keeps the object's address.
  enum class Binding { kOwnClass, kSuperclass, kSubclass };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK SubclassWindowProc(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam);
  static LRESULT CALLBACK ForeignWindowProc(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam);
  static LRESULT Route(Binding binding, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static const wchar_t* PropertyOf(Binding binding);
  static DSWindowBase* ObjectOf(Binding binding, HWND window);

  void Bind(Binding binding, HWND window);
  void Unbind();
  LRESULT Dispatch(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnNcDestroy(const win::MessageNesting::Level& level, WPARAM wparam, LPARAM lparam);

  HWND window_ = nullptr;
  WNDPROC super_procedure_ = DefWindowProcW;
  Binding binding_ = Binding::kOwnClass;
  win::MessageNesting nesting_;
  Icon big_icon_;
  Icon small_icon_;
};

}  // namespace ostrel::ui
