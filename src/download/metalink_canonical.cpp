#include "download/metalink_canonical.h"

#include "win/windows.h"

#include <expat.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "download/metalink.h"
#include "download/xml_arena.h"
#include "download/xml_code_pages.h"
#include "util/code_page.h"
#include "util/text.h"

namespace ostrel::download {
namespace {

using UniqueParser = std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)>;

constexpr std::string_view kSpaces = " \t\r\n";

bool IsAllSpace(std::string_view text) {
  return text.find_first_not_of(kSpaces) == std::string_view::npos;
}

/// As the walk compares a node's name: without regard to case, letter by letter in UTF-16.
bool IsNamed(const char* name, std::wstring_view wanted) {
  const std::string_view own(name);
  const bool ascii = std::ranges::all_of(own, [](char letter) { return letter >= 0; });
  // An ASCII name has as many units as bytes; no letter takes more than three bytes in UTF-8 for
  // each unit that it takes in UTF-16.
  if (ascii ? own.size() != wanted.size() : own.size() > 3 * wanted.size()) return false;
  return util::EqualsNoCase(util::Utf8ToWideString(own), wanted);
}

/// The value of the first attribute so named, as the walk finds it.
const char* FindAttribute(const char** attributes, std::wstring_view name) {
  for (; attributes[0]; attributes += 2) {
    if (IsNamed(attributes[0], name)) return attributes[1];
  }
  return nullptr;
}

/// An attribute of MSXML's reading of white space: true to keep it, false to drop it where it
/// stands alone, none to leave it to the enclosing element.
std::optional<bool> KeepsSpace(const char** attributes) {
  for (; attributes[0]; attributes += 2) {
    if (std::string_view(attributes[0]) != "xml:space") continue;
    if (std::string_view(attributes[1]) == "preserve") return true;
    if (std::string_view(attributes[1]) == "default") return false;
  }
  return std::nullopt;
}

/// Escaped for an attribute's value or for text: the parser that reads it again gives back these
/// very letters, white space included.
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char letter : text) {
    switch (letter) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        out += letter;
    }
  }
}

/// The text cut to at most `capacity` UTF-16 units, never inside a letter.
std::string_view CutUtf8(std::string_view text, size_t capacity) {
  size_t units = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    const auto value = static_cast<uint8_t>(text[at]);
    if ((value & 0xC0) == 0x80) continue;
    units += value >= 0xF0 ? 2 : 1;
    if (units > capacity) return text.substr(0, at);
  }
  return text;
}

class CanonicalWriter {
 public:
  CanonicalWriter(std::string_view document, uint32_t file_index)
      : document_(document), file_index_(file_index) {}

  std::optional<std::string> Write() {
    if (!Parse() || children_ > kMaxMetalinkFilesChildren) return std::nullopt;
    if (!has_root_) out_ += "<x/>";
    return std::move(out_);
  }

 private:
  /// Where the walk over the document's nodes stands.
  enum class Stage {
    kDocument,  // looks for "metalink" among the document's children
    kMetalink,  // for "files" among those of "metalink"
    kFiles,     // counts those of "files"
    kDone,      // nothing more can change what the walk finds
  };
  /// Within the chosen entry.
  enum class Entry { kOutside, kFile, kResources, kRead };
  /// The last child of "files" that MSXML keeps, as far as the next one goes.
  enum class LastChild { kNone, kText, kCdata, kOther };

  // The depths of the elements that the walk can reach: the document's element is at 0.
  static constexpr int kFilesDepth = 1;
  static constexpr int kChildDepth = 2;
  static constexpr int kResourcesDepth = 3;
  static constexpr int kUrlDepth = 4;

  bool Parse() {
    const XmlArena arena;
    const UniqueParser parser(XML_ParserCreate_MM(nullptr, &XmlArena::kSuite, nullptr),
                              XML_ParserFree);
    if (!parser) return false;
    parser_ = parser.get();
    XML_SetUserData(parser_, this);
    XML_SetXmlDeclHandler(parser_, Call<&CanonicalWriter::OnDeclaration>);
    XML_SetUnknownEncodingHandler(parser_, ReadThroughCodePage, nullptr);
    XML_SetStartDoctypeDeclHandler(parser_, Call<&CanonicalWriter::OnDocumentType>);
    XML_SetElementHandler(parser_, Call<&CanonicalWriter::OnStart>, Call<&CanonicalWriter::OnEnd>);
    XML_SetCharacterDataHandler(parser_, Call<&CanonicalWriter::OnText>);
    XML_SetCommentHandler(parser_, Call<&CanonicalWriter::OnComment>);
    XML_SetProcessingInstructionHandler(parser_, Call<&CanonicalWriter::OnInstruction>);
    XML_SetCdataSectionHandler(parser_, Call<&CanonicalWriter::OnCdataStart>,
                               Call<&CanonicalWriter::OnCdataEnd>);
    const bool parsed = XML_Parse(parser_, document_.data(), static_cast<int>(document_.size()),
                                  XML_TRUE) == XML_STATUS_OK;
    parser_ = nullptr;
    return parsed && !refused_;
  }

