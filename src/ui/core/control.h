#pragma once

#include "win/windows.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/core/attribute_store.h"
#include "ui/core/drag_data.h"
#include "ui/core/notify_message.h"
#include "ui/core/observable.h"
#include "ui/core/weak.h"
#include "ui/draw/geometry.h"

namespace ostrel::ui {

class DSControlHost;
class DSSkinResourceHolder;

enum FindControlFlags : UINT {
  kFindAll = 0,
  /// Each control's own flag counts, not that of its ancestors.
  kFindVisible = 1,
  kFindEnabled = 2,
  /// Only controls that contain the point.
  kFindHitTest = 4,
  /// A container is asked before its children.
  kFindMeFirst = 0x80000000,
};

/// Gives the control that it accepts, or null. It must not change the tree.
using FindCallback = std::function<DSControl*(DSControl* control, const POINT* point)>;

/// A window message on its way through the controls.
struct ControlEvent {
  /// Where a mouse message happened, in client coordinates. The wheel is different: it has the
  /// screen point in `wparam` and its delta in `lparam`.
  POINT Point() const { return win::PointFromParam(lparam); }

  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  /// Set to keep the window from default processing.
  bool& handled;
};

/// Whether an event goes on to the parent.
enum class EventFlow { kBubble, kStop };

constexpr EventFlow BubbleUnless(bool stop) { return stop ? EventFlow::kStop : EventFlow::kBubble; }

/// The base of every control: a windowless rectangle with attributes, a parent and a host. It is
/// owned by its parent, or as the root by the host, and used on the thread of the host's window.
///
/// Whatever sends a notification may find the control destroyed when it returns: see `SendNotify`
/// and `Weak`. Null texts are ignored throughout.
class DSControl : public DSObservable, public Watchable {
 public:
  DSControl() = default;

  int Reserved1() override { return 0; }
  void Reserved2() override {}
  int Reserved3() override { return 0; }
  int Reserved4() override { return 0; }
  int Reserved5() override { return 0; }
  /// Draws the picture that follows the cursor while the control is dragged.
  void DrawContent(HDC /*dc*/, const RECT& /*rect*/) override {}

  virtual ~DSControl() = default;

  virtual bool IsVisibleAndEnabled() const { return IsVisible() && IsEnabled(); }
  virtual bool IsVisible() const { return store_.IsVisible(); }
  virtual void SetVisible(bool visible);
  /// In the client coordinates of the host's window.
  virtual void SetPos(const RECT& rect) { pos_ = rect; }
  virtual RECT GetPos() const { return pos_; }
  virtual void SetEnabled(bool enabled);
  virtual bool IsEnabled() const { return store_.IsEnabled(); }
  virtual bool IsVisibleInTree() const;
  virtual bool IsEnabledInTree() const;
  virtual void SetParent(DSControl* parent) { parent_ = parent; }
  virtual DSControl* GetParent() const { return parent_.Get(); }

  virtual void SetText(const wchar_t* text);
  /// Writes at most `size` - 2 characters and a NUL, as does `CopyName`.
  virtual void CopyText(wchar_t* buffer, int size) const;
  virtual std::wstring GetText() const;
  virtual void SetName(const wchar_t* name);
  virtual void CopyName(wchar_t* buffer, int size) const;
  virtual std::wstring GetName() const;
  virtual void SetToolTip(const wchar_t* tip);
  virtual std::wstring GetToolTip() const;

  /// The address of the class or interface that the name stands for, or null. See `InterfaceOf`.
  virtual void* GetInterfaceByName(const wchar_t* name);
  virtual void SetHostWindow(HWND window) { host_window_ = window; }
  virtual HWND GetHostWindow() const { return host_window_; }
  /// Whether it lies anywhere below this control. The pointer is only compared.
  virtual bool ContainsControl(const DSControl* /*control*/) const { return false; }

  /// Offers the message to the parent's `FilterChildEvent`, then to `OnEvent`, then to the parent.
  /// It ends wherever the control is destroyed. Controls override `OnEvent`.
  virtual LRESULT HandleEvent(UINT message, WPARAM wparam, LPARAM lparam, bool& handled);
  /// True keeps a message from the child that it was meant for.
  virtual bool FilterChildEvent(UINT /*message*/, WPARAM /*wparam*/, LPARAM /*lparam*/) {
    return false;
  }
  /// A message for this control alone; a scroll bar reports to its parent this way.
  virtual LRESULT ProcessMessage(UINT /*message*/, WPARAM /*wparam*/, LPARAM /*lparam*/) {
    return 0;
  }
  /// Sees the control's own notifications before the host's listeners do.
  virtual void OnNotify(NotifyMessage& /*message*/) {}

  virtual void Paint(HDC dc, const RECT& paint_area) = 0;
  virtual const wchar_t* GetClassName() const { return L""; }
  /// Asks for a repaint. A host without a window hears the notification "Invalidate" instead.
  virtual void Invalidate();
  /// Only the first call that names a host counts.
  virtual void SetHost(DSControlHost* host, DSControl* parent);
  virtual DSControlHost* GetHost() const { return host_.Get(); }

  virtual DSControl* FindControlByName(const wchar_t* name);
  /// The first control that passes the `FindControlFlags` and that the callback accepts. The point
  /// may be null without `kFindHitTest`.
  virtual DSControl* FindControl(const FindCallback& callback, const POINT* point, UINT flags);
  virtual bool IsNamed(const wchar_t* name) const;

