#pragma once

#include "win/windows.h"

#include <cstddef>
#include <span>

#include "win/gdi.h"

// Each loader gives a 32-bit DIB section with premultiplied alpha, or null when the image is
// missing or corrupt. GDI+ need not be running.

namespace ostrel::util {

/// The resource type of the library's PNG images.
constexpr WORD kImageResourceType = 2110;

win::UniqueBitmap DecodeImage(std::span<const std::byte> bytes);

/// A resource's bytes, valid while the module is loaded; empty when there is no such resource.
std::span<const std::byte> FindResourceBytes(HMODULE module, const wchar_t* name,
                                             const wchar_t* type);

/// From the library's resources. A null type is `kImageResourceType`.
win::UniqueBitmap LoadPngFromResource(const wchar_t* name, const wchar_t* type = nullptr);

/// Lets GDI+ read the file.
win::UniqueBitmap LoadImageFile(const wchar_t* path);

/// Reads the whole file first, and decodes it from memory.
win::UniqueBitmap LoadImageFileViaStream(const wchar_t* path);

}  // namespace ostrel::util
