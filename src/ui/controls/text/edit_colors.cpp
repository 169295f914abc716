#include "ui/controls/text/edit_colors.h"

#include "ui/core/attribute_table.h"
#include "ui/core/control.h"

namespace ostrel::ui {
namespace {

constexpr int kSkinNormalColor = 10;
constexpr int kSkinHotColor = 11;
constexpr int kSkinDisabledColor = 12;
constexpr int kSkinReadOnlyColor = 13;

template <COLORREF EditColors::*Color>
void Assign(EditColors& colors, const wchar_t* value) {
  AssignColor(colors.*Color, value);
}

}  // namespace

bool EditColors::SetAttribute(const wchar_t* name, const wchar_t* value) {
  static constexpr AttributeRule<EditColors> kRules[] = {
      {L"color_normal", Assign<&EditColors::normal>},
      {L"color_hot", Assign<&EditColors::hot>},
      {L"color_readonly", Assign<&EditColors::read_only>},
      {L"color_disable", Assign<&EditColors::disabled>},
      {L"color_placeholder", Assign<&EditColors::placeholder>},
  };
  return ApplyAttribute(*this, kRules, name, value);
}

void EditColors::CompleteFromSkin(const DSControl& box) {
  if (normal != kNoColor || !box.GetSkin()) return;
  normal = box.GetSkinColor(kSkinNormalColor);
  hot = box.GetSkinColor(kSkinHotColor);
  read_only = box.GetSkinColor(kSkinReadOnlyColor);
  disabled = box.GetSkinColor(kSkinDisabledColor);
}

COLORREF EditColors::ForState(bool is_hot, bool is_read_only, bool is_enabled) const {
  COLORREF color = is_hot ? hot : normal;
  if (is_read_only) color = read_only;
  if (!is_enabled) color = disabled;
  return color != kNoColor ? color : normal;
}

}  // namespace ostrel::ui
