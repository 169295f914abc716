#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "download/metalink.h"
#include "download_fixture.h"
#include "rig/ftp_server.h"
#include "rig/leaks.h"
#include "util/code_page.h"
#include "util/text.h"

auto* memory_stream_import asm("__imp_SHCreateMemStream") = ostrel::rig::CreateWatchedStream;

namespace ostrel::download {
namespace {

/// The pattern formatted with 0, 1 ... up to `count`, less one, one after the other.
std::string Numbered(const char* pattern, size_t count) {
  std::string text;
  for (size_t index = 0; index < count; ++index) text += util::FormatNarrow(pattern, index);
  return text;
}

class Metalink : public Download {
 protected:
  Metalink() {
    for (const char* path : {"/a", "/b", "/c"}) {
      server_.Serve(path, {.body = payload_, .bytes_per_second = 1'000'000});
    }
  }

  std::string Mirror(const char* path, const std::string& type = "http") const {
    return "<url type='" + type + "'>" + util::WideToAnsi(server_.Url(path)) + "</url>";
  }

  static std::string Document(const std::string& mirrors) {
    return "<metalink><files><file name='first'><resources>" + mirrors +
           "</resources></file></files></metalink>";
  }

  std::wstring Serve(const std::string& document, HttpReply reply = {}) {
    reply.body = document;
    reply.headers["Content-Type"] = "application/metalink+xml";
    return ServeFile(reply);
  }

  /// With one mirror, and behind the files elements nested in one another: one for each count,
  /// with that many attributes. The innermost holds `text`.
  std::string Nested(const std::vector<size_t>& attributes, const std::string& text = "") const {
    std::string open;
    std::string close;
    for (const size_t count : attributes) {
      open += "<d" + Numbered(" a%zu=''", count) + ">";
      close += "</d>";
    }
    return "<metalink><files><file><resources>" + Mirror("/a") + "</resources></file></files>" +
           open + text + close + "</metalink>";
  }

  /// A GBK document with one mirror. Its character B0 5D ends in the byte of ']': read byte by
  /// byte, it would seem to end the section of character data, and the comment that seems to
  /// begin behind it would hide `after`.
  std::string WithGbkCharacter(const std::string& after = "") const {
    return "<?xml version='1.0' encoding='GBK'?><metalink><files><file name='\xB0\xB2'>"
           "<resources>" +
           Mirror("/a") + "</resources></file></files><d><![CDATA[\xB0]]><!--]]>" + after +
           "</d></metalink>";
  }