  /// Runs a handler for the parser, which is C: what fails in it ends the parse.
  template <auto handler, typename... Arguments>
  static void Call(void* self, Arguments... arguments) noexcept {
    auto& writer = *static_cast<CanonicalWriter*>(self);
    try {
      (writer.*handler)(arguments...);
    } catch (const std::exception&) {
      writer.Refuse();
    }
  }

  void Refuse() {
    refused_ = true;
    XML_StopParser(parser_, XML_FALSE);
  }

  void OnDeclaration(const char*, const char* encoding, int) {
    // A mark of UTF-8 says what the document is in, and a declaration cannot take it back.
    if (encoding && document_.starts_with("\xEF\xBB\xBF") &&
        !util::EqualsNoCase(util::Utf8ToWideString(encoding), L"UTF-8")) {
      Refuse();
    }
  }

  void OnDocumentType(const char*, const char*, const char*, int) { Refuse(); }

  void OnStart(const char* name, const char** attributes) {
    const int depth = depth_++;
    switch (stage_) {
      case Stage::kDocument:
        has_root_ = true;
        if (IsNamed(name, L"metalink")) {
          stage_ = Stage::kMetalink;
          keeps_space_ = KeepsSpace(attributes).value_or(false);
          Open(name);
        } else {
          out_ += "<x/>";
          stage_ = Stage::kDone;
        }
        return;
      case Stage::kMetalink:
        if (depth == kFilesDepth && IsNamed(name, L"files")) {
          stage_ = Stage::kFiles;
          keeps_space_ = KeepsSpace(attributes).value_or(keeps_space_);
          Open(name);
        }
        return;
      case Stage::kFiles:
        if (depth == kChildDepth) {
          AddChild(LastChild::kOther, [&] { return OpenEntry(name, attributes); });
        } else if (entry_ == Entry::kFile && depth == kResourcesDepth &&
                   IsNamed(name, L"resources")) {
          entry_ = Entry::kResources;
          Open(name);
        } else if (entry_ == Entry::kResources && depth == kUrlDepth && IsNamed(name, L"url") &&
                   mirrors_ < kMaxMetalinkUrls) {
          // Only a mirror of a type that the walk takes is read further, and counts.
          const char* type = FindAttribute(attributes, L"type");
          if (type && IsMirrorType(util::Utf8ToWideString(type))) {
            url_type_ = type;
            address_.emplace();
          }
        }
        return;
      default:
        return;
    }
  }

  void OnEnd(const char*) {
    const int depth = --depth_;
    if (stage_ == Stage::kMetalink && depth == 0) {
      Close();
      stage_ = Stage::kDone;
    } else if (stage_ != Stage::kFiles) {
      return;
    } else if (depth == kFilesDepth) {
      EndRun();
      Close();
      Close();
      stage_ = Stage::kDone;
    } else if (depth == kChildDepth && entry_ != Entry::kOutside) {
      if (entry_ == Entry::kResources) Close();
      Close();
      entry_ = Entry::kOutside;
    } else if (depth == kResourcesDepth && entry_ == Entry::kResources) {
      Close();
      entry_ = Entry::kRead;
    } else if (depth == kUrlDepth && address_) {
      EndUrl();
    }
  }

  void OnText(const char* text, int length) {
    const std::string_view piece(text, length);
    if (address_) *address_ += piece;
    if (stage_ != Stage::kFiles || depth_ != kChildDepth || in_cdata_) return;
    in_run_ = true;
    run_counts_ = run_counts_ || keeps_space_ || !IsAllSpace(piece);
  }

  void OnComment(const char*) {
    AddChildAtDepth(LastChild::kOther, [] { return false; });
  }

