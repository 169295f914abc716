#include "ui/core/attribute_store.h"

#include "ui/core/attribute_table.h"
#include "ui/core/control.h"

namespace ostrel::ui {
namespace {

constexpr std::wstring_view kIdPrefix = L"@id/";

}  // namespace

void DSAttributeStore::SetAttribute(std::wstring_view name, std::wstring_view value) {
  static constexpr AttributeRule<DSAttributeStore> kRules[] = {
      {L"text", [](auto& self, auto) { self.dirty_ = true; }},
      {L"padding", [](auto& self, auto text) { self.SetPadding(ParseRect(text)); }},
      {L"innerpadding", [](auto& self, auto text) { self.inner_padding_ = ParseRect(text); }},
      {L"visible", [](auto& self, auto text) { self.visible_ = IsTrueAttr(text); }},
      {L"enable", [](auto& self, auto text) { self.enabled_ = IsTrueAttr(text); }},
      {L"drag", [](auto& self, auto text) { self.drag_ = IsTrueAttr(text); }},
      {L"state", [](auto& self, auto text) { self.state_ = ParseIntAttr(text); }},
      {L"font_normal", [](auto& self, auto text) { self.font_normal_ = ParseIntAttr(text); }},
      {L"font_hot", [](auto& self, auto text) { self.font_hot_ = ParseIntAttr(text); }},
      {L"font_check", [](auto& self, auto text) { self.font_check_ = ParseIntAttr(text); }},
      {L"color_normal", [](auto& self, auto text) { self.colors_.normal = ParseColorAttr(text); }},
      {L"color_hot", [](auto& self, auto text) { self.colors_.hot = ParseColorAttr(text); }},
      {L"color_check", [](auto& self, auto text) { self.colors_.check = ParseColorAttr(text); }},
      {L"color_disable",
       [](auto& self, auto text) { self.colors_.disable = ParseColorAttr(text); }},
      {L"bgckground", [](auto& self, auto text) { self.SetBackgroundText(text); }},
      {L"bg", [](auto& self, auto text) { self.SetBackgroundText(text); }},
      {L"bgmask", [](auto& self, auto text) { self.SetBkBitmap(self.owner_.LoadSkinImage(text)); }},
      {L"mask", [](auto& self, auto text) { self.SetMaskBitmap(self.owner_.LoadSkinImage(text)); }},
      {L"logbmp",
       [](auto& self, auto text) { self.SetLogoBitmap(self.owner_.LoadSkinImage(text)); }},
  };
  if (name.empty()) return;
  changed_ = true;
  const auto stored = attributes_.insert_or_assign(std::wstring(name), std::wstring(value)).first;
  ApplyAttribute(*this, kRules, stored->first.c_str(), stored->second.c_str(), NameMatch::kExact);
}

void DSAttributeStore::SetBackgroundText(const wchar_t* value) {
  background_color_ = ParseColorAttr(value);
  if (background_color_ == kNoColor) SetAttribute(L"bgmask", value);
}

void DSAttributeStore::SetBoolAttribute(std::wstring_view name, bool value) {
  SetAttribute(name, BoolText(value));
}

void DSAttributeStore::SetIntAttribute(std::wstring_view name, int value) {
  SetAttribute(name, std::to_wstring(value));
}

std::wstring_view DSAttributeStore::Find(std::wstring_view name) const {
  const auto found = attributes_.find(name);
  return found == attributes_.end() ? std::wstring_view() : found->second;
}

std::wstring DSAttributeStore::GetAttribute(std::wstring_view name) const {
  return std::wstring(Find(name));
}

bool DSAttributeStore::GetBoolAttribute(std::wstring_view name) const {
  return IsTrueAttr(Find(name));
}

int DSAttributeStore::GetIntAttribute(std::wstring_view name) const {
  return ParseIntAttr(Find(name));
}

SIZE DSAttributeStore::GetSizeAttribute(std::wstring_view name) const {
  return ParseSize(Find(name));
}

RECT DSAttributeStore::GetRectAttribute(std::wstring_view name) const {
  return ParseRect(Find(name));
}

COLORREF DSAttributeStore::GetColorAttribute(std::wstring_view name) const {
  return ParseColorAttr(Find(name));
}

std::wstring DSAttributeStore::GetIdRef(std::wstring_view name) const {
  const std::wstring_view value = Find(name);
  return std::wstring(value.starts_with(kIdPrefix) ? value.substr(kIdPrefix.size()) : L"");
}

std::wstring DSAttributeStore::GetIdRefAndNumber(std::wstring_view name, int* number) const {
  std::wstring_view rest = Find(name);
  std::wstring_view id;
  if (rest.starts_with(kIdPrefix)) {
    rest.remove_prefix(kIdPrefix.size());
    id = rest.substr(0, rest.find(L' '));
    rest.remove_prefix(id.size());
  }
  if (number) *number = ParseIntAttr(rest);
  return std::wstring(id);
}

MemoryBitmap* DSAttributeStore::GetBkImage() const {
  return background_.GetImageObject(owner_.GetHostWindow());
}

MemoryBitmap* DSAttributeStore::GetMaskImage() const {
  return mask_.GetImageObject(owner_.GetHostWindow());
}

}  // namespace ostrel::ui
