#pragma once

#include "win/windows.h"

#include <string>

#include "ui/core/image_base.h"
#include "ui/core/rich_text_style.h"
#include "ui/core/weak.h"
#include "ui/draw/dib_surface.h"
#include "ui/draw/draw_options.h"
#include "win/gdi.h"

namespace ostrel::ui {

class DSControlHost;

/// Rich text that is rendered once, on a transparent ground, and can then be drawn many times.
/// It is rendered the way it was measured: until `Init` says otherwise, in the default font of the
/// host's skin and with the default line spacing.
class TextSprite final : public DSImageBase {
 public:
  /// The host supplies the skin. It may be null, and may go before the sprite does.
  explicit TextSprite(DSControlHost* host = nullptr);

  /// Whether it has been rendered.
  bool IsValid() const override { return surface_.IsValid(); }
  void Release() override { surface_.Destroy(); }

  /// Both show from the next `Render` on.
  void SetText(const wchar_t* text);
  void SetSecondText(const wchar_t* text);

  /// Measures, renders and draws at the top-left corner of `rect`, whose width counts when the
  /// format wraps or shortens text. Links are reported as by `DrawRichText`, relative to that
  /// corner; `links` and `link_count` may be null.
  void Init(HDC dc, const wchar_t* text, const RECT& rect, COLORREF color, int font_index,
            UINT format, RECT* links, int* link_count, DSControlHost* host, int line_spacing);

  /// Fits the text rectangle to the main text, or to the fixed width when that is at least 1.
  void Measure();
  /// Makes a surface for the text rectangle, of at least one pixel, and draws both texts.
  bool Render();

  /// Both measure and render again when the sprite is rendered.
  void SetFixedWidth(int width);
  void SetFormat(UINT format);

  /// Renders. The second text shows where its rectangle lies within the text rectangle.
  void SetRects(const RECT& destination, const RECT& text, const RECT& second_text);
  const RECT& GetDestination() const { return destination_; }
  SIZE GetSize() const { return surface_.GetSize(); }

  void Draw(HDC dc, int x, int y, const DrawOptions* options) const;
  /// Blends a part of the sprite into any rectangle.
  void DrawPart(HDC dc, const RECT& target, const RECT& source) const;

 private:
  void DrawInto(RECT rect, const std::wstring& text, UINT format) const;
  void Refresh();

  RECT destination_{};
  int fixed_width_ = 0;
  std::wstring text_;
  std::wstring second_text_;
  RECT text_rect_{};
  RECT second_rect_{};
  win::UniqueFont font_;
  RichTextStyle style_{.format = DT_SINGLELINE | DT_END_ELLIPSIS};
  DibSurface surface_;
  Weak<DSControlHost> host_;
};

}  // namespace ostrel::ui
