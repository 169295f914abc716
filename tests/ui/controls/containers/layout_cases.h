#pragma once

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "ui/probe.h"
#include "ui/stage.h"

namespace ostrel::rig {

/// A layout of probes, each given by its attribute list, and where they must end up.
struct LayoutCase {
  const char* what;
  const wchar_t* layout;
  std::vector<const wchar_t*> children;
  /// The children's rectangles, with ", " between them.
  const char* expected;
};

inline void AddProbes(ui::DSContainerUI& layout, const std::vector<const wchar_t*>& children) {
  for (const wchar_t* attributes : children) {
    Stage::AddTo<Probe>(layout, attributes);
  }
}

inline std::string ChildRects(const ui::DSContainerUI& layout) {
  std::string text;
  for (int index = 0; index < layout.GetCount(); ++index) {
    text += (index > 0 ? ", " : "") + ToText(layout.GetItemAt(index)->GetPos());
  }
  return text;
}

template <typename Layout>
void ExpectPlacements(const RECT& rect, std::span<const LayoutCase> cases) {
  for (const LayoutCase& test : cases) {
    Layout layout;
    layout.ApplyAttributeList(test.layout);
    AddProbes(layout, test.children);
    layout.SetPos(rect);
    EXPECT_EQ(ChildRects(layout), test.expected) << test.what;
  }
}

}  // namespace ostrel::rig
