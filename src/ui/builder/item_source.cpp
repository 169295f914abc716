#include "ui/builder/item_source.h"

#include "ui/builder/layout_builder.h"
#include "ui/core/child_list.h"
#include "util/text.h"

namespace ostrel::ui {
namespace {

constexpr size_t kItemNameCapacity = 260;

}  // namespace

void DSItemSource::Bind(DSControl* owner, const wchar_t* prefix, bool clear) {
  if (!owner || !prefix) return;
  owner_ = owner;
  prefix_ = prefix;
  DSChildList* const children = ChildListOf(owner);
  if (clear && children) children->RemoveAll();
  for (int index = 0; owner_ && index < GetItemCount(); ++index) {
    if (DSControl* const item = CreateItem(index)) SetUpItem(*item, index);
  }
}

DSControl* DSItemSource::CreateItem(int /*index*/) {
  if (!owner_) return nullptr;
  return DSLayoutBuilder().BuildFromFile(template_file_.c_str(), owner_->GetHost(), owner_.Get());
}

void DSItemSource::SetTemplateFile(const wchar_t* path) {
  if (path) template_file_ = path;
}

void DSItemSource::NameItem(DSControl& item, int index) const {
  const std::wstring name = util::FormatWide(L"%s_%d", prefix_.c_str(), index);
  item.SetName(util::CutText(name, kItemNameCapacity).c_str());
}

}  // namespace ostrel::ui
