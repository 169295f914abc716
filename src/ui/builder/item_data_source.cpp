#include "ui/builder/item_data_source.h"

#include "ui/controls/containers/container.h"

namespace ostrel::ui {

void DSItemDataSource::SetUpItem(DSControl& item, int index) {
  NameItem(item, index);
  const Weak container(ContainerOf(&item));
  for (const auto& [name, text] : GetItemData(index)) {
    DSControl* const child = container ? container->FindItemByName(name.c_str()) : nullptr;
    if (child) child->SetText(text.c_str());
  }
}

}  // namespace ostrel::ui
