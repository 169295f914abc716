#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrel::rig {

/// The largest metalink document that an update reads.
constexpr size_t kLargestMetalink = 1024 * 1024;

/// The pattern's "%" replaced by 0, 1 ... up to `count`, less one, one after the other.
std::string Numbered(std::string_view pattern, size_t count);

/// In UTF-16, in either byte order, with or without a byte order mark.
std::string Utf16(std::wstring_view text, bool big_endian, bool mark);

/// A metalink document of about the largest size, listing 64 mirrors, each at `mirror`, and the
/// hashes of the installer's pieces, as a real one does.
std::string PlainMetalink(const std::string& mirror);

/// A valid metalink document of about the largest size that is elements through and through: as
/// many entries as a document may hold, the first of them listing `mirror`, and empty elements
/// behind them. Each element costs its reader more than any byte.
std::string DensestMetalink(const std::string& mirror);

/// A metalink document shaped to cost its reader the most, or to be read otherwise than it is
/// written.
struct MetalinkShape {
  const char* name;
  std::string document;
  /// Whether it names `mirror` as it is read; otherwise it is refused.
  bool read;
};

/// Each shape at about the largest size, naming `mirror` wherever it is read.
std::vector<MetalinkShape> HostileMetalinks(const std::string& mirror);

}  // namespace ostrel::rig
