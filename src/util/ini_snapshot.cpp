#include "util/ini_snapshot.h"

#include "win/windows.h"

#include <algorithm>

#include "util/code_page.h"
#include "util/file.h"

namespace ostrel::util {
namespace {

constexpr std::string_view kUtf16Mark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::wstring_view kBlanks = L" \t\v\f";
/// Lines above the first header belong to a section that has no name, and nobody asks for.
constexpr size_t kNamelessSection = 0;
constexpr size_t kHiddenSection = SIZE_MAX;

bool IsBlank(wchar_t letter) { return kBlanks.find(letter) != kBlanks.npos; }

std::wstring_view Trim(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

size_t LineLength(std::wstring_view text) {
  return std::ranges::find_if(text,
                              [](wchar_t letter) { return letter == L'\r' || letter == L'\n'; }) -
         text.begin();
}

void FoldInPlace(wchar_t* name, size_t length) {
  bool plain = true;
  for (wchar_t* letter = name; letter != name + length; ++letter) {
    if (*letter >= L'a' && *letter <= L'z') *letter -= L'a' - L'A';
    plain = plain && *letter < 0x80;
  }
  // Names are nearly always plain letters and digits; the system knows the other alphabets.
  if (!plain) CharUpperBuffW(name, static_cast<DWORD>(length));
}

std::wstring Fold(std::wstring_view name) {
  std::wstring folded(name);
  FoldInPlace(folded.data(), folded.size());
  return folded;
}

std::wstring_view WithoutQuotes(std::wstring_view value) {
  const bool quoted = value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
                      value.back() == value.front();
  return quoted ? value.substr(1, value.size() - 2) : value;
}

std::vector<wchar_t> ToVector(std::wstring_view text) { return {text.begin(), text.end()}; }

std::vector<wchar_t> FromUtf16(std::string_view bytes, bool big_endian) {
  std::vector<wchar_t> text(bytes.size() / sizeof(wchar_t));
  bytes.copy(reinterpret_cast<char*>(text.data()), text.size() * sizeof(wchar_t));
  if (big_endian) {
    for (wchar_t& letter : text) letter = static_cast<wchar_t>(letter << 8 | letter >> 8);
  }
  return text;
}

}  // namespace

IniSnapshot IniSnapshot::Read(const std::wstring& path, size_t size_limit) {
  return Parse(ReadWholeFile(path, size_limit));
}

IniSnapshot IniSnapshot::Parse(std::string_view bytes) {
  std::vector<wchar_t> text;
  const bool big_endian = bytes.starts_with(kUtf16BigEndianMark);
  if (big_endian || bytes.starts_with(kUtf16Mark)) {
    text = FromUtf16(bytes.substr(kUtf16Mark.size()), big_endian);
  } else if (bytes.starts_with(kUtf8Mark)) {
    text = ToVector(Utf8ToWideString(bytes.substr(kUtf8Mark.size())));
  } else {
    text = ToVector(MultiByteToWide(bytes, CP_ACP));
  }
  IniSnapshot snapshot;
  snapshot.ParseText(std::move(text));
  return snapshot;
}

void IniSnapshot::ParseText(std::vector<wchar_t> text) {
  text_ = std::move(text);
  const auto writable = [this](std::wstring_view part) {
    return text_.data() + (part.data() - text_.data());
  };
  sections_.emplace(std::wstring_view(), kNamelessSection);
  size_t section = kNamelessSection;
  std::wstring_view rest(text_.data(), text_.size());
  while (!rest.empty()) {
    const size_t end = LineLength(rest);
    const std::wstring_view line = Trim(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (line.empty()) continue;
    if (const size_t close = line.rfind(L']'); line.front() == L'[' && close != line.npos) {
      const std::wstring_view name = Trim(line.substr(1, close - 1));
      FoldInPlace(writable(name), name.size());
      const auto [named, first] = sections_.emplace(name, sections_.size());
      section = first ? named->second : kHiddenSection;
      continue;
    }
    if (section == kHiddenSection) continue;
    const size_t equals = line.find(L'=');
    const std::wstring_view key = Trim(line.substr(0, equals));
    FoldInPlace(writable(key), key.size());
    const bool has_value = equals != line.npos;
    entries_.push_back(
        {section, key, has_value ? WithoutQuotes(Trim(line.substr(equals + 1))) : L"", has_value});
  }
  SortEntries();
}

void IniSnapshot::SortEntries() {
  // Stable, so that the first of two of one name in the file stays first, and is the one kept.
  std::ranges::stable_sort(entries_, [](const Entry& one, const Entry& other) {
    return one.section != other.section ? one.section < other.section : one.key < other.key;
  });
  const auto repeated =
      std::unique(entries_.begin(), entries_.end(),
                  [](const Entry& one, const Entry& other) { return one.Name() == other.Name(); });
  entries_.erase(repeated, entries_.end());
}

bool IniSnapshot::HasSection(std::wstring_view section) const {
  return sections_.contains(Fold(section));
}

const std::wstring_view* IniSnapshot::Find(std::wstring_view section, std::wstring_view key) const {
  const auto found_section = sections_.find(Fold(section));
  if (found_section == sections_.end()) return nullptr;
  const std::wstring folded = Fold(key);
  const std::pair<size_t, std::wstring_view> name(found_section->second, folded);
  const auto found = std::ranges::lower_bound(entries_, name, {}, &Entry::Name);
  if (found == entries_.end() || found->Name() != name || !found->has_value) return nullptr;
  return &found->value;
}

}  // namespace ostrel::util
