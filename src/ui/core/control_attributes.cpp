#include "ui/core/attribute_table.h"
#include "ui/core/control.h"
#include "ui/core/control_host.h"
#include "util/text.h"

namespace ostrel::ui {
namespace {

void CopyAttribute(std::wstring_view value, wchar_t* buffer, int size) {
  // The last character of the buffer stays unused, unless it is the only one.
  if (size > 0) util::CopyText(value, buffer, std::max(size - 1, 1));
}

void PlaceAtEstimate(DSControl& control, const wchar_t* value) {
  const SIZE origin = ParseSizeList(value);
  control.SetPos(RectAt({origin.cx, origin.cy}, control.EstimateSize({})));
}

void MakeDefaultControl(DSControl& control, const wchar_t* value) {
  DSControlHost* const host = control.GetHost();
  if (host && IsTrueNoCase(value)) host->SetDefaultControlName(control.GetName());
}

void EnterTabOrder(DSControl& control, const wchar_t* value) {
  DSControlHost* const host = control.GetHost();
  if (host) host->SetTabOrder(ParseIntAttr(value), control.GetName());
}

}  // namespace

void DSControl::SetAttribute(const wchar_t* name, const wchar_t* value) {
  static constexpr AttributeRule<DSControl> kRules[] = {
      {L"pos", [](auto& self, auto text) { self.SetPos(ParseRectList(text)); }, NameMatch::kExact},
      {L"estimatepos", PlaceAtEstimate},
      {L"defaultcontrol", MakeDefaultControl},
      {L"taborder", EnterTabOrder},
  };
  if (!name || !value) return;
  if (!ApplyAttribute(*this, kRules, name, value)) store_.SetAttribute(name, value);
}

void DSControl::ApplyAttributeList(std::wstring_view list) {
  const Weak self(this);
  for (const std::wstring& pair : SplitString(list, L";", true)) {
    const size_t equals = pair.find(L'=');
    if (self && equals != 0 && equals != std::wstring::npos) {
      SetAttribute(pair.substr(0, equals).c_str(), pair.c_str() + equals + 1);
    }
  }
}

void DSControl::SetText(const wchar_t* text) {
  if (!text) return;
  store_.SetAttribute(L"text", text);
  Invalidate();
}

void DSControl::CopyText(wchar_t* buffer, int size) const {
  CopyAttribute(DSControl::GetText(), buffer, size);
}

std::wstring DSControl::GetText() const { return store_.GetAttribute(L"text"); }

void DSControl::SetName(const wchar_t* name) {
  if (name) store_.SetAttribute(L"name", name);
}

void DSControl::CopyName(wchar_t* buffer, int size) const {
  CopyAttribute(GetName(), buffer, size);
}

std::wstring DSControl::GetName() const { return store_.GetAttribute(L"name"); }

bool DSControl::IsNamed(const wchar_t* name) const { return name && GetName() == name; }

void DSControl::SetToolTip(const wchar_t* tip) {
  if (tip) store_.SetAttribute(L"tip", tip);
}

std::wstring DSControl::GetToolTip() const { return store_.GetAttribute(L"tip"); }

void DSControl::SetBackgroundImageName(const wchar_t* name) {
  if (name) store_.SetAttribute(L"bgmask", name);
}

void DSControl::SetCustomAttribute(const wchar_t* name, const wchar_t* value) {
  if (name && value) custom_attributes_[name] = value;
}

std::wstring DSControl::GetInheritedAttribute(const wchar_t* name) const {
  if (!name) return {};
  const auto found = custom_attributes_.find(name);
  if (found != custom_attributes_.end()) return found->second;
  return parent_ ? parent_->GetInheritedAttribute(name) : std::wstring();
}

void DSControl::SetCustomIntAttribute(const wchar_t* name, int value) {
  SetCustomAttribute(name, std::to_wstring(value).c_str());
}

int DSControl::GetInheritedIntAttribute(const wchar_t* name) const {
  return ParseIntAttr(GetInheritedAttribute(name));
}

std::wstring DSControl::Serialize() const {
  return L"pos=\"" + RectText(pos_) + L"\" name=\"" + GetName() + L"\" text=\"" + GetText() +
         L"\" ";
}

std::wstring DSControl::Describe() const {
  // Always three stars: the length of a password is a secret too.
  const std::wstring text = HasSecretText() ? L"***" : GetText();
  return L"pos=" + RectText(pos_) + L"|||name=" + GetName() + L"|||text=" + text + L"|||class=" +
         GetClassName();
}

}  // namespace ostrel::ui
