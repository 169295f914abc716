#include "download/metalink_markup.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "download/metalink.h"
#include "util/text.h"

namespace ostrel::download {
namespace {

/// How the bytes of a document make its code units.
enum class Encoding { kEightBit, kLittleEndian16, kBigEndian16 };

/// What the first bytes tell of the encoding, as XML's rules for guessing it have it, and how many
/// of them are a byte order mark.
struct Guess {
  std::optional<Encoding> encoding;
  size_t mark = 0;
};

Guess GuessEncoding(std::string_view bytes) {
  const struct {
    std::string_view start;
    std::optional<Encoding> encoding;
    size_t mark;
  } kStarts[] = {
      {"\xEF\xBB\xBF", Encoding::kEightBit, 3},
      {"\xFF\xFE", Encoding::kLittleEndian16, 2},
      {"\xFE\xFF", Encoding::kBigEndian16, 2},
      {std::string_view("<\0?\0", 4), Encoding::kLittleEndian16, 0},
      {std::string_view("\0<\0?", 4), Encoding::kBigEndian16, 0},
      // EBCDIC, which is not read here.
      {"\x4C\x6F\xA7\x94", std::nullopt, 0},
  };
  for (const auto& [start, encoding, mark] : kStarts) {
    if (bytes.starts_with(start)) return {encoding, mark};
  }
  // Anything else is UTF-8 or another encoding that keeps ASCII's bytes, or no document at all.
  return {Encoding::kEightBit, 0};
}

struct ByteRange {
  uint8_t first;
  uint8_t last;
  constexpr bool Holds(uint8_t byte) const { return byte >= first && byte <= last; }
};

/// The bytes that begin a character of two in an 8-bit encoding, and those that may end one. The
/// second can look like ASCII, ']' among others.
struct DoubleBytes {
  ByteRange lead;
  ByteRange trails[2];
};
constexpr DoubleBytes kSimplifiedChinese = {{0x81, 0xFE}, {{0x40, 0x7E}, {0x80, 0xFE}}};

/// An encoding that a declaration may name. In each, every character of markup is one unit, and
/// a unit of markup is never part of another character.
struct KnownEncoding {
  std::wstring_view name;
  bool prefix;
  Encoding family;
  const DoubleBytes* double_bytes = nullptr;
};

const KnownEncoding* FindEncoding(std::wstring_view name, Encoding family) {
  // In either byte order: the guess has told which.
  constexpr Encoding k16 = Encoding::kLittleEndian16;
  static constexpr KnownEncoding kEncodings[] = {
      {L"UTF-8", false, Encoding::kEightBit},
      {L"US-ASCII", false, Encoding::kEightBit},
      {L"ISO-8859-", true, Encoding::kEightBit},
      {L"windows-125", true, Encoding::kEightBit},
      {L"GBK", false, Encoding::kEightBit, &kSimplifiedChinese},
      {L"GB2312", false, Encoding::kEightBit, &kSimplifiedChinese},
      {L"UTF-16", false, k16},
      {L"UTF-16LE", false, k16},
      {L"UTF-16BE", false, k16},
      {L"UCS-2", false, k16},
      {L"ISO-10646-UCS-2", false, k16},
  };
  const bool eight_bit = family == Encoding::kEightBit;
  for (const KnownEncoding& known : kEncodings) {
    const std::wstring_view compared = known.prefix ? name.substr(0, known.name.size()) : name;
    if ((known.family == Encoding::kEightBit) == eight_bit &&
        util::EqualsNoCase(compared, known.name)) {
      return &known;
    }
  }
  return nullptr;
}

/// The code units behind the mark; a character of two bytes is one unit that is no markup. None
/// when a unit is NUL: no document holds that character, so a NUL shows an encoding that the guess
/// did not see, such as UCS-4. None too for a character cut short.
std::optional<std::wstring> ReadUnits(std::string_view bytes, Encoding encoding,
                                      const DoubleBytes* double_bytes = nullptr) {
  constexpr wchar_t kDoubleByteCharacter = 0xFFFD;
  const size_t width = encoding == Encoding::kEightBit ? 1 : 2;
  if (bytes.size() % width != 0) return std::nullopt;
  std::wstring units;
  units.reserve(bytes.size() / width);
  for (size_t at = 0; at < bytes.size(); at += width) {
    const auto first = static_cast<uint8_t>(bytes[at]);
    if (double_bytes && double_bytes->lead.Holds(first)) {
      const auto second = at + 1 < bytes.size() ? static_cast<uint8_t>(bytes[at + 1]) : uint8_t{0};
      if (!double_bytes->trails[0].Holds(second) && !double_bytes->trails[1].Holds(second)) {
        return std::nullopt;
      }
      units += kDoubleByteCharacter;
      ++at;
      continue;
    }
    const auto second = width == 2 ? static_cast<uint8_t>(bytes[at + 1]) : uint8_t{0};
    const wchar_t unit = static_cast<wchar_t>(
        encoding == Encoding::kBigEndian16 ? first << 8 | second : second << 8 | first);
    if (unit == L'\0') return std::nullopt;
    units += unit;
  }
  return units;
}

constexpr bool IsSpace(wchar_t unit) {
  return unit == L' ' || unit == L'\t' || unit == L'\r' || unit == L'\n';
}

/// Of a name that this reading knows to be one; the parser may know more.
constexpr bool IsAsciiNameStart(wchar_t unit) {
  return (unit >= L'a' && unit <= L'z') || (unit >= L'A' && unit <= L'Z') || unit == L'_' ||
         unit == L':';
}

class MarkupReader {
 public:
  explicit MarkupReader(std::wstring_view text) : text_(text) {}