  /// Acts on "pos", "estimatepos", "defaultcontrol" and "taborder"; stores any other.
  virtual void SetAttribute(const wchar_t* name, const wchar_t* value);
  virtual void Reserved6() {}
  virtual SIZE EstimateSize(SIZE available) { return available; }
  virtual void SetInnerPadding(SIZE padding) { store_.SetInnerPaddingSize(padding); }
  virtual void SetPaddingSize(SIZE padding) { store_.SetPaddingSize(padding); }
  virtual void SetPadding(const RECT& padding) { store_.SetPadding(padding); }
  virtual void SetUserData(UINT_PTR data) { user_data_ = data; }
  virtual UINT_PTR GetUserData() const { return user_data_; }

  /// Custom attributes are kept apart from the store, and inherited from the ancestors.
  virtual void SetCustomAttribute(const wchar_t* name, const wchar_t* value);
  virtual std::wstring GetInheritedAttribute(const wchar_t* name) const;
  virtual void SetCustomIntAttribute(const wchar_t* name, int value);
  virtual int GetInheritedIntAttribute(const wchar_t* name) const;

  /// A change sends "FocusChange", from which the host learns its focus control.
  virtual void SetFocus(bool focused);
  virtual bool IsFocused() const { return focused_; }
  virtual void SetDragEnabled(bool enabled) { store_.SetDragEnabled(enabled); }
  virtual bool IsDragEnabled() const { return store_.IsDragEnabled(); }
  /// Null when memory runs out.
  virtual std::unique_ptr<DragData> CreateDragData() const;

  virtual std::wstring GetTypeName() const { return {}; }
  /// The control's attributes as a layout would write them.
  virtual std::wstring Serialize() const;
  /// One line of the tree dump.
  virtual std::wstring Describe() const;
  virtual void UncheckGroup(DSControl* /*sender*/, const wchar_t* /*group*/) {}
  /// The background image, or else the background colour, or nothing.
  virtual void PaintBackground(HDC dc);
  /// Applies "name=value;name=value" through `SetAttribute`.
  virtual void ApplyAttributeList(std::wstring_view list);
  /// A container with a dirty layout arranges its children at the next paint.
  virtual void SetLayoutDirty(bool dirty) { layout_dirty_ = dirty; }
  virtual void SetFontScaled(bool scaled) { font_scaled_ = scaled; }
  /// True for a control that holds a password: `Describe` then shows stars in place of its text.
  virtual bool HasSecretText() const { return false; }

  DSAttributeStore& GetAttributeStore() { return store_; }
  const DSAttributeStore& GetAttributeStore() const { return store_; }
  RECT GetPaddedRect() const { return PaddedRect(pos_, store_.GetPadding()); }
  void SetBackgroundImageName(const wchar_t* name);
  bool IsLayoutDirty() const { return layout_dirty_; }
  bool IsFontScaled() const { return font_scaled_; }

  /// Kept by the controls that follow the mouse.
  bool IsHot() const { return hot_; }
  void SetHot(bool hot) { hot_ = hot; }
  /// Whether the state word holds any of the flags.
  bool HasState(int flags) const { return (store_.GetState() & flags) != 0; }

  bool Contains(POINT point) const { return PtInRect(&pos_, point); }
  /// True for the ancestor itself, and for all below it.
  bool IsWithin(const DSControl* ancestor) const;

  /// Notifies through the host, when there is one. False when a receiver destroyed this control:
  /// the caller must then return without touching it.
  bool SendNotify(const wchar_t* name, WPARAM wparam = 0, LPARAM lparam = 0);

  /// The host's skin; null without one. The operations below then give nothing either.
  DSSkinResourceHolder* GetSkin() const;
  /// Scaled when `SetFontScaled` asked for it.
  HFONT GetSkinFont(int index) const;
  HFONT GetUnscaledSkinFont(int index) const;
  COLORREF GetSkinColor(int id) const;
  SkinImage LoadSkinImage(const wchar_t* name) const;

 protected:
  /// The control's own part of `HandleEvent`.
  virtual EventFlow OnEvent(const ControlEvent& /*event*/) { return EventFlow::kBubble; }

  bool PassesFindFlags(const POINT* point, UINT flags) const;
  /// Whether the control is visible and meets the area.
  bool NeedsPaint(const RECT& paint_area) const;
  /// Whether the host's last mouse point lies in the control.
  bool IsMouseOver() const;
  /// The parent's rectangle less its padding; zero without a parent.
  SIZE GetParentInnerSize() const;

  /// Runs `measure` only when the store is dirty, which it is no longer afterwards.
  template <typename Measure>
  SIZE MeasureOnce(Measure measure) {
    if (store_.IsDirty()) {
      estimate_cache_ = measure();
      store_.SetDirty(false);
    }
    return estimate_cache_;
  }
  SIZE GetEstimateCache() const { return estimate_cache_; }
  void SetEstimateCache(SIZE size) { estimate_cache_ = size; }

 private:
  bool hot_ = false;
  bool focused_ = false;
  bool layout_dirty_ = false;
  bool font_scaled_ = false;
  RECT pos_{};
  SIZE estimate_cache_{};
  DSAttributeStore store_{*this};
  HWND host_window_ = nullptr;
  Weak<DSControl> parent_;
  Weak<DSControlHost> host_;
  UINT_PTR user_data_ = 0;
  AttributeMap custom_attributes_;
};

/// `GetInterfaceByName` as the type that the name stands for. Null for a null control.
template <typename Interface>
Interface* InterfaceOf(DSControl* control, const wchar_t* name) {
  return control ? static_cast<Interface*>(control->GetInterfaceByName(name)) : nullptr;
}

/// For `GetInterfaceByName`: most classes answer to their own name in any case.
inline bool NamesInterface(const wchar_t* asked, std::wstring_view own_name) {
  return util::EqualsNoCase(util::TextOrEmpty(asked), own_name);
}

}  // namespace ostrel::ui
