#pragma once

#include "win/windows.h"

#include <string>
#include <vector>

#include "ui/builder/item_source.h"

class TiXmlElement;

namespace ostrel::ui {

/// What one control of an item gets. An empty text or style leaves the template's.
struct TextTableEntry {
  std::wstring name;
  std::wstring text;
  /// Attributes as "name=value;name=value".
  std::wstring style;
};

using TextTableRow = std::vector<TextTableEntry>;

/// Sets texts and styles of controls at any depth of each item. The template must be a container.
class DSTextTable : public DSItemSourceOf<TextTableRow> {
 public:
  /// Replaces the data with one row: an entry for each child element that has a "name", with its
  /// "text" and "style".
  virtual void LoadItems(const TiXmlElement& element);
  /// Does nothing for an index out of range.
  virtual void Apply(DSControl* item, int index);

  /// Replaces the data with what `LoadItems` makes of each child of the file's top element, "data".
  /// False, and no change, for a file that is missing, malformed or of another kind.
  bool LoadDataXml(const wchar_t* path);

 protected:
  void SetUpItem(DSControl& item, int index) override;
};

}  // namespace ostrel::ui
