#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "download/url_record.h"

namespace ostrel::download {

/// A metalink document names a file and its mirrors: far less than this. Read whole, a larger one
/// could keep the reader busy for seconds, out of reach of a cancel.
constexpr uint64_t kMaxMetalinkDocumentSize = 1024 * 1024;
/// Mirrors kept from one document; the rest are not read.
constexpr size_t kMaxMetalinkMirrors = 64;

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

/// Whether the walk takes a "url" element of this "type": "http" or "ftp", in any letter case.
/// Every reader of a document asks this.
bool IsMirrorType(std::wstring_view type);

/// The address that the walk takes from the text of a "url" element of a type that it takes: the
/// text without the white space around it. None when nothing is left, or when the address does not
/// `FitsAddress`. Every reader of a document asks this; whether the address cracks is for
/// `CrackUrl` to say.
std::optional<std::wstring> TakeMirrorAddress(std::wstring_view text);

/// The address is cut at its first "#MetalinkFile", which never reaches the server. The digits
/// right after that mark number the entry, from 0; without digits the first entry is meant.
MetalinkChoice SplitMetalinkChoice(std::wstring url);

/// Reads the document that was fetched to the path as far as it allows, once, with expat
/// (metalink_canonical.h), and then what it holds of the entry through MSXML. A document too
/// large, or one that expat refuses, gives nothing. No other file or address is ever opened.
/// Initialises COM on the calling thread meanwhile.
MetalinkEntry ReadMetalinkEntry(const std::wstring& path, uint32_t file_index);

/// Walks a document's nodes through MSXML, as it stands: for markup that the library wrote
/// itself, never for outside markup. Initialises COM on the calling thread meanwhile.
MetalinkEntry WalkMetalinkMarkup(std::string_view markup, uint32_t file_index);

}  // namespace ostrel::download
