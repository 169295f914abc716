#include "ui/builder/xml_document.h"

#include <algorithm>

#include "util/file.h"
#include "util/image_loading.h"

namespace ostrel::ui {
namespace {

constexpr size_t kLongestUtf8Sequence = 4;

/// What opens and closes the markup that is no start tag; the more particular first.
constexpr std::pair<std::string_view, std::string_view> kOtherMarkup[] = {
    {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<!", ">"}, {"<?", ">"}, {"</", ">"}};

/// The position of the ">" that ends the start tag at the beginning of the text.
size_t FindEndOfStartTag(std::string_view text) {
  size_t at = text.find_first_of("\"'>");
  while (at != std::string_view::npos && text[at] != '>') {
    at = text.find(text[at], at + 1);
    if (at != std::string_view::npos) at = text.find_first_of("\"'>", at + 1);
  }
  return at;
}

bool NestsTooDeeply(std::string_view text) {
  int depth = 0;
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
    text.remove_prefix(at);
    const auto* const other = std::ranges::find_if(
        kOtherMarkup, [text](const auto& markup) { return text.starts_with(markup.first); });
    if (other != std::end(kOtherMarkup)) {
      at = text.find(other->second, other->first.size());
      if (text.starts_with("</") && depth > 0) --depth;
      continue;
    }
    if (++depth > kMaxXmlDepth) return true;
    at = FindEndOfStartTag(text);
    if (at != std::string_view::npos && text[at - 1] == '/') --depth;
  }
  return false;
}

/// XML reads CR LF, and a CR alone, as LF.
std::string WithPlainLineEnds(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  char previous = 0;
  for (const char byte : text) {
    if (byte != '\n' || previous != '\r') plain += byte == '\r' ? '\n' : byte;
    previous = byte;
  }
  return plain;
}

}  // namespace

bool ParseXml(std::string text, TiXmlDocument& document) {
  document.Clear();
  if (NestsTooDeeply(text)) return false;
  // TinyXML steps over a whole character on seeing its first byte, even where the text ends there.
  text.append(kLongestUtf8Sequence, '\0');
  document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  return !document.Error();
}

bool LoadXmlFile(const std::wstring& path, TiXmlDocument& document) {
  // TinyXML would open the file by a narrow name, which not every path has.
  return ParseXml(WithPlainLineEnds(util::ReadWholeFile(path)), document);
}

std::optional<std::string> LoadResourceText(HMODULE module, const wchar_t* type,
                                            const wchar_t* name) {
  if (!module || !type || !name) return std::nullopt;
  const auto bytes = util::FindResourceBytes(module, name, type);
  if (!bytes.data()) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace ostrel::ui
