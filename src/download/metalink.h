#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "download/url_record.h"

namespace ostrel::download {

/// A metalink document names a file and its mirrors: far less than this. Read whole, a larger one
/// could keep the reader busy for seconds, out of reach of a cancel.
constexpr uint64_t kMaxMetalinkDocumentSize = 1024 * 1024;
/// Mirrors kept from one document; the rest are not read.
constexpr size_t kMaxMetalinkMirrors = 64;

// The parser's time grows with the square of the attributes of one element, with the namespaces
// declared times the names that look one up, and with each piece of text times the attributes of
// the elements around it. So a document of more than these is not parsed at all. A real one has a
// few of each, needs about six levels of elements, and has fewer tags than fit in its size once it
// lists the hashes of its pieces.
/// Start and end tags, comments, sections of character data and processing instructions.
constexpr size_t kMaxMetalinkTags = 65'536;
/// Of one element.
constexpr size_t kMaxMetalinkAttributes = 64;
/// Of one element and those around it together.
constexpr size_t kMaxMetalinkOpenAttributes = 64;
/// Levels of elements within elements.
constexpr size_t kMaxMetalinkDepth = 16;
/// The attributes of the elements around each piece of text, summed over the pieces. A real
/// document has a few hundred pieces among a dozen attributes.
constexpr size_t kMaxMetalinkTextWork = 512 * 1024;
constexpr size_t kMaxMetalinkNamespaces = 32;

/// What a Metalink 3.0 document says about one of its files.
struct MetalinkEntry {
  uint32_t file_count = 0;  ///< Of the whole document.
  std::optional<std::wstring> name;
  std::vector<UrlRecord> mirrors;
};

/// An address, and the entry of a metalink document that it asks for.
struct MetalinkChoice {
  std::wstring url;
  /// None when the number does not fit in 32 bits: no entry is meant, and a document fails.
  std::optional<uint32_t> file_index = 0;
};

/// The address is cut at its first "#MetalinkFile", which never reaches the server. The digits
/// right after that mark number the entry, from 0; without digits the first entry is meant.
MetalinkChoice SplitMetalinkChoice(std::wstring url);

/// Reads as far as the document allows; one that cannot be parsed, is too large, has a document
/// type declaration, goes beyond one of the bounds of its shape, or is in an encoding other than
/// UTF-8, UTF-16, US-ASCII, ISO-8859, windows-125x, GBK and GB2312 gives nothing. No other file or
/// address is ever opened. Initialises COM on the calling thread meanwhile.
MetalinkEntry ReadMetalinkEntry(const std::wstring& path, uint32_t file_index);

}  // namespace ostrel::download