  bool IsBounded() {
    while (at_ < text_.size()) {
      const wchar_t unit = text_[at_];
      // A reference or markup ends a piece of text, which costs the parser a look at each
      // attribute of the elements around it.
      if ((unit == L'<' || unit == L'&') &&
          (text_work_ += open_attributes_) > kMaxMetalinkTextWork) {
        return false;
      }
      if (unit != L'<') {
        ++at_;
        continue;
      }
      if (++tags_ > kMaxMetalinkTags || !ReadMarkup()) return false;
    }
    return true;
  }

 private:
  bool Sees(std::wstring_view what) const { return text_.substr(at_).starts_with(what); }

  /// Moves past the next `end`.
  bool SkipPast(std::wstring_view end) {
    const size_t found = text_.find(end, at_);
    if (found == std::wstring_view::npos) return false;
    at_ = found + end.size();
    return true;
  }

  bool ReadMarkup() {
    if (Sees(L"<?")) {
      // Without a target the parser would go on reading what follows as content.
      at_ += 2;
      return at_ < text_.size() && IsAsciiNameStart(text_[at_]) && SkipPast(L"?>");
    }
    if (Sees(L"<!--")) {
      // A comment holds no "--" but at its end.
      at_ += 4;
      return SkipPast(L"--") && at_ < text_.size() && text_[at_++] == L'>';
    }
    if (Sees(L"<![CDATA[")) {
      at_ += 9;
      return !open_.empty() && SkipPast(L"]]>");
    }
    // A document type, or nothing that the parser reads.
    if (Sees(L"<!")) return false;
    if (Sees(L"</")) return ReadEndTag();
    return ReadStartTag();
  }

  bool ReadEndTag() {
    const size_t end = text_.find_first_of(L"<>\"'", at_ + 2);
    if (end == std::wstring_view::npos || text_[end] != L'>') return false;
    at_ = end + 1;
    if (!open_.empty()) {
      open_attributes_ -= open_.back();
      open_.pop_back();
    }
    return true;
  }

