#pragma once

#include "win/windows.h"

#include <tinyxml.h>

#include <optional>
#include <string>
#include <string_view>

#include "util/code_page.h"

// Reading the UTF-8 documents that hold layouts and item data.

namespace ostrel::ui {

/// A document that nests deeper is refused whole: parsing, building and painting all recurse.
constexpr int kMaxXmlDepth = 128;

/// False for an error, in which case the document holds what came before it.
bool ParseXml(std::string text, TiXmlDocument& document);

/// False when the file cannot be read, or is not well-formed.
bool LoadXmlFile(const std::wstring& path, TiXmlDocument& document);

/// The bytes of a resource; nothing when it is missing or an argument is null.
std::optional<std::string> LoadResourceText(HMODULE module, const wchar_t* type,
                                            const wchar_t* name);

// A null text, and one that cannot be converted, give an empty one.
inline std::string WideToUtf8(const wchar_t* text) { return util::WideToUtf8String(text); }
inline std::wstring Utf8ToWide(const char* text) { return util::Utf8ToWideString(text); }

/// Calls `visit` with a reference to each child element, in document order.
template <typename Visit>
void ForEachElement(const TiXmlNode& parent, Visit visit) {
  for (const auto* child = parent.FirstChildElement(); child; child = child->NextSiblingElement()) {
    visit(*child);
  }
}

/// Calls `visit` with the name and the value of each attribute, in document order.
template <typename Visit>
void ForEachAttribute(const TiXmlElement& element, Visit visit) {
  for (const auto* pair = element.FirstAttribute(); pair; pair = pair->Next()) {
    visit(Utf8ToWide(pair->Name()), Utf8ToWide(pair->Value()));
  }
}

}  // namespace ostrel::ui
