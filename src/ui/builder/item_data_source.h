#pragma once

#include "win/windows.h"

#include <map>
#include <string>

#include "ui/builder/item_source.h"

namespace ostrel::ui {

/// Texts by the name of the control that shows them.
using ItemTexts = std::map<std::wstring, std::wstring>;

/// Sets the texts of each item's direct children. The template must be a container.
class DSItemDataSource : public DSItemSourceOf<ItemTexts> {
 protected:
  void SetUpItem(DSControl& item, int index) override;
};

}  // namespace ostrel::ui