  bool ReadStartTag() {
    size_t attributes = 0;
    wchar_t quote = 0;
    wchar_t previous = 0;
    size_t word = std::wstring_view::npos;
    bool named = false;
    for (++at_; at_ < text_.size(); previous = text_[at_++]) {
      const wchar_t unit = text_[at_];
      // The parser ends a value at a '<' and reads on from there.
      if (unit == L'<') return false;
      if (quote) {
        if (unit == quote) quote = 0;
        continue;
      }
      const bool in_word = !IsSpace(unit) && unit != L'=' && unit != L'/' && unit != L'>' &&
                           unit != L'"' && unit != L'\'';
      if (in_word) {
        if (word == std::wstring_view::npos) word = at_;
        continue;
      }
      if (word != std::wstring_view::npos) {
        // The first word names the element, the others its attributes.
        if (named && IsNamespaceDeclaration(text_.substr(word, at_ - word)) &&
            ++namespaces_ > kMaxMetalinkNamespaces) {
          return false;
        }
        named = true;
        word = std::wstring_view::npos;
      }
      if (unit == L'"' || unit == L'\'') {
        quote = unit;
      } else if (unit == L'=' && ++attributes > kMaxMetalinkAttributes) {
        return false;
      } else if (unit == L'>') {
        ++at_;
        return Open(attributes, previous == L'/');
      }
    }
    return false;
  }

  static bool IsNamespaceDeclaration(std::wstring_view name) {
    return name == L"xmlns" || name.starts_with(L"xmlns:");
  }

  /// The element's attributes count among those of the open elements while it is read, and
  /// until its end tag when it has contents.
  bool Open(size_t attributes, bool empty) {
    if (open_.size() == kMaxMetalinkDepth ||
        open_attributes_ + attributes > kMaxMetalinkOpenAttributes) {
      return false;
    }
    if (empty) return true;
    open_.push_back(attributes);
    open_attributes_ += attributes;
    return true;
  }

  std::wstring_view text_;
  size_t at_ = 0;
  size_t tags_ = 0;
  size_t namespaces_ = 0;
  /// The attributes of each open element, outermost first.
  std::vector<size_t> open_;
  size_t open_attributes_ = 0;
  /// The attributes around each piece of text so far, summed.
  size_t text_work_ = 0;
};

/// The encoding that a declaration at the start names, or an empty text without one. None when
/// the declaration cannot be read.
std::optional<std::wstring> DeclaredEncoding(std::wstring_view text) {
  constexpr std::wstring_view kStart = L"<?xml";
  if (!text.starts_with(kStart) || text.size() == kStart.size() || !IsSpace(text[kStart.size()])) {
    return std::wstring();
  }
  const size_t end = text.find(L"?>");
  if (end == std::wstring_view::npos) return std::nullopt;
  std::wstring_view rest = text.substr(kStart.size(), end - kStart.size());
  const auto skip_spaces = [&] {
    while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
  };
  // Each pseudo-attribute is a name, '=' and a quoted value, with spaces between them.
  for (skip_spaces(); !rest.empty(); skip_spaces()) {
    const size_t equals = rest.find(L'=');
    if (equals == std::wstring_view::npos) return std::nullopt;
    std::wstring_view name = rest.substr(0, equals);
    while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
    rest.remove_prefix(equals + 1);
    skip_spaces();
    if (rest.empty() || (rest.front() != L'"' && rest.front() != L'\'')) return std::nullopt;
    const size_t close = rest.find(rest.front(), 1);
    if (close == std::wstring_view::npos) return std::nullopt;
    if (name == L"encoding") return std::wstring(rest.substr(1, close - 1));
    rest.remove_prefix(close + 1);
  }
  return std::wstring();
}

}  // namespace

bool HasBoundedMarkup(std::string_view bytes) {
  const Guess guess = GuessEncoding(bytes);
  if (!guess.encoding) return false;
  bytes.remove_prefix(guess.mark);
  std::optional<std::wstring> text = ReadUnits(bytes, *guess.encoding);
  const std::optional<std::wstring> declared = text ? DeclaredEncoding(*text) : std::nullopt;
  if (!declared) return false;
  if (!declared->empty()) {
    const KnownEncoding* known = FindEncoding(*declared, *guess.encoding);
    if (!known) return false;
    if (known->double_bytes) {
      // After a mark the parser may well read UTF-8, whose bytes these pairs would cut apart.
      if (guess.mark) return false;
      text = ReadUnits(bytes, *guess.encoding, known->double_bytes);
    }
  }
  return text && MarkupReader(*text).IsBounded();
}

}  // namespace ostrel::download
