#include "ui/builder/layout_builder.h"

#include <new>

#include "ui/builder/control_factory.h"
#include "ui/builder/xml_document.h"
#include "ui/controls/containers/container.h"

namespace ostrel::ui {

DSControl* DSLayoutBuilder::BuildFromText(const wchar_t* text, DSControlHost* host,
                                          DSControl* parent) {
  return BuildFromNarrowText(WideToUtf8(text).c_str(), host, parent);
}

DSControl* DSLayoutBuilder::BuildFromNarrowText(const char* text, DSControlHost* host,
                                                DSControl* parent) {
  const auto read = [text](TiXmlDocument& document) {
    ParseXml(text, document);
    return true;
  };
  return text ? Build(read, host, parent) : nullptr;
}

DSControl* DSLayoutBuilder::BuildFromFile(const wchar_t* path, DSControlHost* host,
                                          DSControl* parent) {
  const auto read = [path](TiXmlDocument& document) { return LoadXmlFile(path, document); };
  return path ? Build(read, host, parent) : nullptr;
}

DSControl* DSLayoutBuilder::BuildFromResource(HMODULE module, const wchar_t* type,
                                              const wchar_t* name, DSControlHost* host,
                                              DSControl* parent) {
  const std::optional<std::string> text = LoadResourceText(module, type, name);
  return text ? BuildFromNarrowText(text->c_str(), host, parent) : nullptr;
}

DSControl* DSLayoutBuilder::Build(const std::function<bool(TiXmlDocument&)>& read,
                                  DSControlHost* host, DSControl* parent) {
  if (!host) return nullptr;
  // `CreateCustomControl` may run a build of its own in the middle of this one.
  const Weak<DSControlHost> outer_host = std::exchange(host_, host);
  DSControl* built = nullptr;
  try {
    TiXmlDocument document;
    if (read(document)) built = BuildDocument(document, parent);
  } catch (const std::bad_alloc&) {
    built = nullptr;
  }
  host_ = outer_host;
  return built;
}

DSControl* DSLayoutBuilder::BuildDocument(const TiXmlDocument& document, DSControl* parent) {
  const TiXmlElement* const first = document.FirstChildElement();
  if (first && util::EqualsNoCase(Utf8ToWide(first->Value()), L"root")) {
    const Weak root(Attach(std::make_unique<DSContainerUI>(), nullptr));
    if (root) BuildChildren(*first, root.Get());
    return root.Get();
  }
  const Weak watched_parent(parent);
  DSControl* last = nullptr;
  ForEachElement(document, [&](const TiXmlElement& element) {
    last = !parent || watched_parent ? CreateControlByTag(element, parent) : nullptr;
  });
  return last;
}

DSControl* DSLayoutBuilder::CreateControlByTag(const TiXmlElement& element, DSControl* parent) {
  const std::wstring tag = Utf8ToWide(element.Value());
  if (tag.empty()) return nullptr;
  std::unique_ptr<DSControl> made = CreateCustomControl(tag);
  if (!made) made = CreateLibraryControl(tag);
  if (!made) {
    AddItemElement(tag, element, parent);
    return nullptr;
  }

  // Attached first, because images, the default control and the tab order need the host.
  const Weak control(Attach(std::move(made), parent));
  ForEachAttribute(element, [&](const std::wstring& name, const std::wstring& value) {
    if (control && !value.empty()) control->SetAttribute(name.c_str(), value.c_str());
  });
  if (DSControl* const container = ContainerOf(control.Get())) BuildChildren(element, container);
  return control.Get();
}

bool DSLayoutBuilder::BuildChildren(const TiXmlElement& element, DSControl* parent) {
  const Weak watched_parent(parent);
  ForEachElement(element, [&](const TiXmlElement& child) {
    if (!parent || watched_parent) CreateControlByTag(child, parent);
  });
  return false;
}

DSControl* DSLayoutBuilder::Attach(std::unique_ptr<DSControl> control, DSControl* parent) {
  if (!parent) return host_ ? host_->AttachRoot(std::move(control)) : nullptr;
  DSChildList* const children = ChildListOf(parent);
  return children ? children->Add(std::move(control)) : nullptr;
}

}  // namespace ostrel::ui
