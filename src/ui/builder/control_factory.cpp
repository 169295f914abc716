#include "ui/builder/control_factory.h"

#include "ui/builder/xml_document.h"
#include "ui/controls/containers/container.h"
#include "ui/controls/containers/linear_layout.h"
#include "ui/controls/containers/relative_layout.h"
#include "ui/controls/indicators/line.h"
#include "ui/controls/indicators/progress.h"
#include "ui/controls/indicators/step_button.h"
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

    {L"dsstepbutton", Make<DSStepButton>},
    {L"dsline", Make<DSLine>},
    {L"dsprogress", Make<DSProgress>},

    {L"dslabel", Make<DSLabel>},
    {L"dstextlabel", Make<DSTextLabel>},
    {L"dswarningpane", Make<DSWarningPane>},
    {L"dsloglabel", Make<DSLogLabel>},
};

bool IsTag(std::wstring_view tag, std::wstring_view known) {
  return tag.size() == known.size() && util::EqualsNoCase(tag, known);
}

}  // namespace

std::unique_ptr<DSControl> CreateLibraryControl(std::wstring_view tag) {
  for (const ControlTag& entry : kControlTags) {
    if (IsTag(tag, entry.tag)) return entry.make();
  }
  return nullptr;
}

void AddItemElement(std::wstring_view /*tag*/, const TiXmlElement& /*element*/,
                    DSControl* /*parent*/) {}

}  // namespace ostrel::ui
