/*
 * Turns a fetched metalink document into the name, mirrors and file count of one entry. The bytes
 * go through `WriteCanonicalMetalink` first, and only the markup it returns is loaded into MSXML
 * and walked from "metalink" through "files" and the chosen child to "resources". The node helpers
 * pass a null node or list along, so a missing level ends the walk with whatever was gathered by
 * then. The writer also calls `IsMirrorType` and `TakeMirrorAddress`, so a change to either
 * affects both passes.
 */
#include "download/metalink.h"

#include <msxml.h>
#include <shlwapi.h>

#include <cstdint>
#include <string_view>

#include "download/metalink_canonical.h"
#include "util/file.h"
#include "util/text.h"
#include "win/com.h"

namespace ostrel::download {
namespace {

using Microsoft::WRL::ComPtr;
using Node = ComPtr<IXMLDOMNode>;
using NodeList = ComPtr<IXMLDOMNodeList>;
using UniqueBstr = win::Unique<BSTR, SysFreeString>;

constexpr CLSID kDomDocumentClass{
    0x2933BF90, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
constexpr IID kDomDocumentInterface{
    0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

// `CoUninitialize` must balance each successful `CoInitialize`, including one that returns S_FALSE
// because the thread was already initialised. A failed one, as on a thread in another apartment
// mode, must not be balanced.
class ComScope {
 public:
  ComScope() = default;
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }

 private:
  HRESULT result_ = CoInitialize(nullptr);
};

ComPtr<IXMLDOMDocument> LoadDocument(std::string_view bytes) {
  ComPtr<IXMLDOMDocument> document;
  const auto stream =
      win::AdoptCom(SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
  // Loading is made synchronous before `load` is called, so the nodes are complete when it
  // returns.
  if (FAILED(CoCreateInstance(kDomDocumentClass, nullptr, CLSCTX_INPROC_SERVER,
                              kDomDocumentInterface, &document)) ||
      !stream || FAILED(document->put_async(VARIANT_FALSE)) ||
      FAILED(document->put_resolveExternals(VARIANT_FALSE)) ||
      FAILED(document->put_validateOnParse(VARIANT_FALSE))) {
    return nullptr;
  }
  // The variant only borrows the stream's pointer, so it is never cleared: `stream` keeps the one
  // reference and releases it.
  VARIANT source{};
  source.vt = VT_UNKNOWN;
  source.punkVal = stream.Get();
  VARIANT_BOOL loaded = VARIANT_FALSE;
  // As the parser sees it, too, the document has no document type.
  ComPtr<IXMLDOMDocumentType> type;
  // `load` reports a parse failure as S_FALSE, which `SUCCEEDED` would let through. `get_doctype`
  // likewise returns S_FALSE when there is none, so the pointer itself is tested.
  if (document->load(source, &loaded) != S_OK || !loaded || FAILED(document->get_doctype(&type)) ||
      type) {
    return nullptr;
  }
  return document;
}

// These take a null node or list for one without contents. A list is of children or of
// attributes; each is walked once, from its start.

NodeList GetChildren(const Node& node) {
  NodeList children;
  if (node) node->get_childNodes(&children);
  return children;
}

template <typename List>
Node GetNextNode(const ComPtr<List>& list) {
  Node node;
  if (list) list->nextNode(&node);
  return node;
}

bool IsNamed(const Node& node, std::wstring_view name) {
  UniqueBstr own_name;
  return node && SUCCEEDED(node->get_nodeName(own_name.Put())) &&
         util::EqualsNoCase(util::TextOrEmpty(own_name.Get()), name);
}

// The first match wins. The reset matters because the position belongs to the list, not to the
// caller.
template <typename List>
Node FindChildByName(const ComPtr<List>& list, std::wstring_view name) {
  if (list) list->reset();
  while (Node node = GetNextNode(list)) {
    if (IsNamed(node, name)) return node;
  }
  return nullptr;
}

std::optional<std::wstring> GetText(const Node& node, HRESULT (IXMLDOMNode::*get)(VARIANT*)) {
  VARIANT value{};
  // Clears the variant on every return, after the text has been copied out of it.
  const win::Unique<VARIANT*, VariantClear> owner(&value);
  if (!node || FAILED((node.Get()->*get)(&value)) || value.vt != VT_BSTR) return std::nullopt;
  return std::wstring(util::TextOrEmpty(value.bstrVal));
}

// The node must not be null; `ReadMirror` makes sure of that through `IsNamed`.
std::optional<std::wstring> GetAttributeText(const Node& node, std::wstring_view name) {
  ComPtr<IXMLDOMNamedNodeMap> attributes;
  if (node->get_attributes(&attributes) != S_OK) return std::nullopt;
  // Asking the map for the name would mind its letter case.
  return GetText(FindChildByName(attributes, name), &IXMLDOMNode::get_nodeValue);
}

std::optional<UrlRecord> ReadMirror(const Node& node) {
  if (!IsNamed(node, L"url")) return std::nullopt;
  const std::optional<std::wstring> type = GetAttributeText(node, L"type");
  if (!type || !IsMirrorType(*type)) return std::nullopt;
  const std::optional<std::wstring> address =
      TakeMirrorAddress(GetText(node, &IXMLDOMNode::get_nodeTypedValue).value_or(std::wstring()));
  return address ? CrackUrl(*address) : std::nullopt;
}

}  // namespace

bool IsMirrorType(std::wstring_view type) {
  return util::EqualsNoCase(type, L"http") || util::EqualsNoCase(type, L"ftp");
}

std::optional<std::wstring> TakeMirrorAddress(std::wstring_view text) {
  constexpr std::wstring_view kSpaces = L" \t\r\n";
  const size_t first = text.find_first_not_of(kSpaces);
  if (first == std::wstring_view::npos) return std::nullopt;
  const std::wstring_view address = text.substr(first, text.find_last_not_of(kSpaces) + 1 - first);
  if (!FitsAddress(address)) return std::nullopt;
  return std::wstring(address);
}

MetalinkChoice SplitMetalinkChoice(std::wstring url) {
  constexpr std::wstring_view kMark = L"#MetalinkFile";
  const size_t mark = url.find(kMark);
  if (mark == std::wstring::npos) return {std::move(url)};
  // Past 32 bits it stays too large: a number that wrapped would pick another entry.
  constexpr uint64_t kTooLarge = uint64_t{UINT32_MAX} + 1;
  uint64_t index = 0;
  for (const wchar_t digit : std::wstring_view(url).substr(mark + kMark.size())) {
    if (digit < L'0' || digit > L'9') break;
    // `index` is below 2^32 before each step, so the product fits in 64 bits. 4294967295 is still
    // accepted, while 4294967296 gives none.
    if (index < kTooLarge) index = index * 10 + (digit - L'0');
  }
  // Cut only now, since the loop above reads the digits from this same string.
  url.resize(mark);
  if (index >= kTooLarge) return {std::move(url), std::nullopt};
  return {std::move(url), static_cast<uint32_t>(index)};
}

MetalinkEntry ReadMetalinkEntry(const std::wstring& path, uint32_t file_index) {
  // A larger file reads as empty, and so as no document.
  const std::string bytes = util::ReadWholeFile(path, kMaxMetalinkDocumentSize);
  const std::optional<std::string> markup =
      bytes.empty() ? std::nullopt : WriteCanonicalMetalink(bytes, file_index);
  return markup ? WalkMetalinkMarkup(*markup, file_index) : MetalinkEntry();
}

MetalinkEntry WalkMetalinkMarkup(std::string_view markup, uint32_t file_index) {
  // Declared first so that it is destroyed last, after every COM pointer below has been released.
  const ComScope com;
  MetalinkEntry entry;
  const Node root = FindChildByName(GetChildren(LoadDocument(markup)), L"metalink");
  const NodeList files = GetChildren(FindChildByName(GetChildren(root), L"files"));
  LONG count = 0;
  if (!files || FAILED(files->get_length(&count))) return entry;
  // Counts every child node of "files", whatever its name.
  entry.file_count = count;

  Node file;
  // An index past the end leaves `file` null, and the entry then carries only the count.
  if (file_index < entry.file_count) files->get_item(file_index, &file);
  if (!IsNamed(file, L"file")) return entry;
  entry.name = GetAttributeText(file, L"name");
  const NodeList resources = GetChildren(FindChildByName(GetChildren(file), L"resources"));
  // The limit is on mirrors kept: a resource that `ReadMirror` turns down takes up no place.
  while (entry.mirrors.size() < kMaxMetalinkMirrors) {
    const Node resource = GetNextNode(resources);
    if (!resource) break;
    if (auto mirror = ReadMirror(resource)) entry.mirrors.push_back(std::move(*mirror));
  }
  return entry;
}

}  // namespace ostrel::download
