#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel::util {

/// An INI file read once and whole, for lookups that take little time however many keys it
/// holds. Reading and searching cost the same for any names of the same size: a file cannot
/// choose them to be slow. Names are found without regard to case, and the first of two sections
/// or keys of one name hides the other. A value reads as the system's profile functions give it:
/// trimmed, and without the quotes around it.
class IniSnapshot {
 public:
  IniSnapshot() = default;
  IniSnapshot(IniSnapshot&&) = default;
  IniSnapshot& operator=(IniSnapshot&&) = default;

  /// A missing file, one that cannot be read, and one above `size_limit` bytes all read as empty.
  static IniSnapshot Read(const std::wstring& path, size_t size_limit);

  /// From the bytes of a file: UTF-16 of either byte order or UTF-8 after their byte-order marks,
  /// else the ANSI code page.
  static IniSnapshot Parse(std::string_view bytes);

  bool HasSection(std::wstring_view section) const;

  /// Null when the section or the key is missing, or the key has no "=". Lives as long as this
  /// object.
  const std::wstring_view* Find(std::wstring_view section, std::wstring_view key) const;

 private:
  struct Entry {
    size_t section;
    std::wstring_view key;
    std::wstring_view value;
    bool has_value;

    std::pair<size_t, std::wstring_view> Name() const { return {section, key}; }
  };

  void ParseText(std::vector<wchar_t> text);
  void SortEntries();

  /// Every name and value points into this; the names in it are folded.
  std::vector<wchar_t> text_;
  /// Folded names to their order in the file. A tree, as no hash of names that the file chooses
  /// can be trusted to spread them.
  std::map<std::wstring_view, size_t> sections_;
  /// The entries that count, sorted by section and key, for a binary search.
  std::vector<Entry> entries_;
};

}  // namespace ostrel::util
