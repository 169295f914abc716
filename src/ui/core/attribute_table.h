#pragma once

#include "win/windows.h"

#include <cwchar>

#include "util/text.h"

namespace ostrel::ui {

enum class NameMatch { kAnyCase, kExact };

/// What a class does with one of its own attributes.
template <typename Target>
struct AttributeRule {
  const wchar_t* name;
  /// The value is never null.
  void (*apply)(Target& self, const wchar_t* value);
  NameMatch match = NameMatch::kAnyCase;
};

/// Runs the rule for `name`; false when there is none. A table inside a member function reaches
/// the private members:
///
///     static constexpr AttributeRule<DSButton> kRules[] = {
///         {L"type", [](auto& self, auto value) { self.type_ = ParseIntAttr(value); }},
///     };
///     if (!ApplyAttribute(*this, kRules, name, value)) DSControl::SetAttribute(name, value);
template <typename Target, size_t Count>
bool ApplyAttribute(Target& target, const AttributeRule<Target> (&rules)[Count],
                    const wchar_t* name, const wchar_t* value,
                    NameMatch match_all = NameMatch::kAnyCase) {
  if (!name) return false;
  for (const AttributeRule<Target>& rule : rules) {
    const bool exact = rule.match == NameMatch::kExact || match_all == NameMatch::kExact;
    if (exact ? std::wcscmp(name, rule.name) == 0 : util::EqualsNoCase(name, rule.name)) {
      rule.apply(target, value ? value : L"");
      return true;
    }
  }
  return false;
}

}  // namespace ostrel::ui
