#pragma once

#include "win/windows.h"

#include <map>
#include <string>

#include "ui/builder/item_source.h"

namespace ostrel::ui {

/// Attributes by the name that their control has in the template.
using ItemAttributes = std::map<std::wstring, AttributeMap>;

/// Sets attributes of each item, which must be a container, and of controls at any depth in it.
class DSItemAttrDataSource : public DSItemSourceOf<ItemAttributes> {
 public:
  DSControl* CreateItem(int index) override;
  /// A control gets its attributes in the order of their names, each value whole. Does nothing for
  /// an index out of range.
  virtual void ApplyItemAttributes(DSControl* item, int index);

  /// A resource of the resource module, which serves while there is no template file. Either
  /// argument may be a number made with MAKEINTRESOURCE. Ignored when one is null.
  void SetTemplateResource(const wchar_t* type, const wchar_t* name);

 protected:
  void SetUpItem(DSControl& item, int index) override;

 private:
  std::wstring resource_type_;
  std::wstring resource_name_;
};

}  // namespace ostrel::ui
