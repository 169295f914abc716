#include "rig/archive.h"

#include <zip.h>

#include <stdexcept>

#include "util/code_page.h"

namespace ostrel::rig {

void WriteZip(const std::wstring& path, const ZipEntries& entries, int method, uint32_t dos_time) {
  zipFile zip = zipOpen(util::WideToAnsi(path).c_str(), APPEND_STATUS_CREATE);
  const zip_fileinfo info{.dosDate = dos_time};
  bool written = true;
  for (const auto& [name, bytes] : entries) {
    written = written &&
              zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                  Z_DEFAULT_COMPRESSION) == ZIP_OK &&
              zipWriteInFileInZip(zip, bytes.data(), bytes.size()) == ZIP_OK &&
              zipCloseFileInZip(zip) == ZIP_OK;
  }
  if (zipClose(zip, nullptr) != ZIP_OK || !written) throw std::runtime_error("cannot write a zip");
}

}  // namespace ostrel::rig
