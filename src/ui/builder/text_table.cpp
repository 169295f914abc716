#include "ui/builder/text_table.h"

#include "ui/builder/xml_document.h"
#include "ui/controls/containers/container.h"

namespace ostrel::ui {

void DSTextTable::LoadItems(const TiXmlElement& element) {
  TextTableRow row;
  ForEachElement(element, [&](const TiXmlElement& entry) {
    if (const char* const name = entry.Attribute("name")) {
      row.push_back({Utf8ToWide(name), Utf8ToWide(entry.Attribute("text")),
                     Utf8ToWide(entry.Attribute("style"))});
    }
  });
  Items() = {std::move(row)};
}

bool DSTextTable::LoadDataXml(const wchar_t* path) {
  TiXmlDocument document;
  if (!path || !LoadXmlFile(path, document)) return false;
  const TiXmlElement* const data = document.FirstChildElement();
  if (!data || !util::EqualsNoCase(Utf8ToWide(data->Value()), L"data")) return false;

  std::vector<TextTableRow> rows;
  ForEachElement(*data, [&](const TiXmlElement& element) {
    LoadItems(element);
    rows.insert(rows.end(), Items().begin(), Items().end());
  });
  Items() = std::move(rows);
  return true;
}

void DSTextTable::Apply(DSControl* item, int index) {
  const Weak watched(item);
  for (const auto& [name, text, style] : GetItemData(index)) {
    const Weak target(watched ? item->FindControlByName(name.c_str()) : nullptr);
    if (target && !text.empty()) target->SetText(text.c_str());
    if (target && !style.empty()) target->ApplyAttributeList(style);
  }
}

void DSTextTable::SetUpItem(DSControl& item, int index) {
  NameItem(item, index);
  if (DSControl* const container = ContainerOf(&item)) Apply(container, index);
}

}  // namespace ostrel::ui
