#pragma once

#include "win/windows.h"

#include <memory>
#include <string_view>

#include "ui/core/control.h"

class TiXmlElement;

// The tags that the library knows. Their letter case does not matter.

namespace ostrel::ui {

/// A new control of the class that the tag stands for; null for any other tag.
std::unique_ptr<DSControl> CreateLibraryControl(std::wstring_view tag);

/// Gives a tab strip its "tabitem", or a combo its "dropitem". Any other pair does nothing.
void AddItemElement(std::wstring_view tag, const TiXmlElement& element, DSControl* parent);

}  // namespace ostrel::ui
