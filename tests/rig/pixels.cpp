#include "rig/pixels.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "rig/files.h"
#include "util/compositing.h"
#include "util/text.h"

namespace ostrel::rig {
namespace {

constexpr std::string_view kLetters = ".KWRGBYCM";
constexpr uint32_t kLetterPixels[] = {kClear, kBlack,  kWhite, kRed,    kGreen,
                                      kBlue,  kYellow, kCyan,  kMagenta};

RECT BoundsWhere(const Picture& picture, const std::function<bool(uint32_t)>& wanted) {
  RECT bounds = {};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const RECT cell = {x, y, x + 1, y + 1};
      if (wanted(picture.At(x, y))) UnionRect(&bounds, &bounds, &cell);
    }
  }
  return bounds;
}

std::string BigEndian(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string PngChunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  return BigEndian(data.size()) + body +
         BigEndian(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
}

std::string Deflate(const std::string& bytes) {
  uLongf size = compressBound(bytes.size());
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
  packed.resize(size);
  return packed;
}

}  // namespace

uint32_t Picture::At(int x, int y) const {
  if (x < 0 || x >= width || y < 0 || y >= height) throw std::out_of_range("no such pixel");
  return pixels[y * width + x];
}

int Picture::Count(uint32_t pixel) const { return std::ranges::count(pixels, pixel); }

RECT Picture::BoundsOf(uint32_t pixel) const {
  return BoundsWhere(*this, [&](uint32_t found) { return found == pixel; });
}

RECT Picture::InkBounds(uint32_t background) const {
  return BoundsWhere(*this, [&](uint32_t found) { return found != background; });
}

std::string Picture::Sketch() const {
  std::string sketch;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (i > 0 && i % width == 0) sketch += ' ';
    const size_t letter = std::ranges::find(kLetterPixels, pixels[i]) - kLetterPixels;
    sketch += letter < kLetters.size() ? kLetters[letter] : '?';
  }
  return sketch;
}

Picture MakePicture(int width, int height, const std::function<uint32_t(int x, int y)>& pixel) {
  Picture picture = {width, height};
  for (int i = 0; i < width * height; ++i) {
    picture.pixels.push_back(pixel(i % width, i / width));
  }
  return picture;
}

Picture SolidPicture(int width, int height, uint32_t pixel) {
  return MakePicture(width, height, [&](int, int) { return pixel; });
}

Picture StripPicture(int frame_width, int height, const std::vector<uint32_t>& frames) {
  return MakePicture(frame_width * static_cast<int>(frames.size()), height,
                     [&](int x, int) { return frames[x / frame_width]; });
}

Picture SketchedPicture(std::string_view sketch) {
  const int width = std::min(sketch.find(' '), sketch.size());
  return MakePicture(width, (sketch.size() + 1) / (width + 1), [&](int x, int y) {
    const size_t letter = kLetters.find(sketch[y * (width + 1) + x]);
    if (letter == std::string_view::npos) throw std::invalid_argument("no such colour");
    return kLetterPixels[letter];
  });
}

Picture ReadPicture(HBITMAP bitmap) {
  const SIZE size = util::GetBitmapSize(bitmap);
  Picture picture = {size.cx, size.cy, std::vector<uint32_t>(size.cx * size.cy)};
  GdiFlush();
  return util::ReadBitmapPixels(bitmap, size, picture.pixels.data()) ? picture : Picture();
}

Picture ReadPicture(HDC memory_dc) {
  return ReadPicture(static_cast<HBITMAP>(GetCurrentObject(memory_dc, OBJ_BITMAP)));
}

win::UniqueBitmap MakeBitmap(const Picture& picture) {
  uint32_t* bits = nullptr;
  win::UniqueBitmap bitmap = util::CreateDib32(nullptr, picture.width, -picture.height, &bits);
  if (bitmap) std::ranges::copy(picture.pixels, bits);
  return bitmap;
}

std::string EncodePng(const Picture& picture) {
  constexpr char kNoFilter = 0;
  std::string rows;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    if (i % picture.width == 0) rows += kNoFilter;
    rows += BigEndian(std::rotl(picture.pixels[i], 8));
  }
  const std::string eight_bit_rgba = {8, 6, 0, 0, 0};
  return "\x89PNG\r\n\x1A\n" +
         PngChunk("IHDR", BigEndian(picture.width) + BigEndian(picture.height) + eight_bit_rgba) +
         PngChunk("IDAT", Deflate(rows)) + PngChunk("IEND", "");
}

void WritePng(const std::wstring& path, const Picture& picture) {
  WriteBytes(path, EncodePng(picture));
}

void SavePicture(std::wstring_view name, const Picture& picture) {
  // Over grey, so that both white and black show.
  constexpr uint32_t kBackdrop = 0xFFC8C8C8;
  const win::UniqueBitmap canvas =
      MakeBitmap(SolidPicture(picture.width, picture.height, kBackdrop));
  util::OverlayBitmap(canvas.Get(), MakeBitmap(picture));
  WritePng(SourcePath(L"build/pictures/" + std::wstring(name) + L".png"),
           ReadPicture(canvas.Get()));
}

std::string ToText(const RECT& rect) {
  return util::FormatNarrow("%ld %ld %ld %ld", rect.left, rect.top, rect.right, rect.bottom);
}

std::string ToText(SIZE size) { return util::FormatNarrow("%ld x %ld", size.cx, size.cy); }

}  // namespace ostrel::rig
