#pragma once

#include "win/windows.h"

#include <string>
#include <utility>
#include <vector>

#include "ui/core/control.h"

namespace ostrel::ui {

/// Fills a container with one copy of a layout template for each item of some data. The container
/// owns the copies, and either may outlive the other.
class DSItemSource {
 public:
  /// Appends the items to `owner`, named "PREFIX_0", "PREFIX_1" and so on; `clear` first removes
  /// its children. An item whose template cannot be built is skipped. Does nothing for a null
  /// owner or prefix.
  virtual void Bind(DSControl* owner, const wchar_t* prefix, bool clear);
  virtual std::wstring GetItemTemplate(const wchar_t* /*text*/) { return {}; }
  /// Builds the template as the last child of the bound owner; null when that fails.
  virtual DSControl* CreateItem(int index);

  virtual ~DSItemSource() = default;

  /// Null is ignored.
  void SetTemplateFile(const wchar_t* path);
  virtual int GetItemCount() const = 0;

 protected:
  /// Gives a new item its name and its data.
  virtual void SetUpItem(DSControl& item, int index) = 0;

  void NameItem(DSControl& item, int index) const;
  DSControl* GetOwner() const { return owner_.Get(); }
  const std::wstring& GetTemplateFile() const { return template_file_; }

 private:
  Weak<DSControl> owner_;
  std::wstring prefix_;
  std::wstring template_file_;
};

/// A source that holds one `Data` for each item.
template <typename Data>
class DSItemSourceOf : public DSItemSource {
 public:
  /// A change shows at the next `Bind`.
  std::vector<Data>& Items() { return items_; }
  int GetItemCount() const override { return static_cast<int>(items_.size()); }

 protected:
  /// Empty for an index out of range. It is a copy, so listeners may change the items meanwhile.
  Data GetItemData(int index) const {
    return index >= 0 && index < GetItemCount() ? items_[index] : Data();
  }

 private:
  std::vector<Data> items_;
};

}  // namespace ostrel::ui
