#include "ui/core/text_sprite.h"

#include <algorithm>

#include "ui/core/control_host.h"
#include "ui/core/rich_text.h"
#include "ui/draw/geometry.h"
#include "util/text.h"

namespace ostrel::ui {
namespace {

/// The room that `Init` measures in, where the format sets no limit.
constexpr int kInitExtent = 99999;
constexpr UINT kWidthBoundFormats = DT_WORDBREAK | DT_END_ELLIPSIS | DT_EDITCONTROL;

}  // namespace

TextSprite::TextSprite(DSControlHost* host) : host_(host) {}

void TextSprite::SetText(const wchar_t* text) { text_ = util::TextOrEmpty(text); }

void TextSprite::SetSecondText(const wchar_t* text) { second_text_ = util::TextOrEmpty(text); }

void TextSprite::Init(HDC dc, const wchar_t* text, const RECT& rect, COLORREF color, int font_index,
                      UINT format, RECT* links, int* link_count, DSControlHost* host,
                      int line_spacing) {
  host_ = host;
  SetText(text);
  // A copy, because the skin's own font ends with the host.
  const DSSkinResourceHolder* const skin = host ? host->GetSkin() : nullptr;
  font_ = win::CopyFont(skin ? skin->GetFont(font_index, false) : nullptr);
  style_ = {color, format, font_.Get(), line_spacing};

  text_rect_ = {0, 0, format & kWidthBoundFormats ? SizeOf(rect).cx : kInitExtent, kInitExtent};
  if (IsRectEmpty(&text_rect_)) text_rect_ = {};
  DrawRichText(win::ClientDc(GetDesktopWindow()).Get(), &text_rect_, text_.c_str(), color, color,
               links, link_count, format | DT_CALCRECT, host, font_.Get(), line_spacing,
               RichTextSelector::kEverything, false);
  destination_ = RectAt({rect.left, rect.top}, SizeOf(text_rect_));
  if (Render()) Draw(dc, rect.left, rect.top, nullptr);
}

void TextSprite::Measure() {
  const bool fixed = fixed_width_ >= 1;
  const RECT bounds = {0, 0, fixed ? fixed_width_ : kUnboundedExtent, kUnboundedExtent};
  const SIZE size =
      MeasureRichText(win::ClientDc().Get(), text_.c_str(), host_.Get(), style_, bounds);
  text_rect_ = {0, 0, fixed ? fixed_width_ : size.cx, size.cy};
}

bool TextSprite::Render() {
  Release();
  const SIZE size = SizeOf(text_rect_);
  if (!surface_.Create(win::ClientDc(GetDesktopWindow()).Get(), std::max(size.cx, 1L),
                       -std::max(size.cy, 1L))) {
    return false;
  }
  if (text_.empty()) return true;
  DrawInto(text_rect_, text_, style_.format);
  DrawInto(second_rect_, second_text_, DT_SINGLELINE);
  return true;
}

void TextSprite::DrawInto(RECT rect, const std::wstring& text, UINT format) const {
  if (!util::IsDrawable(text_rect_) || !util::IsDrawable(rect)) return;
  OffsetRect(&rect, -text_rect_.left, -text_rect_.top);
  RichTextStyle style = style_;
  style.format = format;
  DrawRichText(surface_.GetDC(), &rect, text.c_str(), host_.Get(), style);
}

void TextSprite::Refresh() {
  if (!IsValid()) return;
  Measure();
  Render();
}

void TextSprite::SetFixedWidth(int width) {
  fixed_width_ = width;
  Refresh();
}

void TextSprite::SetFormat(UINT format) {
  style_.format = format;
  Refresh();
}

void TextSprite::SetRects(const RECT& destination, const RECT& text, const RECT& second_text) {
  destination_ = destination;
  text_rect_ = text;
  second_rect_ = second_text;
  Render();
}

void TextSprite::Draw(HDC dc, int x, int y, const DrawOptions* options) const {
  DrawSurface(dc, {x, y}, surface_, true, options);
}

void TextSprite::DrawPart(HDC dc, const RECT& target, const RECT& source) const {
  if (IsValid()) util::BlendRect(dc, target, surface_.GetDC(), source);
}

}  // namespace ostrel::ui
