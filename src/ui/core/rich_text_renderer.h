#pragma once

#include "win/windows.h"

#include <string_view>
#include <vector>

#include "ui/core/rich_text_style.h"
#include "ui/core/rich_text_tag.h"
#include "ui/draw/skin_holder.h"
#include "win/gdi.h"

namespace ostrel::ui {

/// One walk of a pen through a rich text, drawing it or only measuring. The device context gets
/// its font and colour back when the renderer ends.
class RichTextRenderer {
 public:
  struct Result {
    /// The end of the last line, and the bottom of everything.
    POINT end;
    std::vector<RECT> links;
  };

  /// The skin may be null. `hot` holds for every link of the text.
  RichTextRenderer(HDC dc, const RECT& rect, const DSSkinResourceHolder* skin,
                   const RichTextStyle& style, bool hot);
  RichTextRenderer(const RichTextRenderer&) = delete;
  RichTextRenderer& operator=(const RichTextRenderer&) = delete;
  ~RichTextRenderer();

  Result Render(const wchar_t* text);

 private:
  /// How much of a run goes onto the current line.
  struct Fit {
    size_t length;
    /// The line ends after it.
    bool cut;
  };

  bool HasFormat(UINT flag) const { return style_.format & flag; }
  bool IsDrawing() const { return !HasFormat(DT_CALCRECT); }
  bool Draws(RichTextSelector kind) const;
  int FontHeight() const { return metrics_.tmHeight + metrics_.tmExternalLeading; }
  int WidthOf(std::wstring_view text) const;
  HFONT SkinFont(int index) const;
  SkinImage SkinImageNamed(const std::wstring& name) const;

  /// A null font leaves the current one.
  void UseFont(HFONT font);
  void RaiseLine(int height);
  /// Lets a picture of that height count for the line and for the text's bottom.
  void MakeRoom(int height);
  void StoreLink(int height);

  /// False when no further line can follow.
  bool BreakLine();
  void PutAmpersand();
  void PutRun();
  Fit FitRun() const;
  Fit CutRun(const std::vector<size_t>& ends, size_t word_break) const;
  void DrawAtPen(std::wstring_view text) const;
  void Put(std::wstring_view text);

  void ApplyTag(RichTextTag& tag);
  void OpenLink(RichTextTag& tag);
  void CloseLink(RichTextTag& tag);
  void OpenBold(RichTextTag& tag);
  void OpenFont(RichTextTag& tag);
  void CloseFont(RichTextTag& tag);
  void OpenColor(RichTextTag& tag);
  void CloseColor(RichTextTag& tag);
  void PutImage(RichTextTag& tag);
  void PutRule(RichTextTag& tag);
  void PutIcon(RichTextTag& tag);
  void EndParagraph(RichTextTag& tag);
  void PutBadge(RichTextTag& tag);
  void SetColumn(RichTextTag& tag);

  const HDC dc_;
  const RECT rect_;
  const DSSkinResourceHolder* const skin_;
  const RichTextStyle style_;
  const bool hot_;
  const int saved_state_;
  HFONT base_font_;
  win::UniqueFont link_font_;
  TEXTMETRICW metrics_ = {};

  /// What is left of the text. A NUL follows it.
  std::wstring_view rest_;
  POINT pen_;
  int indent_ = 0;
  int line_height_ = 0;
  int bottom_mark_ = 0;
  COLORREF remembered_color_;
  bool link_open_ = false;
  POINT link_start_;
  std::vector<RECT> links_;
};

}  // namespace ostrel::ui
