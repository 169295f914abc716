#include "ui/core/rich_text_renderer.h"

#include <algorithm>
#include <utility>

#include "ui/draw/skin_text.h"

namespace ostrel::ui {
namespace {

constexpr std::wstring_view kEllipsis = L"...";
/// The characters that give way to the ellipsis.
constexpr size_t kEllipsisRoom = 2;

/// Added to the measured width of a text that did not get to its end.
constexpr int kUnfinishedMargin = 5;

/// Fitting measures every prefix of a run, so an endless row of invisible characters is taken in
/// pieces.
constexpr size_t kLongestRun = 2048;

bool EndsRun(wchar_t c) { return c == L'<' || c == L'\n' || c == L'&'; }

/// The end of the character at `position` of a text that a NUL follows.
size_t NextCharacter(std::wstring_view text, size_t position) {
  const wchar_t* next = CharNextW(&text[position]);
  if (IS_SURROGATE_PAIR(next[-1], next[0])) ++next;
  return next - text.data();
}

}  // namespace

RichTextRenderer::RichTextRenderer(HDC dc, const RECT& rect, const DSSkinResourceHolder* skin,
                                   const RichTextStyle& style, bool hot)
    : dc_(dc),
      rect_(rect),
      skin_(skin),
      style_(style),
      hot_(hot),
      saved_state_(SaveDC(dc)),
      pen_{rect.left, rect.top},
      remembered_color_(style.color),
      link_start_(pen_) {
  UseFont(style.font ? style.font : SkinFont(kDefaultFont));
  base_font_ = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
  line_height_ = FontHeight();
  SetTextColor(dc, style.color);
}

RichTextRenderer::~RichTextRenderer() { RestoreDC(dc_, saved_state_); }

RichTextRenderer::Result RichTextRenderer::Render(const wchar_t* text) {
  rest_ = text;
  while (!rest_.empty()) {
    if (pen_.x >= rect_.right || rest_.front() == L'\n') {
      if (!BreakLine()) break;
    } else if (std::optional<RichTextTag> tag = RichTextTag::Take(rest_)) {
      ApplyTag(*tag);
    } else if (rest_.front() == L'&') {
      PutAmpersand();
    } else if (rest_.front() == L' ') {
      rest_.remove_prefix(1);
      Put(L" ");
    } else {
      PutRun();
    }
  }
  return {{pen_.x + (rest_.empty() ? 0 : kUnfinishedMargin),
           std::max(AddClamped(pen_.y, line_height_), bottom_mark_)},
          std::move(links_)};
}

bool RichTextRenderer::Draws(RichTextSelector kind) const {
  return IsDrawing() &&
         (style_.selector == RichTextSelector::kEverything || style_.selector == kind);
}

int RichTextRenderer::WidthOf(std::wstring_view text) const {
  SIZE size = {};
  GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

HFONT RichTextRenderer::SkinFont(int index) const {
  return skin_ ? skin_->GetFont(index, style_.dpi_scaled) : nullptr;
}

void RichTextRenderer::UseFont(HFONT font) {
  if (font) SelectObject(dc_, font);
  GetTextMetricsW(dc_, &metrics_);
}

void RichTextRenderer::RaiseLine(int height) { line_height_ = std::max(line_height_, height); }

void RichTextRenderer::StoreLink(int height) {
  links_.push_back({link_start_.x, link_start_.y, pen_.x, AddClamped(pen_.y, height)});
}

bool RichTextRenderer::BreakLine() {
  if (link_open_) StoreLink(metrics_.tmHeight);
  if (HasFormat(DT_SINGLELINE)) return false;
  if (rest_.front() == L'\n') rest_.remove_prefix(1);
  pen_ = {rect_.left + indent_,
          AddClamped(pen_.y, int64_t{line_height_} - metrics_.tmDescent + style_.line_spacing)};
  line_height_ = FontHeight();
  if (pen_.x >= rect_.right) return false;
  rest_.remove_prefix(std::min(rest_.find_first_not_of(L' '), rest_.size()));
  link_start_ = pen_;
  return true;
}

void RichTextRenderer::PutAmpersand() {
  rest_.remove_prefix(1);
  if (HasFormat(DT_NOPREFIX)) {
    Put(L"&");
  } else {
    DrawAtPen(L"_");
  }
}

void RichTextRenderer::PutRun() {
  const Fit fit = FitRun();
  Put(rest_.substr(0, fit.length));
  rest_.remove_prefix(fit.length);
  if (!fit.cut) return;
  if (HasFormat(DT_END_ELLIPSIS)) DrawAtPen(kEllipsis);
  pen_.x = rect_.right;
}

RichTextRenderer::Fit RichTextRenderer::FitRun() const {
  const int room = rect_.right - pen_.x;
  // Where the run's first 0, 1, 2 ... characters end.
  std::vector<size_t> ends = {0};
  size_t word_break = 0;
  size_t length = 0;
  do {
    const bool blank = rest_[length] == L' ';
    length = NextCharacter(rest_, length);
    const size_t count = ends.size();
    ends.push_back(length);
    const bool may_overflow = static_cast<int64_t>(count) * metrics_.tmMaxCharWidth >= room;
    if (may_overflow && WidthOf(rest_.substr(0, length)) > room) return CutRun(ends, word_break);
    if (blank) word_break = count;
  } while (length < std::min(rest_.size(), kLongestRun) && !EndsRun(rest_[length]));
  return {length, false};
}

RichTextRenderer::Fit RichTextRenderer::CutRun(const std::vector<size_t>& ends,
                                               size_t word_break) const {
  const size_t overflowing = ends.size() - 1;
  size_t count = HasFormat(DT_WORDBREAK) && word_break > 0 ? word_break : overflowing;
  if (HasFormat(DT_END_ELLIPSIS) && count > kEllipsisRoom) count -= kEllipsisRoom;
  if (count < overflowing) return {ends[count], true};
  if (HasFormat(DT_SINGLELINE)) return {ends[count], false};
  // A character that fits on no line stays here, or the text would never advance.
  const bool alone = count == 1 && pen_.x <= rect_.left + indent_;
  return {ends[alone ? count : count - 1], true};
}

void RichTextRenderer::DrawAtPen(std::wstring_view text) const {
  if (text.empty() || !Draws(RichTextSelector::kTextOnly)) return;
  DrawTextRun(dc_, pen_.x, pen_.y, text.data(), static_cast<int>(text.size()));
}

void RichTextRenderer::Put(std::wstring_view text) {
  DrawAtPen(text);
  pen_.x += WidthOf(text);
}

}  // namespace ostrel::ui
