#include <gtest/gtest.h>

#include "util/base64.h"
#include "util/code_page.h"
#include "util/scramble.h"
#include "util/url.h"

namespace ostrel::util {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardAlphabet) {
  const std::pair<std::string, std::string> cases[] = {{"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foobar", "Zm9vYmFy"},
                                                       {{"\xFB\xFF\xFE\0", 4}, "+//+AA=="}};
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Base64EncodeString(bytes), text);
    size_t length = 0;
    EXPECT_EQ(Base64DecodeStringLength(text.c_str(), length), bytes);
    EXPECT_EQ(length, bytes.size());
  }
  EXPECT_EQ(Base64Encode({}), "");
}

TEST(Base64, RefusesMalformedText) {
  for (const char* text :
       {"", "Zm9vY", "Zm9\n", "Zg==Zm9v", "Z=9v", "Zm=v", "Z===", "====", "Zm9\xFF"}) {
    EXPECT_EQ(Base64DecodeString(text), std::nullopt) << text;
  }
  EXPECT_EQ(Base64DecodeString(nullptr), std::nullopt);
}

TEST(Base64, DecodesLenientlyIntoABufferOfTheAnnouncedSize) {
  const char* text = "Zm9v\r\n Zg==Zm8=";
  uint8_t out[32];
  uint32_t size = 0;
  EXPECT_EQ(Base64DecodeToBuffer(text, kBase64WholeText, nullptr, size), 15);
  size = 14;
  EXPECT_EQ(Base64DecodeToBuffer(text, kBase64WholeText, out, size), -1);
  ASSERT_EQ(size, 15u);
  EXPECT_EQ(Base64DecodeToBuffer(text, kBase64WholeText, out, size), 6);
  EXPECT_EQ(size, 6u);
  EXPECT_STREQ(reinterpret_cast<char*>(out), "fooffo");
  for (const char* misplaced : {"=m9v", "Z=9v", "Zm=v", "Zm="}) {
    size = sizeof out;
    EXPECT_EQ(Base64DecodeToBuffer(misplaced, kBase64WholeText, out, size), -2) << misplaced;
  }
}

TEST(CodePage, ConvertsBetweenUtf8AnsiAndWide) {
  EXPECT_EQ(Utf8ToWideString("\xE6\x8F\x90z"), L"\u63D0z");
  EXPECT_EQ(WideToUtf8String(L"\u63D0z"), "\xE6\x8F\x90z");
  EXPECT_EQ(Utf8ToWideString(nullptr) + AnsiToWideStringNoBom(nullptr), L"");
  EXPECT_EQ(WideToUtf8String(nullptr) + WideToAnsiString(nullptr), "");
  ASSERT_EQ(GetACP(), 1252u);
  EXPECT_EQ(AnsiToUtf8String("\xE9"), "\xC3\xA9");
  EXPECT_EQ(Utf8ToAnsiString("\xC3\xA9"), "\xE9");

  wchar_t out[3];
  EXPECT_STREQ(MultiByteToWideBuffer(out, "ab", 3, CP_UTF8), L"ab");
  EXPECT_EQ(MultiByteToWideBuffer(out, "abc", 3, CP_UTF8), nullptr);
  EXPECT_STREQ(out, L"");
}

TEST(Scramble, IsUndoneOnlyWithTheSameSeed) {
  const std::string text("a\0\xFF text", 8);
  const std::string hex = ScrambleText(text, 5);
  EXPECT_EQ(hex.size(), 16u);
  EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(UnscrambleText(hex, 5), text);
  EXPECT_NE(UnscrambleText(hex, 6), text);
  EXPECT_EQ(UnscrambleText(ScrambleText(L"caf\u00E9")), L"caf\u00E9");
}

TEST(Url, DecodesEscapesOfEitherCase) {
  EXPECT_EQ(UrlDecode("a+%41%2f%2F%e9"), "a A//\xE9");
  EXPECT_EQ(UrlDecode("ab%4"), "ab");
}

TEST(Url, EncodesWithinItsBuffer) {
  const std::tuple<std::string, int, std::string> cases[] = {
      {"a \xE9", 8, "a%20%E9"}, {"a \xE9", 7, ""}, {"abcd", 3, "ab"}};
  for (const auto& [bytes, capacity, encoded] : cases) {
    char out[] = "#########";
    EXPECT_EQ(UrlEncodeBytes(bytes.data(), bytes.size(), out, capacity), std::ssize(encoded));
    EXPECT_EQ(out, encoded);
    EXPECT_EQ(out[capacity], '#');
  }
}

