#include "ui/builder/item_attr_data_source.h"

#include "ui/builder/layout_builder.h"
#include "ui/controls/containers/container.h"
#include "win/module.h"

namespace ostrel::ui {
namespace {

/// The system reads "#101" as the number.
std::wstring ResourceIdText(const wchar_t* id) {
  return IS_INTRESOURCE(id) ? L"#" + std::to_wstring(reinterpret_cast<UINT_PTR>(id)) : id;
}

}  // namespace

void DSItemAttrDataSource::SetTemplateResource(const wchar_t* type, const wchar_t* name) {
  if (!type || !name) return;
  resource_type_ = ResourceIdText(type);
  resource_name_ = ResourceIdText(name);
}

DSControl* DSItemAttrDataSource::CreateItem(int index) {
  DSControl* const owner = GetOwner();
  if (!owner || !GetTemplateFile().empty()) return DSItemSource::CreateItem(index);
  return DSLayoutBuilder().BuildFromResource(win::GetResourceModule(), resource_type_.c_str(),
                                             resource_name_.c_str(), owner->GetHost(), owner);
}

void DSItemAttrDataSource::ApplyItemAttributes(DSControl* item, int index) {
  const Weak watched(item);
  for (const auto& [control_name, attributes] : GetItemData(index)) {
    if (!watched) return;
    const Weak target(
        item->IsNamed(control_name.c_str()) ? item : item->FindControlByName(control_name.c_str()));
    // Not joined into one attribute list: a ";" in a value would cut it and set other attributes.
    for (const auto& [name, value] : attributes) {
      if (target) target->SetAttribute(name.c_str(), value.c_str());
    }
  }
}

void DSItemAttrDataSource::SetUpItem(DSControl& item, int index) {
  // The data addresses the item by its name in the template, so it is renamed last.
  const Weak watched(&item);
  if (DSControl* const container = ContainerOf(&item)) ApplyItemAttributes(container, index);
  if (watched) NameItem(item, index);
}

}  // namespace ostrel::ui
