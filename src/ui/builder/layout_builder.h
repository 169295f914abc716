#pragma once

#include "win/windows.h"

#include <functional>
#include <memory>
#include <string>

#include "ui/core/control.h"
#include "ui/core/control_host.h"

class TiXmlDocument;
class TiXmlElement;

namespace ostrel::ui {

/// Turns an XML layout into controls, on the thread of the host's window. It owns nothing, and can
/// be used for any number of builds.
///
/// Each top element becomes a child of `parent`, which must be a container, or without a parent
/// the host's root. A first element named "root" instead makes a plain container the host's root
/// and builds its children there.
///
/// A build gives the control of the last top element. It gives null for a null argument other than
/// `parent`, a document without an element, and when memory runs out. Nothing is reported, and
/// what was built before a failure stays.
class DSLayoutBuilder {
 public:
  virtual DSControl* BuildFromText(const wchar_t* text, DSControlHost* host, DSControl* parent);
  /// The text is UTF-8. A malformed one is built as far as it could be read.
  virtual DSControl* BuildFromNarrowText(const char* text, DSControlHost* host, DSControl* parent);
  /// A malformed file builds nothing.
  virtual DSControl* BuildFromFile(const wchar_t* path, DSControlHost* host, DSControl* parent);
  virtual DSControl* BuildFromResource(HMODULE module, const wchar_t* type, const wchar_t* name,
                                       DSControlHost* host, DSControl* parent);

  /// Asked for every element before the library's own tags are; null leaves it to them.
  virtual std::unique_ptr<DSControl> CreateCustomControl(const std::wstring& /*tag*/) {
    return nullptr;
  }
  /// Makes the element's control, attaches it, applies the attributes that are not empty, and then
  /// builds the children of a container. Null for an unknown tag, whose children are skipped, and
  /// for an item, which only adds an entry to its parent.
  virtual DSControl* CreateControlByTag(const TiXmlElement& element, DSControl* parent);
  /// `CreateControlByTag` for each child element. Always false.
  virtual bool BuildChildren(const TiXmlElement& element, DSControl* parent);

  virtual ~DSLayoutBuilder() = default;

 protected:
  /// Null outside a build.
  DSControlHost* GetHost() const { return host_.Get(); }

 private:
  /// `read` fills the document, and says whether to build it.
  DSControl* Build(const std::function<bool(TiXmlDocument&)>& read, DSControlHost* host,
                   DSControl* parent);
  DSControl* BuildDocument(const TiXmlDocument& document, DSControl* parent);
  DSControl* Attach(std::unique_ptr<DSControl> control, DSControl* parent);

  Weak<DSControlHost> host_;
};

}  // namespace ostrel::ui