TEST(Url, IsBuiltAndTakenApart) {
  EXPECT_EQ(BuildUrl(L"h.example", L"a/b", L"http", 81), L"http://h.example:81/a/b");
  EXPECT_EQ(BuildUrl(L"h.example", L"/a", L"ftp", 0), L"ftp://h.example:/a");
  EXPECT_EQ(BuildUrl(nullptr, L"a", L"http", 81), L"");
  EXPECT_EQ(GetUrlHostName(L"https://me@h.example:81/a"), L"h.example");
  EXPECT_EQ(GetUrlHostName(L"https://h.example/a", 4), L"");
  EXPECT_EQ(GetUrlHost(L"http://h.example\\x/a"), L"h.example");
  EXPECT_EQ(GetUrlFileName(L"http://h/a/b.exe"), L"b.exe");
  EXPECT_EQ(GetUrlBase(L"http://h/a/b.exe"), L"http://h/a");
}

TEST(Url, ResolvesAReferenceAsTheStandardsExamplesDo) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"g:h", L"g:h"},
      {L"g", L"http://a/b/c/g"},
      {L"./g", L"http://a/b/c/g"},
      {L"g/", L"http://a/b/c/g/"},
      {L"/g", L"http://a/g"},
      {L"//g", L"http://g"},
      {L"?y", L"http://a/b/c/d;p?y"},
      {L"g?y", L"http://a/b/c/g?y"},
      {L"#s", L"http://a/b/c/d;p?q#s"},
      {L"g#s", L"http://a/b/c/g#s"},
      {L"g?y#s", L"http://a/b/c/g?y#s"},
      {L";x", L"http://a/b/c/;x"},
      {L"g;x", L"http://a/b/c/g;x"},
      {L"g;x?y#s", L"http://a/b/c/g;x?y#s"},
      {L"", L"http://a/b/c/d;p?q"},
      {L".", L"http://a/b/c/"},
      {L"./", L"http://a/b/c/"},
      {L"..", L"http://a/b/"},
      {L"../", L"http://a/b/"},
      {L"../g", L"http://a/b/g"},
      {L"../..", L"http://a/"},
      {L"../../", L"http://a/"},
      {L"../../g", L"http://a/g"},
      // The abnormal examples.
      {L"../../../g", L"http://a/g"},
      {L"../../../../g", L"http://a/g"},
      {L"/./g", L"http://a/g"},
      {L"/../g", L"http://a/g"},
      {L"g.", L"http://a/b/c/g."},
      {L".g", L"http://a/b/c/.g"},
      {L"g..", L"http://a/b/c/g.."},
      {L"..g", L"http://a/b/c/..g"},
      {L"./../g", L"http://a/b/g"},
      {L"./g/.", L"http://a/b/c/g/"},
      {L"g/./h", L"http://a/b/c/g/h"},
      {L"g/../h", L"http://a/b/c/h"},
      {L"g;x=1/./y", L"http://a/b/c/g;x=1/y"},
      {L"g;x=1/../y", L"http://a/b/c/y"},
      {L"g?y/./x", L"http://a/b/c/g?y/./x"},
      {L"g?y/../x", L"http://a/b/c/g?y/../x"},
      {L"g#s/./x", L"http://a/b/c/g#s/./x"},
      {L"g#s/../x", L"http://a/b/c/g#s/../x"},
      {L"http:g", L"http:g"},
  };
  for (const auto& [reference, resolved] : cases) {
    EXPECT_EQ(ResolveUrlReference(L"http://a/b/c/d;p?q", reference), resolved) << reference;
  }

  EXPECT_EQ(ResolveUrlReference(L"http://[::1]:81/a/b", L"c"), L"http://[::1]:81/a/c");
  EXPECT_EQ(ResolveUrlReference(L"http://h", L"g"), L"http://h/g");
  EXPECT_EQ(ResolveUrlReference(L"https://h/dir/setup.exe?a=1", L"?b=2"),
            L"https://h/dir/setup.exe?b=2");
  EXPECT_EQ(ResolveUrlReference(L"/no/scheme", L"g"), std::nullopt);
}

TEST(Url, IsKnownByItsHostAlone) {
  for (const wchar_t* url :
       {L"", L"http://dl.lumora.example/a", L"https://x.cdn.vexa.example:8/a"}) {
    EXPECT_TRUE(IsKnownDownloadUrl(url)) << url;
  }
  for (const wchar_t* url :
       {L"ftp://dl.lumora.example/", L"HTTP://dl.lumora.example/",
        L"http://other.example/dl.lumora.example", L"http://dl.lumora.example@other.example/",
        L"http://dl.lumora.example.other.example/"}) {
    EXPECT_FALSE(IsKnownDownloadUrl(url)) << url;
  }
}

}  // namespace
}  // namespace ostrel::util
