#include "rig/metalink_shapes.h"

#include <string_view>

namespace ostrel::rig {
namespace {

std::string Repeated(std::string_view unit, size_t count) {
  std::string text;
  text.reserve(unit.size() * count);
  for (size_t index = 0; index < count; ++index) text += unit;
  return text;
}

std::string Mirror(const std::string& mirror) { return "<url type='http'>" + mirror + "</url>"; }

/// The installer's one entry with `urls` as its resources, `before` at the head of the document
/// and `after` behind the files. `before` may hold the document's declaration and attributes of
/// its element, which it opens.
std::string Frame(const std::string& urls, const std::string& after = "",
                  const std::string& root = "<metalink>") {
  return root + "<files><file name='setup.exe'><resources>" + urls + "</resources></file></files>" +
         after + "</metalink>";
}

/// The frame with `unit` repeated behind the files, within `open` and `close`, as often as fits.
std::string Filled(const std::string& mirror, std::string_view unit, const std::string& open = "",
                   const std::string& close = "") {
  const size_t room = kLargestMetalink - Frame(Mirror(mirror), open + close).size();
  return Frame(Mirror(mirror), open + Repeated(unit, room / unit.size()) + close);
}

/// The shape that got through the bounds of the old reading: 251 levels of elements with 64
/// attributes each, in UTF-16 whose declaration names the other byte order.
std::string SwitchesByteOrder(const std::string& mirror, bool big_endian, bool mark) {
  const std::string open = Repeated("<d" + Numbered(" a%=''", 64) + ">", 251);
  const std::string close = Repeated("</d>", 251);
  const std::string declared = big_endian ? "UTF-16LE" : "UTF-16BE";
  std::string text = "<?xml version='1.0' encoding='";
  text += declared;
  text += "'?>";
  text += Frame(Mirror(mirror), open + close);
  return Utf16(std::wstring(text.begin(), text.end()), big_endian, mark);
}

/// 32 prefixes bound to names of 16,384 letters that differ only in the last, then elements that
/// each carry one attribute of the same name in each.
std::string LongNamespaceNames(const std::string& mirror) {
  std::string declarations;
  for (int index = 0; index < 32; ++index) {
    declarations += " xmlns:p" + std::to_string(index) + "='urn:" + std::string(16'378, 'n') +
                    static_cast<char>('A' + index) + "'";
  }
  return Filled(mirror, "<e" + Numbered(" p%:a=''", 32) + "/>", "<n" + declarations + ">", "</n>");
}

/// Nested elements whose attributes are in namespaces named much as XML's own, around text.
std::string AroundNamespacedAttributes(const std::string& mirror, std::string_view text) {
  constexpr size_t kLevels = 16;
  constexpr size_t kPerLevel = 4;
  std::string declarations;
  for (size_t index = 0; index < kPerLevel; ++index) {
    declarations += " xmlns:p" + std::to_string(index) + "='http://www.w3.org/XML/1998/namespac" +
                    std::to_string(index) + "'";
  }
  const std::string open = "<d" + declarations + ">" +
                           Repeated("<d" + Numbered(" p%:space=''", kPerLevel) + ">", kLevels);
  return Filled(mirror, text, open, Repeated("</d>", kLevels + 1));
}

std::string ManyMirrors(const std::string& mirror) {
  // Each cracks only as far as its port, which does not fit.
  return Frame(Mirror(mirror) + Repeated("<url type='http'>http://127.0.0.1:99999/a</url>",
                                         (kLargestMetalink - Frame(Mirror(mirror)).size()) / 48));
}

std::string ManySkippedMirrors(const std::string& mirror) {
  // The walk skips each: none counts towards the mirrors read, so all are looked at.
  const std::string skipped = "<url type='http'/><url type='rsync'>a</url>";
  return Frame(
      Repeated(skipped, (kLargestMetalink - Frame(Mirror(mirror)).size()) / skipped.size()) +
      Mirror(mirror));
}

std::string LongestAddresses(const std::string& mirror) {
  const std::string address = "http://127.0.0.1:99999/" + std::string(2'060, 'a');
  const std::string url = Mirror(address);
  return Frame(Mirror(mirror) + Repeated(url, (kLargestMetalink - 200) / url.size() - 1));
}

std::string ManyPiecesOfOneUrl(const std::string& mirror) {
  const std::string frame = Frame(Mirror(mirror) + "<url type='http'>http://</url>");
  return Frame(Mirror(mirror) + "<url type='http'>http://" +
               Repeated("<b/>a", (kLargestMetalink - frame.size()) / 5) + "</url>");
}

std::string ManyChildrenOfFiles(const std::string& mirror) {
  const std::string frame = Frame(Mirror(mirror));
  const std::string children = Repeated("<a/>", (kLargestMetalink - frame.size()) / 4);
  return std::string(frame).insert(frame.find("</files>"), children);
}

std::string DeepestNesting(const std::string& mirror) {
  const size_t levels = (kLargestMetalink - Frame(Mirror(mirror)).size()) / 7;
  return Frame(Mirror(mirror), Repeated("<d>", levels) + Repeated("</d>", levels));
}

std::string ManyAttributesOnTheUrl(const std::string& mirror) {
  const std::string frame = Frame(Mirror(mirror));
  const size_t count = (kLargestMetalink - frame.size()) / 12;
  return Frame("<url" + Numbered(" a%=''", count) + " type='http'>" + mirror + "</url>");
}

std::string LongName(const std::string& mirror) {
  const std::string frame = Frame(Mirror(mirror));
  std::string document = frame;
  return document.insert(frame.find("setup.exe"),
                         Repeated("&#x4E2D;", (kLargestMetalink - frame.size()) / 8));
}

}  // namespace

std::string Numbered(std::string_view pattern, size_t count) {
  const size_t mark = pattern.find('%');
  std::string text;
  for (size_t index = 0; index < count; ++index) {
    text += pattern.substr(0, mark);
    text += std::to_string(index);
    text += pattern.substr(mark + 1);
  }
  return text;
}

std::string Utf16(std::wstring_view text, bool big_endian, bool mark) {
  std::string bytes;
  for (const wchar_t letter : std::wstring(mark ? L"\uFEFF" : L"") + std::wstring(text)) {
    const char low = static_cast<char>(letter & 0xFF);
    const char high = static_cast<char>(letter >> 8);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

std::string PlainMetalink(const std::string& mirror) {
  std::string mirrors;
  for (int index = 0; index < 64; ++index) {
    mirrors += "   <url type='http' location='de' preference='" + std::to_string(100 - index) +
               "'>" + mirror + "</url>\n";
  }
  const std::string head =
      "<?xml version='1.0' encoding='UTF-8'?>\n"
      "<metalink version='3.0' xmlns='http://www.metalinker.org/' type='static'>\n"
      " <files>\n  <file name='setup.exe'>\n"
      "   <verification>\n    <pieces length='262144' type='sha1'>\n";
  const std::string tail = "    </pieces>\n   </verification>\n   <resources>\n" + mirrors +
                           "   </resources>\n  </file>\n </files>\n</metalink>\n";
  std::string pieces;
  for (int piece = 0;; ++piece) {
    const std::string line =
        "     <hash piece='" + std::to_string(piece) + "'>" + std::string(40, 'e') + "</hash>\n";
    if (head.size() + pieces.size() + line.size() + tail.size() > kLargestMetalink) break;
    pieces += line;
  }
  return head + pieces + tail;
}

std::string DensestMetalink(const std::string& mirror) {
  // As many children as the files of a document may have, and behind the files, where no bound
  // counts them, empty elements as many as fit.
  constexpr size_t kEntries = 16'384;
  const std::string entries = Numbered("<file name='%'/>", kEntries - 1);
  const std::string frame = Frame(Mirror(mirror));
  const std::string filler = "<d/>";
  const size_t room = kLargestMetalink - frame.size() - entries.size();
  std::string document = Frame(Mirror(mirror), Repeated(filler, room / filler.size()));
  return document.insert(document.find("</files>"), entries);
}

std::vector<MetalinkShape> HostileMetalinks(const std::string& mirror) {
  return {
      {"UTF-16, lowest byte first, naming UTF-16BE after a mark",
       SwitchesByteOrder(mirror, false, true), false},
      {"UTF-16, highest byte first, naming UTF-16LE without a mark",
       SwitchesByteOrder(mirror, true, false), false},
      {"32 namespaces of 16,384 letters, each used by each element", LongNamespaceNames(mirror),
       true},
      {"an address in pieces, each behind an element", ManyPiecesOfOneUrl(mirror), true},
      {"CR LF after each letter, among namespaced attributes",
       AroundNamespacedAttributes(mirror, "a\r\n"), true},
      {"references among namespaced attributes", AroundNamespacedAttributes(mirror, "&lt;"), true},
      {"tens of thousands of mirrors", ManyMirrors(mirror), true},
      {"tens of thousands of mirrors that the walk skips", ManySkippedMirrors(mirror), true},
      {"mirrors as long as an address may be", LongestAddresses(mirror), true},
      {"an instruction whose name begins with a letter beyond ASCII",
       Frame(Mirror(mirror), "<?\xC3\xA9t\xC3\xA9 x?>"), true},
      {"33 siblings that each declare a namespace",
       Frame(Mirror(mirror), Numbered("<e xmlns:p%='u'/>", 33)), true},
      {"elements nested as deep as fits", DeepestNesting(mirror), true},
      {"a quarter of a million children of the files", ManyChildrenOfFiles(mirror), false},
      {"a mirror with eighty thousand attributes", ManyAttributesOnTheUrl(mirror), true},
      {"a file name of a hundred thousand references", LongName(mirror), true},
  };
}

}  // namespace ostrel::rig
