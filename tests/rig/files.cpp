#include "rig/files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "locations.h"

namespace ostrel::rig {

namespace fs = std::filesystem;

std::wstring SourcePath(std::wstring_view relative) {
  return (fs::path(kSourceFolder) / relative).make_preferred();
}

std::wstring BinaryPath(std::wstring_view relative) {
  return (fs::path(kBinaryFolder) / relative).make_preferred();
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadBytes(const std::wstring& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(fs::path(path), std::ios::binary).rdbuf();
  return std::move(bytes).str();
}

void WriteBytes(const std::wstring& path, std::string_view bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream file(fs::path(path), std::ios::binary);
  file.exceptions(std::ios::failbit | std::ios::badbit);
  file << bytes;
  file.close();
}

TempFolder::TempFolder() {
  const fs::path base = fs::temp_directory_path() / std::to_wstring(GetCurrentProcessId());
  int number = 0;
  do {
    path_ = base.wstring() + L"-" + std::to_wstring(number++) + L"\\";
  } while (!fs::create_directory(path_));
}

TempFolder::~TempFolder() {
  std::error_code still_in_use;
  fs::remove_all(path_, still_in_use);
}

}  // namespace ostrel::rig