  /// With one mirror, whose element has `count` attributes, its type among them. The others are
  /// named by `prefix` and a number, and their values would seem to end the tag.
  std::wstring WithAttributes(size_t count, std::wstring_view prefix = L"a") const {
    std::wstring attributes;
    for (size_t index = 1; index < count; ++index) {
      attributes += L" " + std::wstring(prefix) + std::to_wstring(index) + L"='>'";
    }
    return L"<metalink><files><file><resources><url" + attributes + L" type='http'>" +
           server_.Url("/a") + L"</url></resources></file></files></metalink>";
  }
};

/// The text in UTF-16, lowest byte first, behind its byte order mark.
std::string Utf16(std::wstring_view text) {
  std::string bytes = "\xFF\xFE";
  for (const wchar_t letter : text) {
    bytes += {static_cast<char>(letter & 0xFF), static_cast<char>(letter >> 8)};
  }
  return bytes;
}

/// That many character references.
std::string References(size_t count) {
  std::string text;
  for (size_t index = 0; index < count; ++index) text += "&lt;";
  return text;
}

/// The text in UTF-16, highest byte first, without a byte order mark.
std::string Utf16BigEndian(std::wstring_view text) {
  std::string bytes;
  for (const wchar_t letter : text) {
    bytes += {static_cast<char>(letter >> 8), static_cast<char>(letter & 0xFF)};
  }
  return bytes;
}

TEST_F(Metalink, FetchesTheChosenEntryFromItsMirrors) {
  const std::string document =
      "<?xml version='1.0'?>\n<MetaLink xmlns='http://www.metalinker.org/'>\n <Files>\n"
      "  <file name='first'><resources>" +
      Mirror("/c") +
      "</resources></file>\n"
      "  <FILE Name='second'>\n   <resources>\n" +
      Mirror("/c", "bittorrent") + "<url type='http'>nonsense</url>" + Mirror("/a", "HTTP") +
      Mirror("/b") + "</resources></FILE>\n </Files>\n</MetaLink>";
  ASSERT_EQ(Fetch(Serve(document) + L"#MetalinkFile1"), DE_SUCCEEDED);
  // Nothing holds the copy of the document any longer.
  EXPECT_EQ(rig::ReleaseWatchedStream(), 0U);
  EXPECT_EQ(engine_.GetServerFileName(), L"second");
  EXPECT_EQ(engine_.GetMetalinkFileCount(), 2U);
  EXPECT_EQ(std::ranges::count(events_, DE_FILE_READY), 1);
  EXPECT_FALSE(server_.Requests("/a").empty());
  EXPECT_FALSE(server_.Requests("/b").empty());
  EXPECT_TRUE(server_.Requests("/c").empty());
}

TEST_F(Metalink, MovesOnFromMirrorsThatCannotServe) {
  server_.Serve("/plain", {.body = std::string(99, '?'), .ranges = false});
  // This one is the fastest, until it breaks down for good.
  server_.ServeWith("/dying", [&](const HttpRequest&) {
    return HttpReply{.body = payload_,
                     .status = server_.Requests("/dying").size() > 1 ? 500 : 200,
                     .fault = Fault::kClose,
                     .fault_after = 100'000};
  });
  const std::string dying = Mirror("/missing") + Mirror("/plain") + Mirror("/dying");
  EXPECT_EQ(Fetch(Serve(Document(dying)), 1), DE_FAILED);
  EXPECT_EQ(Fetch(Serve(Document(dying + Mirror("/a"))), 1), DE_SUCCEEDED);
}

TEST_F(Metalink, AMirrorThatDoesNotAnswerIsPassedOverForTheNext) {
  // Each mirror has a sixth of it to answer.
  constexpr auto kLimit = 12s;
  const rig::FtpServer trickles({.trickles_greeting = true});
  const rig::FtpServer withholds_150({.file = {.body = payload_}, .stalls_at = "RETR"});
  const auto ftp_mirror = [](const rig::FtpServer& ftp) {
    return "<url type='ftp'>" + util::WideToAnsi(ftp.Url("/file")) + "</url>";
  };
  server_.Serve("/silent", {.fault = Fault::kSilence});
  const struct {
    const char* silence;
    std::string mirror;
  } cases[] = {
      {"accepts and never answers", Mirror("/silent")},
      {"trickles its greeting", ftp_mirror(trickles)},
      {"withholds its 150", ftp_mirror(withholds_150)},
  };
  for (const auto& [silence, mirror] : cases) {
    SCOPED_TRACE(silence);
    Prepare(Serve(Document(mirror + Mirror("/a"))), 1);
    engine_.SetTimeout(kLimit);
    const DWORD start = GetTickCount();
    EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
    EXPECT_LT(win::Milliseconds(GetTickCount() - start), kLimit / 2);
  }

  // The last mirror left keeps the rest of the limit, and one that answers is kept however slowly
  // it sends.
  server_.ServeWith("/late", [&](const HttpRequest&) {
    Sleep(3000);
    return HttpReply{.body = payload_};
  });
  server_.Serve("/slow", {.body = payload_, .bytes_per_second = 250'000});
  for (const std::string& mirrors : {Mirror("/late"), Mirror("/slow") + Mirror("/b")}) {
    Prepare(Serve(Document(mirrors)), 1);
    engine_.SetTimeout(kLimit);
    EXPECT_EQ(StartAndFinish(), DE_SUCCEEDED);
  }
  EXPECT_TRUE(server_.Requests("/b").empty());
}

TEST_F(Metalink, SkipsAMirrorOfAnotherSchemeForTheNext) {
  // Some of these make the system fault.
  for (const char* address : {"file:?", "fi:.", "file:..", "file:///c:/a"}) {
    const std::string mirror = "<url type='http'>" + std::string(address) + "</url>";
    EXPECT_EQ(Fetch(Serve(Document(mirror + Mirror("/a")))), DE_SUCCEEDED) << address;
  }
}

TEST_F(Metalink, ADocumentThatLeadsNowhereFailsWithOneFinalEvent) {
  for (const std::string& document : {std::string("<metalink"), std::string("<other/>"),
                                      Document(""), Document(Mirror("/missing"))}) {
    EXPECT_EQ(Fetch(Serve(document)), DE_FAILED) << document;
  }
  EXPECT_EQ(Fetch(Serve(Document(Mirror("/a"))) + L"#MetalinkFile1"), DE_FAILED);
  // What comes reads as a document, but it is short of its length.
  const std::string whole = Document(Mirror("/a"));
  EXPECT_EQ(Fetch(Serve(whole + std::string(100, '\n'),
                        {.ranges = false, .fault = Fault::kClose, .fault_after = whole.size()})),
            DE_FAILED);
  EXPECT_FALSE(rig::Exists(save_path_));
  EXPECT_TRUE(server_.Requests("/a").empty());

  Prepare(Serve(Document(Mirror("/a")), {.fault = Fault::kStall, .fault_after = 10}));
  ASSERT_TRUE(engine_.Start());
  EXPECT_TRUE(rig::WaitUntil([&] { return !TempFolderIsEmpty(); }));
  engine_.Cancel();
  EXPECT_EQ(Finish(), DE_CANCELLED);
}

TEST_F(Metalink, ADocumentTypeIsRefusedAndNothingOutsideIsFetched) {
  const std::string outside = util::WideToAnsi(server_.Url("/outside"));
  server_.Serve("/outside", {.body = util::WideToAnsi(server_.Url("/a"))});
  for (const std::string& document :
       {"<!DOCTYPE metalink SYSTEM '" + outside + "'>" + Document(Mirror("/a")),
        "<!DOCTYPE metalink [<!ENTITY e SYSTEM '" + outside + "'>]>" +
            Document("<url type='http'>&e;</url>"),
        "<!DOCTYPE metalink []>" + Document(Mirror("/a")),
        Utf16(util::Utf8ToWideString("<!DOCTYPE metalink []>" + Document(Mirror("/a"))))}) {
    EXPECT_EQ(Fetch(Serve(document)), DE_FAILED) << document;
  }
  EXPECT_TRUE(server_.Requests("/outside").empty());
  EXPECT_TRUE(server_.Requests("/a").empty());
}

TEST_F(Metalink, ADocumentTooLargeFailsAsSoonAsThatShows) {
  const std::string document = Document(Mirror("/a"));
  const std::string largest =
      document + std::string(kMaxMetalinkDocumentSize - document.size(), ' ');
  EXPECT_EQ(Fetch(Serve(largest)), DE_SUCCEEDED);

  const struct {
    const char* name;
    HttpReply reply;
  } cases[] = {
      {"announced", {.fault = Fault::kStall}},
      {"unannounced",
       {.headers = {{"Content-Length", ""}}, .fault = Fault::kStall, .fault_after = SIZE_MAX}},
  };
  for (auto [name, reply] : cases) {
    SCOPED_TRACE(name);
    // It never ends by itself: only the bound can end it before the time-out.
    Prepare(Serve(largest + largest, reply));
    engine_.SetTimeout(5s);
    EXPECT_EQ(StartAndFinish(), DE_FAILED);
  }
}

TEST_F(Metalink, ADocumentOfCostlyShapeIsRefusedAndARealOneIsRead) {
  const std::string equals(100, '=');
  const std::string hash(40, 'e');
  std::string pieces;
  for (int piece = 0; piece < 12'000; ++piece) {
    pieces += "   <hash piece='" + std::to_string(piece) + "'>" + hash + "</hash>\n";
  }
  std::string mirrors;
  for (const char* path : {"/a", "/b", "/c"}) {
    mirrors += "   <url type='http' location='de' preference='90'>" +
               util::WideToAnsi(server_.Url(path)) + "?a=1&amp;b=2&amp;c=3</url>\n";
  }
  const std::string real = util::FormatNarrow(
      "<?xml version='1.0' encoding='UTF-8'?>\n"
      "<metalink version='3.0' xmlns='http://www.metalinker.org/' type='static'>\n"
      " <description><![CDATA[%s]]>%s</description>\n"
      " <files><file name='first'>\n"
      "  <verification>\n"
      "   <hash type='sha1'>%s</hash>\n"
      "   <pieces length='262144' type='sha1'>\n%s   </pieces>\n"
      "  </verification>\n"
      "  <resources>\n%s  </resources>\n"
      " </file></files>\n"
      "</metalink>\n",
      equals.c_str(), equals.c_str(), hash.c_str(), pieces.c_str(), mirrors.c_str());
  ASSERT_LE(real.size(), kMaxMetalinkDocumentSize);

  const auto with_tags = [&](size_t count) {
    const std::string document = Document(Mirror("/a"));
    std::string filler;
    for (size_t tags = std::ranges::count(document, '<'); tags < count; ++tags) filler += "<x/>";
    return Document(filler + Mirror("/a"));
  };
  const auto with_namespaces = [&](size_t count) {
    std::string namespaces;
    for (size_t index = 0; index < count; ++index) {
      namespaces += " xmlns:p" + std::to_string(index) + "='u'";
    }
    return Document("<url" + namespaces + " type='http'>" + util::WideToAnsi(server_.Url("/a")) +
                    "</url>");
  };
  // One of this letter's bytes is that of '<': read as 8-bit text, each attribute that it names
  // would seem to begin a tag of its own.
  constexpr wchar_t kLetterOfByteLessThan[] = L"\u4E3C";
  const struct {
    const char* name;
    std::string document;
    bool read;
  } cases[] = {
      {"a real document", real, true},
      {"attributes at the bound", util::WideToAnsi(WithAttributes(kMaxMetalinkAttributes)), true},
      {"one attribute more", util::WideToAnsi(WithAttributes(kMaxMetalinkAttributes + 1)), false},
      {"UTF-16, attributes at the bound",
       Utf16(WithAttributes(kMaxMetalinkAttributes, kLetterOfByteLessThan)), true},
      {"UTF-16, one attribute more",
       Utf16(WithAttributes(kMaxMetalinkAttributes + 1, kLetterOfByteLessThan)), false},
      {"namespaces at the bound", with_namespaces(kMaxMetalinkNamespaces), true},
      {"one namespace more", with_namespaces(kMaxMetalinkNamespaces + 1), false},
      {"tags at the bound", with_tags(kMaxMetalinkTags), true},
      {"one tag more", with_tags(kMaxMetalinkTags + 1), false},
      {"levels at the bound", Nested(std::vector<size_t>(kMaxMetalinkDepth - 1, 0)), true},
      {"one level more", Nested(std::vector<size_t>(kMaxMetalinkDepth, 0)), false},
      {"attributes of the open elements at the bound",
       Nested({kMaxMetalinkOpenAttributes / 2, kMaxMetalinkOpenAttributes / 2}), true},
      {"one attribute more among them",
       Nested({kMaxMetalinkOpenAttributes / 2, kMaxMetalinkOpenAttributes / 2 + 1}), false},
      {"references among attributes within the bound",
       Nested({kMaxMetalinkOpenAttributes},
              References(kMaxMetalinkTextWork / kMaxMetalinkOpenAttributes / 2)),
       true},
      {"references among attributes beyond the bound",
       Nested({kMaxMetalinkOpenAttributes},
              References(kMaxMetalinkTextWork / kMaxMetalinkOpenAttributes * 2)),
       false},
      {"as many references among no attributes",
       Nested({0}, References(kMaxMetalinkTextWork / kMaxMetalinkOpenAttributes * 2)), true},
      {"GBK, attributes beyond the bound behind a character that ends in ']'",
       WithGbkCharacter("<y" + Numbered(" a%zu=''", kMaxMetalinkAttributes + 1) + "/>-->"), false},
  };
  for (const auto& [name, document, read] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Fetch(Serve(document)), read ? DE_SUCCEEDED : DE_FAILED);
  }

  // Parsed, each would outlast the time-out many times over.
  const std::string deep = Nested(std::vector<size_t>(250, kMaxMetalinkAttributes), "%TEXT%");
  std::string references;
  while (deep.size() + references.size() < kMaxMetalinkDocumentSize) references += "&lt;";
  for (const std::string& costly :
       {util::WideToAnsi(WithAttributes(90'000)),
        std::string(deep).replace(deep.find("%TEXT%"), 6, references)}) {
    Prepare(Serve(costly));
    engine_.SetTimeout(5s);
    EXPECT_EQ(StartAndFinish(), DE_FAILED);
  }
}

TEST_F(Metalink, MarkupIsCountedOnlyWhereTheParserReadsIt) {
  const std::string mirror = Mirror("/a");
  const std::string attributes = Numbered(" a%zu=''", kMaxMetalinkAttributes + 1);
  const std::string namespaces = Numbered(" xmlns:p%zu='u'", kMaxMetalinkNamespaces + 1);
  const std::string brackets(kMaxMetalinkTags + 1, '<');
  std::wstring utf16 = util::Utf8ToWideString("<?xml version='1.0' encoding='UTF-16'?>" +
                                              Document("<x>%TEXT%</x>" + mirror));
  // Each of these units holds the byte of '<'.
  std::wstring letters;
  while (letters.size() <= kMaxMetalinkTags) letters += L"\u773C\u3C00";
  utf16.replace(utf16.find(L"%TEXT%"), 6, letters);
  const struct {
    const char* name;
    std::string document;
  } cases[] = {
      {"attributes in a processing instruction", Document("<?layout" + attributes + "?>" + mirror)},
      {"attributes in a comment", Document("<!-- <url" + attributes + "> -->" + mirror)},
      {"namespaces in a comment", Document("<!-- <url" + namespaces + "> -->" + mirror)},
      {"names that hold xmlns",
       Document("<x" + Numbered(" data-xmlns-%zu=''", kMaxMetalinkNamespaces + 1) + "/>" + mirror)},
      {"'<' in a comment", Document("<!--" + brackets + "-->" + mirror)},
      {"'<' in character data", Document("<x><![CDATA[" + brackets + "]]></x>" + mirror)},
      {"'<' in a processing instruction", Document("<?x " + brackets + "?>" + mirror)},
      {"UTF-16 without a mark, of units that hold the byte of '<'", Utf16BigEndian(utf16)},
      {"GBK, a character that ends in ']'", WithGbkCharacter()},
  };
  for (const auto& [name, document] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Fetch(Serve(document)), DE_SUCCEEDED);
  }
}

TEST_F(Metalink, KeepsABoundedNumberOfMirrors) {
  std::string mirrors;
  for (size_t mirror = 0; mirror < 2 * kMaxMetalinkMirrors; ++mirror) {
    mirrors += Mirror("/missing");
  }
  EXPECT_EQ(Fetch(Serve(Document(mirrors))), DE_FAILED);
  EXPECT_EQ(server_.Requests("/missing").size(), kMaxMetalinkMirrors);
}

TEST_F(Metalink, WithACharsetItIsJustAFile) {
  payload_ = Document(Mirror("/a"));
  EXPECT_EQ(
      Fetch(ServeFile({.body = payload_,
                       .headers = {{"Content-Type", "application/metalink+xml; charset=a"}}})),
      DE_SUCCEEDED);
}

TEST_F(Metalink, TheMarkNeverReachesTheServerAndANumberTooLargePicksNoEntry) {
  std::string files;
  for (const char* path : {"/a", "/b", "/c"}) {
    files += "<file name='x'><resources>" + Mirror(path) + "</resources></file>";
  }
  const std::wstring document = Serve("<metalink><files>" + files + "</files></metalink>");
  const struct {
    const wchar_t* suffix;
    const char* mirror;
  } cases[] = {
      {L"#MetalinkFile2x", "/c"},
      {L"#MetalinkFile-1", "/a"},
      {L"#MetalinkFile 1", "/a"},
      {L"#MetalinkFile4294967296", nullptr},
  };
  for (const auto& [suffix, mirror] : cases) {
    SCOPED_TRACE(suffix);
    const size_t earlier = server_.Requests().size();
    EXPECT_EQ(Fetch(document + suffix), mirror ? DE_SUCCEEDED : DE_FAILED);
    const std::vector<HttpRequest> requests = server_.Requests();
    std::set<std::string> paths;
    for (size_t request = earlier; request < requests.size(); ++request) {
      paths.insert(requests[request].path);
    }
    std::set<std::string> expected = {"/file"};
    if (mirror) expected.insert(mirror);
    EXPECT_EQ(paths, expected);
  }
}

TEST(MetalinkChoice, TheAddressIsCutAtTheMarkAndItsLeadingDigitsPickAnEntry) {
  const struct {
    std::wstring suffix;
    std::optional<uint32_t> index;
  } cases[] = {
      {L"", 0},
      {L"#MetalinkFile", 0},
      {L"#MetalinkFile2", 2},
      {L"#MetalinkFile007", 7},
      {L"#MetalinkFile2x", 2},
      {L"#MetalinkFile3/b?c=d", 3},
      {L"#MetalinkFile-1", 0},
      {L"#MetalinkFile+1", 0},
      {L"#MetalinkFile 1", 0},
      {L"#MetalinkFile1#MetalinkFile2", 1},
      {L"#MetalinkFile04294967295", 4294967295},
      {L"#MetalinkFile4294967296", std::nullopt},
      {L"#MetalinkFile4294967297x", std::nullopt},
      {L"#MetalinkFile18446744073709551617", std::nullopt},
      {L"#MetalinkFile99999999999999999999999999", std::nullopt},
  };
  const std::wstring address = L"http://127.0.0.1/file";
  for (const auto& [suffix, index] : cases) {
    const MetalinkChoice choice = SplitMetalinkChoice(address + suffix);
    EXPECT_EQ(choice.url, address) << suffix;
    EXPECT_EQ(choice.file_index, index) << suffix;
  }
}

}  // namespace
}  // namespace ostrel::download
