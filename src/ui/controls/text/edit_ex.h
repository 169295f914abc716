#pragma once

#include "win/windows.h"

#include <memory>

#include "ui/controls/text/edit_box.h"
#include "ui/controls/text/edit_popup.h"
#include "win/gdi.h"

namespace ostrel::ui {

/// An edit box whose editor takes on its looks, and which gets the text as it is typed. Its idle
/// text wraps when "style" has ES_MULTILINE.
class ExtendedEditBox : public EditBox<DSControl> {
 public:
  void* GetInterfaceByName(const wchar_t* name) override;
  void Paint(HDC dc, const RECT& paint_area) override;
  /// Takes "color_bgtext".
  void SetAttribute(const wchar_t* name, const wchar_t* value) override;

  /// What the frame shows within the padded rectangle, over the text's background colour. Null
  /// outside a host's tree, and for an empty rectangle.
  win::UniqueBrush MakeBackgroundBrush() const;

 protected:
  void OpenEditor(const EditorOptions& options) override;

  virtual std::unique_ptr<EditPopup> MakePopup() const = 0;
  /// Where in the padded rectangle a multi-line editor shows its text.
  virtual RECT GetWrappedTextIndent() const;

 private:
  COLORREF text_background_ = EditPopup::kDefaultTextBackground;
};

/// For one line: Enter sends "keydown_return" and closes the editor.
class DSEditEx : public ExtendedEditBox {
 public:
  const wchar_t* GetClassName() const override { return L"dseditex"; }

 protected:
  std::unique_ptr<EditPopup> MakePopup() const override;
};

/// For several lines. Neither "style" nor "text_limit" reaches its editor. That editor cannot mask
/// its text, so a password gets the one of a `DSEditEx` instead.
class DSMultiLineEditEx : public ExtendedEditBox {
 public:
  const wchar_t* GetClassName() const override { return L"dsmultilineeditex"; }

 protected:
  std::unique_ptr<EditPopup> MakePopup() const override;
  RECT GetWrappedTextIndent() const override;
};

}  // namespace ostrel::ui
