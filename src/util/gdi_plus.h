#pragma once

#include "win/windows.h"

// The GDI+ headers use COM types without including them.
// clang-format off
#include <objidl.h>
#include <gdiplus.h>
// clang-format on

#include "win/unique.h"

namespace ostrel::util {

/// Keeps GDI+ running for as long as it lives.
using GdiplusUse = win::Unique<ULONG_PTR, Gdiplus::GdiplusShutdown>;

/// Empty when GDI+ cannot start. Uses nest, and are meant to be short: GDI+ cannot be shut down
/// while the library unloads, so none may be left by then.
[[nodiscard]] GdiplusUse EnsureGdiplus();

/// A GDI+ bitmap with the use of GDI+ that it needs.
struct GdiplusBitmap {
  explicit operator bool() const { return static_cast<bool>(image); }

  GdiplusUse use = EnsureGdiplus();
  win::Unique<Gdiplus::GpBitmap*, Gdiplus::DllExports::GdipDisposeImage> image;
};

}  // namespace ostrel::util
