#include "ui/controls/text/edit_box.h"

#include "ui/controls/text/input_frame.h"
#include "ui/core/attribute_table.h"
#include "ui/core/control_host.h"
#include "ui/draw/skin_text.h"

namespace ostrel::ui {
namespace {

constexpr wchar_t kStyleAttribute[] = L"style";
constexpr RECT kDefaultPadding = UniformMargins(2);

}  // namespace

template <typename Base>
EditBox<Base>::EditBox() {
  this->GetAttributeStore().SetPadding(kDefaultPadding);
  this->GetAttributeStore().SetIntAttribute(kStyleAttribute, ES_AUTOHSCROLL);
}

template <typename Base>
void EditBox<Base>::SetText(const wchar_t* text) {
  const Weak self(this);
  DSControl::SetText(text);
  if (self) this->SendNotify(L"textchange");
}

template <typename Base>
void EditBox<Base>::SetAttribute(const wchar_t* name, const wchar_t* value) {
  static constexpr AttributeRule<EditBox> kRules[] = {
      {L"readonly", [](auto& self, auto text) { self.SetReadOnly(IsTrueNoCase(text)); }},
      {L"text_placeholder", [](auto& self, auto text) { self.SetPlaceholder(text); }},
      {L"text_limit", [](auto& self, auto text) { self.text_limit_ = ParseIntAttr(text); }},
  };
  if (colors_.SetAttribute(name, value) || ApplyAttribute(*this, kRules, name, value)) return;
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): an edit box has no scroll bar to set up.
  DSControl::SetAttribute(name, value);
}

template <typename Base>
void EditBox<Base>::SetReadOnly(bool read_only) {
  read_only_ = read_only;
  this->Invalidate();
}

template <typename Base>
void EditBox<Base>::SetPlaceholder(const wchar_t* text) {
  if (text) placeholder_ = text;
}

template <typename Base>
DWORD EditBox<Base>::GetEditStyle() const {
  return this->GetAttributeStore().GetIntAttribute(kStyleAttribute);
}

template <typename Base>
void EditBox<Base>::OpenEditorIfAllowed() {
  if (GetEditorWindow() || read_only_ || !this->IsEnabled()) return;
  // A multi-line edit control cannot mask its text.
  const DWORD style = HasSecretText() ? GetEditStyle() & ~ES_MULTILINE : GetEditStyle();
  OpenEditor({.style = style, .read_only = read_only_, .text_limit = text_limit_});
}

template <typename Base>
void EditBox<Base>::SetFocus(bool focused) {
  const Weak self(this);
  DSControl::SetFocus(focused);
  if (!self) return;
  if (!GetEditorWindow()) {
    if (this->IsFocused()) OpenEditorIfAllowed();
  } else if (this->IsFocused()) {
    editor_->Resume();
  } else {
    editor_->Dismiss();
  }
  if (self) this->Invalidate();
}

template <typename Base>
void EditBox<Base>::OnPress() {
  const Weak self(this);
  OpenEditorIfAllowed();
  // After an editor has closed, the host still counts the box as focused and will not tell it.
  if (self && GetEditorWindow() && this->GetHost()->GetFocus() == this) DSControl::SetFocus(true);
  if (self) this->Invalidate();
}

template <typename Base>
EventFlow EditBox<Base>::OnEvent(const ControlEvent& event) {
  switch (event.message) {
    case WM_LBUTTONDOWN:
      OnPress();
      return EventFlow::kStop;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
      this->Invalidate();
      return EventFlow::kStop;
    default:
      return EventFlow::kBubble;
  }
}

template <typename Base>
PaintState EditBox<Base>::GetPaintState() const {
  return ChoosePaintState(this->IsMouseOver(), this->IsFocused() && GetEditorWindow(),
                          read_only_ || !this->IsEnabled());
}

template <typename Base>
const EditColors& EditBox<Base>::GetColors() {
  colors_.CompleteFromSkin(*this);
  return colors_;
}

template <typename Base>
void EditBox<Base>::PaintFrame(HDC dc, const RECT& rect) const {
  this->GetAttributeStore().GetMask().DrawFrame(dc, rect, kInputFrameCorners,
                                                FrameOf(GetPaintState()), kStateFrameCount);
}

template <typename Base>
void EditBox<Base>::PaintText(HDC dc, const RECT& indent, UINT format) {
  COLORREF color =
      GetColors().ForState(GetPaintState() == PaintState::kHot, read_only_, this->IsEnabled());
  std::wstring text = this->GetText();
  if (text.empty()) {
    text = placeholder_;
    color = colors_.placeholder;
  } else if (HasSecretText()) {
    text.assign(text.size(), kPasswordCharacter);
  }
  DrawSkinText(dc, text.c_str(), -1, PaddedRect(this->GetPaddedRect(), indent), format,
               this->GetUnscaledSkinFont(this->GetAttributeStore().GetFontNormal()), color);
}

template class EditBox<DSControl>;
template class EditBox<DSContainerUI>;

}  // namespace ostrel::ui
