#include "ui/builder/control_factory.h"

#include "ui/builder/xml_document.h"
#include "ui/controls/buttons/badge_button.h"
#include "ui/controls/buttons/bitmap_buttons.h"
#include "ui/controls/buttons/box_button.h"
#include "ui/controls/buttons/button.h"
#include "ui/controls/buttons/dropdown_button.h"
#include "ui/controls/buttons/option_button.h"
#include "ui/controls/buttons/tab_button.h"
#include "ui/controls/containers/container.h"
#include "ui/controls/containers/linear_layout.h"
#include "ui/controls/containers/relative_layout.h"
#include "ui/controls/groups/box.h"
#include "ui/controls/groups/tab.h"
#include "ui/controls/groups/tool_bar.h"
#include "ui/controls/indicators/line.h"
#include "ui/controls/indicators/progress.h"
#include "ui/controls/indicators/step_button.h"
#include "ui/controls/lists/drop_combo.h"
#include "ui/controls/lists/sub_item.h"
#include "ui/controls/lists/table.h"
#include "ui/controls/text/edit.h"
#include "ui/controls/text/edit_ex.h"
#include "ui/controls/text/hot_key.h"
#include "ui/controls/text/label.h"
#include "ui/controls/text/log_label.h"

namespace ostrel::ui {
namespace {

template <typename Control>
std::unique_ptr<DSControl> Make() {
  return std::make_unique<Control>();
}

struct ControlTag {
  std::wstring_view tag;
  std::unique_ptr<DSControl> (*make)();
};

constexpr ControlTag kControlTags[] = {
    {L"dscontainerui", Make<DSContainerUI>},
    {L"dslinearlayout", Make<DSLinearLayout>},
    {L"dsrelativelayout", Make<DSRelativeLayout>},

    {L"dstab", Make<DSTab>},
    {L"dsbox", Make<DSBox>},
    {L"dstoolbar", Make<DSToolBar>},

    {L"dsbutton", Make<DSButton>},
    {L"dsbitmapbutton", Make<DSBitmapButton>},
    {L"dssimplebmpbutton", Make<DSSimpleBmpButton>},
    {L"dsbitmapmaskbutton", Make<DSBitmapMaskButton>},
    {L"dsoptionbutton", Make<DSOptionButton>},
    {L"dscheckbutton", Make<DSCheckButton>},
    {L"dsdropdownbutton", Make<DSDropdownButton>},
    {L"dspretteybtn", Make<DSPretteyBtn>},
    {L"dstabbutton", Make<DSTabButton>},
    {L"dsboxbutton", Make<DSBoxButton>},

    {L"dsdropcombo", Make<DSDropCombo>},
    {L"dstable", Make<DSTable>},
    {L"dssubitem", Make<DSSubItem>},

    {L"dsstepbutton", Make<DSStepButton>},
    {L"dsline", Make<DSLine>},
    {L"dsprogress", Make<DSProgress>},

    {L"dslabel", Make<DSLabel>},
    {L"dstextlabel", Make<DSTextLabel>},
    {L"dswarningpane", Make<DSWarningPane>},
    {L"dsloglabel", Make<DSLogLabel>},
    {L"dsedit", Make<DSEdit>},
    {L"dseditex", Make<DSEditEx>},
    {L"dsmultilineedit", Make<DSMultiLineEditEx>},
    {L"dshotkey", Make<DSHotKey>},
};

bool IsTag(std::wstring_view tag, std::wstring_view known) {
  return tag.size() == known.size() && util::EqualsNoCase(tag, known);
}

/// The name is taken in any case, and the last attribute that has it counts.
std::wstring GetItemAttribute(const TiXmlElement& item, std::wstring_view wanted) {
  std::wstring found;
  ForEachAttribute(item, [&](const std::wstring& name, const std::wstring& value) {
    if (util::EqualsNoCase(name, wanted)) found = value;
  });
  return found;
}

void AddTabItem(const TiXmlElement& item, DSControl* parent) {
  DSTab* const strip = InterfaceOf<DSTab>(parent, kTabInterface);
  const std::wstring name = GetItemAttribute(item, L"name");
  if (!strip || name.empty()) return;
  strip->AddTab(GetItemAttribute(item, L"text").c_str(), GetItemAttribute(item, L"tip").c_str(),
                name.c_str(), strip->LoadSkinImage(GetItemAttribute(item, L"mask").c_str()));
}

void AddDropItem(const TiXmlElement& item, DSControl* parent) {
  DSDropCombo* const combo = InterfaceOf<DSDropCombo>(parent, kDropComboInterface);
  const std::wstring text = GetItemAttribute(item, L"text");
  if (combo && !text.empty()) combo->AddItem(text.c_str());
}

}  // namespace

std::unique_ptr<DSControl> CreateLibraryControl(std::wstring_view tag) {
  for (const ControlTag& entry : kControlTags) {
    if (IsTag(tag, entry.tag)) return entry.make();
  }
  return nullptr;
}

void AddItemElement(std::wstring_view tag, const TiXmlElement& element, DSControl* parent) {
  if (IsTag(tag, L"tabitem")) AddTabItem(element, parent);
  if (IsTag(tag, L"dropitem")) AddDropItem(element, parent);
}

}  // namespace ostrel::ui