  void OnInstruction(const char* target, const char*) {
    // An instruction so named is the node that the walk takes, and finds nothing in.
    const auto take = [&](std::wstring_view wanted) {
      if (!IsNamed(target, wanted)) return false;
      out_ += "<?" + std::string(target) + "?>";
      stage_ = Stage::kDone;
      return true;
    };
    if (stage_ == Stage::kDocument && depth_ == 0) {
      take(L"metalink");
    } else if (stage_ == Stage::kMetalink && depth_ == kFilesDepth) {
      take(L"files");
    } else if (stage_ == Stage::kFiles && entry_ == Entry::kFile && depth_ == kResourcesDepth &&
               IsNamed(target, L"resources")) {
      out_ += "<?" + std::string(target) + "?>";
      entry_ = Entry::kRead;
    } else {
      AddChildAtDepth(LastChild::kOther, [&] {
        if (!IsNamed(target, L"file")) return false;
        out_ += "<?" + std::string(target) + "?>";
        return true;
      });
    }
  }

  void OnCdataStart() {
    AddChildAtDepth(LastChild::kCdata, [] { return false; });
    in_cdata_ = true;
  }

  void OnCdataEnd() { in_cdata_ = false; }

  /// A child of "files" that is not text, when the event is one.
  template <typename Chosen>
  void AddChildAtDepth(LastChild kind, Chosen chosen) {
    if (stage_ == Stage::kFiles && depth_ == kChildDepth) AddChild(kind, chosen);
  }

  /// Counts a child of "files" as MSXML does, and writes it: the entry when it is at the chosen
  /// place and `chosen` writes it, a stand-in otherwise.
  template <typename Chosen>
  void AddChild(LastChild kind, Chosen chosen) {
    EndRun();
    // MSXML joins a section of character data to one just before it, white space between them
    // dropped.
    if (kind == LastChild::kCdata && last_child_ == LastChild::kCdata) return;
    last_child_ = kind;
    if (children_++ != file_index_ || !chosen()) WriteStandIn();
  }

  /// Text that stands alone as white space is dropped, unless white space is kept.
  void EndRun() {
    if (!in_run_) return;
    in_run_ = false;
    if (!std::exchange(run_counts_, false)) return;
    last_child_ = LastChild::kText;
    ++children_;
    WriteStandIn();
  }

  void WriteStandIn() {
    if (children_ > kMaxMetalinkFilesChildren) return Refuse();
    out_ += "<x/>";
  }

  bool OpenEntry(const char* name, const char** attributes) {
    if (!IsNamed(name, L"file")) return false;
    entry_ = Entry::kFile;
    out_ += '<';
    out_ += name;
    if (const char* file_name = FindAttribute(attributes, L"name")) {
      out_ += " name=\"";
      AppendEscaped(out_, CutUtf8(file_name, MAX_PATH));
      out_ += '"';
    }
    out_ += '>';
    names_.emplace_back(name);
    return true;
  }

  /// Writes the mirror when the walk takes its address, and counts it.
  void EndUrl() {
    const std::optional<std::wstring> address =
        TakeMirrorAddress(util::Utf8ToWideString(*address_));
    address_.reset();
    if (!address) return;
    ++mirrors_;
    out_ += "<url type=\"";
    AppendEscaped(out_, url_type_);
    out_ += "\">";
    AppendEscaped(out_, util::WideToUtf8String(*address));
    out_ += "</url>";
  }

  void Open(const char* name) {
    out_ += '<';
    out_ += name;
    out_ += '>';
    names_.emplace_back(name);
  }

  void Close() {
    out_ += "</" + names_.back() + ">";
    names_.pop_back();
  }

  std::string_view document_;
  uint32_t file_index_;
  XML_Parser parser_ = nullptr;
  bool refused_ = false;

  Stage stage_ = Stage::kDocument;
  Entry entry_ = Entry::kOutside;
  int depth_ = 0;
  bool has_root_ = false;
  /// Whether MSXML keeps white space that stands alone among the children of "files".
  bool keeps_space_ = false;
  uint32_t children_ = 0;
  LastChild last_child_ = LastChild::kNone;
  bool in_run_ = false;
  bool run_counts_ = false;
  bool in_cdata_ = false;
  /// Those that the walk takes.
  size_t mirrors_ = 0;
  std::string url_type_;
  /// The text of the mirror being read: its own and that of the elements within it, as its typed
  /// value gives it.
  std::optional<std::string> address_;

  std::string out_;
  /// Of the elements written and not yet closed.
  std::vector<std::string> names_;
};

}  // namespace

std::optional<std::string> WriteCanonicalMetalink(std::string_view document, uint32_t file_index) {
  return CanonicalWriter(document, file_index).Write();
}

}  // namespace ostrel::download
