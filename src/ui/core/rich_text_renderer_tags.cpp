#include "win/windows.h"

#include <algorithm>

#include "ui/core/rich_text_renderer.h"
#include "ui/draw/bitmap_drawing.h"
#include "ui/draw/skin_fonts.h"
#include "ui/draw/skin_text.h"

namespace ostrel::ui {
namespace {

constexpr int kDefaultPictureSize = 16;
constexpr RECT kBadgeCorners = UniformMargins(5);
/// An icon is followed by a gap of its size divided by this.
constexpr int kIconGapDivisor = 8;
constexpr int kParagraphGap = 5;

constexpr COLORREF kRuleColor = RGB(0x70, 0x70, 0x70);
constexpr int kRuleOffset = 5;
constexpr int kRuleLineHeight = 12;

}  // namespace

void RichTextRenderer::ApplyTag(RichTextTag& tag) {
  using Handler = void (RichTextRenderer::*)(RichTextTag&);
  struct Entry {
    wchar_t letter;
    Handler open;
    Handler close;
  };
  static constexpr Entry kTags[] = {
      {L'a', &RichTextRenderer::OpenLink, &RichTextRenderer::CloseLink},
      {L'b', &RichTextRenderer::OpenBold, &RichTextRenderer::CloseFont},
      {L'c', &RichTextRenderer::OpenColor, &RichTextRenderer::CloseColor},
      {L'd', &RichTextRenderer::PutImage},
      {L'f', &RichTextRenderer::OpenFont, &RichTextRenderer::CloseFont},
      {L'h', &RichTextRenderer::PutRule},
      {L'i', &RichTextRenderer::PutIcon},
      {L'p', &RichTextRenderer::EndParagraph},
      {L't', &RichTextRenderer::PutBadge},
      {L'x', &RichTextRenderer::SetColumn},
  };
  const Entry* entry = std::ranges::find(kTags, tag.GetLetter(), &Entry::letter);
  if (entry == std::end(kTags)) return;
  if (const Handler handler = tag.IsClosing() ? entry->close : entry->open) (this->*handler)(tag);
}

SkinImage RichTextRenderer::SkinImageNamed(const std::wstring& name) const {
  return skin_ ? skin_->GetImage(name.c_str()) : SkinImage();
}

void RichTextRenderer::MakeRoom(int height) {
  RaiseLine(height);
  bottom_mark_ = AddClamped(pen_.y, height);
}

void RichTextRenderer::OpenLink(RichTextTag& tag) {
  const std::optional<COLORREF> normal = tag.ReadColor();
  if (const std::optional<COLORREF> color = hot_ ? tag.ReadColor() : normal) {
    SetTextColor(dc_, *color);
  }
  if (hot_) {
    if (!link_font_) {
      link_font_ = CreateUnderlinedFont(static_cast<HFONT>(GetCurrentObject(dc_, OBJ_FONT)));
    }
    UseFont(link_font_.Get());
  }
  RaiseLine(FontHeight());
  link_open_ = true;
  link_start_ = pen_;
}

void RichTextRenderer::CloseLink(RichTextTag& /*tag*/) {
  StoreLink(FontHeight());
  link_open_ = false;
  SetTextColor(dc_, style_.color);
  UseFont(base_font_);
}

void RichTextRenderer::OpenBold(RichTextTag& /*tag*/) {
  UseFont(SkinFont(kBoldFont));
  RaiseLine(FontHeight());
}

void RichTextRenderer::OpenFont(RichTextTag& tag) {
  UseFont(SkinFont(tag.ReadSignedNumber()));
  RaiseLine(FontHeight());
}

void RichTextRenderer::CloseFont(RichTextTag& /*tag*/) { UseFont(base_font_); }

void RichTextRenderer::OpenColor(RichTextTag& tag) {
  if (const std::optional<COLORREF> color = tag.ReadColor()) {
    remembered_color_ = SetTextColor(dc_, *color);
  }
}

void RichTextRenderer::CloseColor(RichTextTag& /*tag*/) { SetTextColor(dc_, remembered_color_); }

void RichTextRenderer::PutImage(RichTextTag& tag) {
  const SkinImage image = SkinImageNamed(tag.ReadName());
  const int width = tag.ReadNumber().value_or(kDefaultPictureSize);
  const int height = tag.ReadNumber().value_or(kDefaultPictureSize);
  const int dx = tag.ReadNumber().value_or(0);
  const int dy = tag.ReadNumber().value_or(0);
  const bool flat = tag.ReadNumber().value_or(0) != 0;
  const int advance = tag.ReadNumber().value_or(0);

  if (image) pen_.x += dx;
  if (Draws(RichTextSelector::kImagesOnly)) {
    image.DrawNineGrid(dc_, RectAt({pen_.x, AddClamped(pen_.y, dy)}, {width, height}));
  }
  if (!flat) MakeRoom(height);
  pen_.x += width + advance;
}

void RichTextRenderer::PutRule(RichTextTag& /*tag*/) {
  if (IsDrawing()) {
    const int y = AddClamped(pen_.y, kRuleOffset);
    FillOpaque(dc_, {pen_.x, y, rect_.right - indent_, AddClamped(y, 1)}, kRuleColor);
  }
  line_height_ = kRuleLineHeight;
}

void RichTextRenderer::PutIcon(RichTextTag& tag) {
  const std::optional<int> index = tag.ReadNumber();
  const int size = std::max(tag.ReadNumber().value_or(0), kSmallIconSize);
  if (IsDrawing() && index && skin_) {
    if (const UniqueIcon icon = skin_->GetIcon(*index, size)) {
      DrawIconEx(dc_, pen_.x, pen_.y, icon.Get(), size, size, 0, nullptr, DI_NORMAL);
    }
  }
  const int advance = size + size / kIconGapDivisor;
  if (pen_.x == rect_.left) {
    indent_ = advance;
  } else {
    RaiseLine(size);
  }
  pen_.x += advance;
  bottom_mark_ = AddClamped(pen_.y, size);
}

void RichTextRenderer::EndParagraph(RichTextTag& /*tag*/) {
  pen_.x = rect_.right;
  RaiseLine(FontHeight());
  line_height_ += kParagraphGap;
  indent_ = 0;
  UseFont(SkinFont(kDefaultFont));
  SetTextColor(dc_, style_.color);
}

void RichTextRenderer::PutBadge(RichTextTag& tag) {
  const std::wstring image_name = tag.ReadName();
  const std::wstring text = tag.ReadName();
  const int left_padding = tag.ReadNumber().value_or(0);
  const int right_padding = tag.ReadNumber().value_or(0);
  const int height = tag.ReadNumber().value_or(kDefaultPictureSize);
  const int gap_before = tag.ReadNumber().value_or(0);
  const int gap_after = tag.ReadNumber().value_or(0);
  const bool flat = tag.ReadNumber().value_or(0) != 0;

  const int width = left_padding + WidthOf(text) + right_padding;
  pen_.x += gap_before;
  if (Draws(RichTextSelector::kImagesOnly)) {
    if (const SkinImage image = SkinImageNamed(image_name)) {
      image.DrawNineGrid(dc_, RectAt(pen_, {width, height}), kBadgeCorners);
      DrawTextRun(dc_, pen_.x + left_padding, pen_.y, text.c_str(), -1);
    }
  }
  if (!flat) MakeRoom(height);
  pen_.x += width + gap_after;
}

void RichTextRenderer::SetColumn(RichTextTag& tag) {
  indent_ = tag.ReadSignedNumber();
  pen_.x = std::max(pen_.x, rect_.left + indent_);
}

}  // namespace ostrel::ui
