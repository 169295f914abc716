#pragma once

#include "win/windows.h"

#include "win/unique.h"

namespace ostrel::win {

using UniqueBitmap = Unique<HBITMAP, DeleteObject>;
using UniqueBrush = Unique<HBRUSH, DeleteObject>;
using UniqueFont = Unique<HFONT, DeleteObject>;
using UniquePen = Unique<HPEN, DeleteObject>;
using UniqueRegion = Unique<HRGN, DeleteObject>;
using UniqueDc = Unique<HDC, DeleteDC>;

/// Null for what is no font.
inline UniqueFont CopyFont(HFONT font) {
  LOGFONTW description;
  if (!GetObjectW(font, sizeof(description), &description)) return {};
  return UniqueFont(CreateFontIndirectW(&description));
}

inline void AddRectToRegion(HRGN region, const RECT& rect) {
  if (IsRectEmpty(&rect)) return;
  CombineRgn(region, region, UniqueRegion(CreateRectRgnIndirect(&rect)).Get(), RGN_OR);
}

/// Keeps an object selected into a device context until the scope ends. A null object selects
/// nothing.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() {
    if (previous_) SelectObject(dc_, previous_);
  }

  explicit operator bool() const { return previous_ != nullptr; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

/// A memory device context that holds a borrowed bitmap until the scope ends. False when the
/// bitmap could not be selected, as when another context holds it.
class MemoryDc {
 public:
  MemoryDc(HDC compatible_with, HBITMAP bitmap)
      : dc_(CreateCompatibleDC(compatible_with)), selection_(dc_.Get(), bitmap) {}

  HDC Get() const { return dc_.Get(); }
  explicit operator bool() const { return static_cast<bool>(selection_); }

 private:
  UniqueDc dc_;
  Selection selection_;
};

/// The device context of a window's client area, or of the screen for a null window.
class ClientDc {
 public:
  explicit ClientDc(HWND window = nullptr) : window_(window), dc_(GetDC(window)) {}
  ClientDc(const ClientDc&) = delete;
  ClientDc& operator=(const ClientDc&) = delete;
  ~ClientDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }

  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

/// The device context for answering a window's WM_PAINT.
class PaintDc {
 public:
  explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  ~PaintDc() { EndPaint(window_, &paint_); }

  HDC Get() const { return dc_; }
  /// What needs painting.
  const RECT& GetArea() const { return paint_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

}  // namespace ostrel::win
