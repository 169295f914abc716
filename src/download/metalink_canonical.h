#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::download {

/// The mirrors among the chosen entry's resources that are read, from the first: "url" elements
/// that the walk takes (`IsMirrorType`, `TakeMirrorAddress`), however many it skips. Those behind
/// them are not read. A real document lists a few dozen mirrors.
constexpr size_t kMaxMetalinkUrls = 256;
/// Nodes among the children of "files": MSXML spends as much on each as on a real entry, which
/// takes some hundred bytes. A real document lists a few files.
constexpr uint32_t kMaxMetalinkFilesChildren = 16'384;

/// Reads an outside metalink document once, with expat, and writes the little of it that the walk
/// over the document's nodes can reach, as a document of UTF-8 that MSXML reads in its place: the
/// element "metalink" and its "files", a stand-in for each of the children of "files" as MSXML
/// counts them, and at the entry's place, when that is a "file", its "name", its "resources" and
/// their "url" children with their "type" and their text. Names are compared as the walk compares
/// them, and the first that matches is taken. A name longer than the engine would keep is cut; a
/// mirror is written as the walk takes it, trimmed, or left out when the walk would not take it.
///
/// None when the document is not well formed, has a document type, has more children of "files"
/// than the bound, or is in an encoding other than UTF-8, UTF-16, US-ASCII, ISO-8859-n,
/// windows-125n, GBK or GB2312, or when its declaration names an encoding that its first bytes
/// contradict. No entity outside the document is ever read. The time taken grows with the size of
/// the document, whatever its shape.
std::optional<std::string> WriteCanonicalMetalink(std::string_view document, uint32_t file_index);

}  // namespace ostrel::download
