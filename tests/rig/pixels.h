#pragma once

#include "win/windows.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "win/gdi.h"

namespace ostrel::rig {

/// Pixels read as 0xAARRGGBB.
constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kCyan = 0xFF00FFFF;
constexpr uint32_t kMagenta = 0xFFFF00FF;

/// A picture as plain values, in rows from the top.
struct Picture {
  /// Throws outside the picture.
  uint32_t At(int x, int y) const;
  int Count(uint32_t pixel) const;

  /// The smallest rectangle around the pixels of that value; all zero when there is none.
  RECT BoundsOf(uint32_t pixel) const;
  /// The same for the pixels that differ from the background.
  RECT InkBounds(uint32_t background = kClear) const;

  /// A letter for each pixel and a blank between rows, as in "RRG RRG ..B". The letters are
  /// R, G, B, Y, C, M, W, K for black, "." for clear and "?" for any other value.
  std::string Sketch() const;

  bool operator==(const Picture&) const = default;

  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

Picture MakePicture(int width, int height, const std::function<uint32_t(int x, int y)>& pixel);
Picture SolidPicture(int width, int height, uint32_t pixel);
/// Frames of one colour each, side by side.
Picture StripPicture(int frame_width, int height,
                     const std::vector<uint32_t>& frames = {kRed, kGreen, kBlue, kYellow});
/// The reverse of `Picture::Sketch`.
Picture SketchedPicture(std::string_view sketch);

/// What a bitmap, or the bitmap of a memory device context, shows now; 0 x 0 for none.
Picture ReadPicture(HBITMAP bitmap);
Picture ReadPicture(HDC memory_dc);

/// A top-down DIB section that holds the values as they are.
win::UniqueBitmap MakeBitmap(const Picture& picture);

/// The bytes of a PNG file, which takes the values as not premultiplied.
std::string EncodePng(const Picture& picture);
void WritePng(const std::wstring& path, const Picture& picture);

/// Writes premultiplied pixels to build/pictures/NAME.png, for a person to look at.
void SavePicture(std::wstring_view name, const Picture& picture);

/// "left top right bottom" and "cx x cy": for comparisons whose failures can be read.
std::string ToText(const RECT& rect);
std::string ToText(SIZE size);

}  // namespace ostrel::rig
