#include "util/version.h"

#include <cstring>
#include <cwchar>
#include <span>
#include <vector>

#include "util/path.h"
#include "util/split.h"
#include "util/text.h"

namespace ostrel::util {
namespace {

constexpr DWORD kLargestResource = 16383;

struct Translation {
  WORD language;
  WORD code_page;
};

/// A file's version resource. When there is none, every value is absent.
class VersionResource {
 public:
  explicit VersionResource(const std::wstring& path) {
    const DWORD size = path.empty() ? 0 : GetFileVersionInfoSizeW(path.c_str(), nullptr);
    if (size == 0 || size > kLargestResource) return;
    data_.resize(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data_.data())) data_.clear();
  }

  template <typename Record>
  std::optional<Record> ReadRecord(const wchar_t* name) const {
    const std::span<const BYTE> bytes = Find(name, 1);
    if (bytes.size() < sizeof(Record)) return std::nullopt;
    Record record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
  }

  std::optional<std::wstring> ReadText(const wchar_t* name) const {
    const std::span<const BYTE> bytes = Find(name, sizeof(wchar_t));
    if (bytes.empty()) return std::nullopt;
    const auto* text = reinterpret_cast<const wchar_t*>(bytes.data());
    return std::wstring(text, wcsnlen(text, bytes.size() / sizeof(wchar_t)));
  }

 private:
  /// The length of a value, in `unit`s, is the file's own claim: it is held to the data there is.
  std::span<const BYTE> Find(const wchar_t* name, size_t unit) const {
    void* value = nullptr;
    UINT length = 0;
    if (data_.empty() || !VerQueryValueW(data_.data(), name, &value, &length)) return {};
    const size_t offset = static_cast<const BYTE*>(value) - data_.data();
    if (offset >= data_.size()) return {};
    return std::span(data_).subspan(offset, std::min(length * unit, data_.size() - offset));
  }

  std::vector<BYTE> data_;
};

std::vector<int> ToNumbers(std::wstring_view version) {
  std::vector<int> numbers;
  for (const std::wstring& piece : SplitAtChar(version, L'.')) {
    numbers.push_back(_wtoi(piece.c_str()));
  }
  return numbers;
}

}  // namespace

std::optional<VS_FIXEDFILEINFO> GetFixedFileInfo(const std::wstring& path) {
  return VersionResource(path).ReadRecord<VS_FIXEDFILEINFO>(L"\\");
}

std::wstring GetFileVersionString(const std::wstring& path) {
  const std::optional<VS_FIXEDFILEINFO> info = GetFixedFileInfo(path);
  if (!info) return {};
  return FormatWide(L"%d.%d.%d.%d", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
                    HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
}

std::wstring GetModuleVersionString(HMODULE module) {
  return module ? GetFileVersionString(GetModulePath(module)) : std::wstring();
}

bool GetFileVersionText(const wchar_t* path, wchar_t* out, size_t capacity) {
  std::wstring version;
  if (!path || !out || capacity == 0 || !ReadFileVersion(path, version)) return false;
  CopyText(version, out, capacity);
  return true;
}

bool ReadFileVersion(const std::wstring& path, std::wstring& version) {
  std::wstring text = GetFileVersionString(path);
  if (text.empty()) return false;
  version = std::move(text);
  return true;
}

std::optional<std::wstring> GetVersionInfoString(const std::wstring& path,
                                                 const std::wstring& name) {
  const VersionResource resource(path);
  const auto first = resource.ReadRecord<Translation>(L"\\VarFileInfo\\Translation");
  if (!first || name.empty()) return std::nullopt;
  return resource.ReadText(
      FormatWide(L"\\StringFileInfo\\%04x%04x\\%s", first->language, first->code_page, name.c_str())
          .c_str());
}

int CompareVersionStrings(std::wstring_view a, std::wstring_view b) {
  const auto order = ToNumbers(a) <=> ToNumbers(b);
  return std::is_gt(order) - std::is_lt(order);
}

int CompareVersionNumbers(const wchar_t* a, const wchar_t* b) {
  return a && b ? CompareVersionStrings(a, b) : CompareInt(a != nullptr, b != nullptr);
}

}  // namespace ostrel::util
