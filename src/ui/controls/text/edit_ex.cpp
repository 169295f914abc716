#include "ui/controls/text/edit_ex.h"

#include "ui/controls/text/line_edit_popup.h"
#include "ui/controls/text/multi_line_edit_popup.h"
#include "ui/core/attribute_table.h"
#include "ui/core/control_host.h"
#include "util/os_version.h"

namespace ostrel::ui {
namespace {

constexpr RECT kLineIndent = {1, 0, 0, 0};
constexpr RECT kWrappedIndent = {2, 0, 4, 0};
constexpr RECT kWrappedIndentBeforeVista = {3, 0, 3, 0};
constexpr UINT kWrappedFormat = DT_EDITCONTROL | DT_NOPREFIX | DT_WORDBREAK;

}  // namespace

void* ExtendedEditBox::GetInterfaceByName(const wchar_t* name) {
  return NamesInterface(name, L"dseditex") ? this : DSControl::GetInterfaceByName(name);
}

void ExtendedEditBox::SetAttribute(const wchar_t* name, const wchar_t* value) {
  static constexpr AttributeRule<ExtendedEditBox> kRules[] = {
      {L"color_bgtext", [](auto& self, auto text) { AssignColor(self.text_background_, text); }},
  };
  if (!ApplyAttribute(*this, kRules, name, value)) EditBox::SetAttribute(name, value);
}

void ExtendedEditBox::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area)) return;
  PaintFrame(dc, GetPos());
  if (GetEditStyle() & ES_MULTILINE) {
    PaintText(dc, GetWrappedTextIndent(), kWrappedFormat);
  } else {
    PaintText(dc, kLineIndent, DT_EDITCONTROL);
  }
}

RECT ExtendedEditBox::GetWrappedTextIndent() const { return kWrappedIndent; }

win::UniqueBrush ExtendedEditBox::MakeBackgroundBrush() const {
  const RECT padded = GetPaddedRect();
  if (!GetHost() || !GetHost()->GetRoot() || IsRectEmpty(&padded)) return {};
  const RECT whole = RectOfSize(SizeOf(padded));
  const win::ClientDc screen;
  const win::UniqueBitmap pattern(CreateCompatibleBitmap(screen.Get(), whole.right, whole.bottom));
  {
    const win::MemoryDc dc(screen.Get(), pattern.Get());
    if (!dc) return {};
    FillOpaque(dc.Get(), whole, text_background_);
    RECT frame = GetPos();
    OffsetRect(&frame, -padded.left, -padded.top);
    PaintFrame(dc.Get(), frame);
  }
  return win::UniqueBrush(CreatePatternBrush(pattern.Get()));
}

void ExtendedEditBox::OpenEditor(const EditorOptions& options) {
  EditPopup& popup = KeepEditor(MakePopup());
  popup.SetBackgroundBrush(MakeBackgroundBrush());
  popup.SetTextColor(GetColors().normal);
  popup.SetTextBackground(text_background_);
  popup.CreatePopupOverControl(*this, options);
}

std::unique_ptr<EditPopup> DSEditEx::MakePopup() const { return std::make_unique<DSEditWndEx>(); }

std::unique_ptr<EditPopup> DSMultiLineEditEx::MakePopup() const {
  if (HasSecretText()) return std::make_unique<DSEditWndEx>();
  return std::make_unique<DSMultiLineEditWndEx>();
}

RECT DSMultiLineEditEx::GetWrappedTextIndent() const {
  return util::GetOsMajorVersion() < util::kVistaMajorVersion ? kWrappedIndentBeforeVista
                                                              : kWrappedIndent;
}

}  // namespace ostrel::ui
