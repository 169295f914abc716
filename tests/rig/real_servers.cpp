#include "rig/real_servers.h"

#include <atomic>
#include <cstring>
#include <random>
#include <sstream>
#include <stdexcept>

#include "rig/files.h"
#include "rig/http_server.h"
#include "util/file.h"
#include "util/text.h"

namespace ostrel::rig {

ServedFile::ServedFile(std::string_view bytes) {
  std::istringstream ports(ReadBytes(BinaryPath(L"servers/ports")));
  if (!(ports >> http_port_ >> https_port_ >> untrusted_https_port_ >> ftp_port_)) {
    throw std::runtime_error("nginx and vsftpd are not running; see tests/rig/servers.sh");
  }
  static std::atomic<int> files;
  const int number = ++files;
  escaped_name_ = util::FormatNarrow("file%%20%lu-%d", GetCurrentProcessId(), number);
  path_ = BinaryPath(util::FormatWide(L"servers/files/file %lu-%d", GetCurrentProcessId(), number));
  WriteBytes(path_, bytes);
}

ServedFile::~ServedFile() {
  // Emptying it ends the transfers that are left: Wine reads on in a request that it is closing.
  util::CreateEmptyFile(path_);
  DeleteFileW(path_.c_str());
}

std::wstring ServedFile::HttpUrl(const std::string& route) const {
  return LoopbackUrl("http", http_port_, route + escaped_name_);
}

std::wstring ServedFile::HttpsUrl(const std::string& route) const {
  return LoopbackUrl("https", https_port_, route + escaped_name_);
}

std::wstring ServedFile::UntrustedHttpsUrl() const {
  return LoopbackUrl("https", untrusted_https_port_, "/" + escaped_name_);
}

std::wstring ServedFile::FtpUrl() const {
  // Without root's rights vsftpd cannot make its folder the root; it only starts out there.
  return LoopbackUrl("ftp", ftp_port_, "/proc/self/cwd/" + escaped_name_);
}

std::string MakePayload(size_t size) {
  std::mt19937_64 random(size);
  std::string bytes(size, '\0');
  for (size_t offset = 0; offset < size; offset += sizeof(uint64_t)) {
    const uint64_t word = random();
    std::memcpy(&bytes[offset], &word, std::min(sizeof(word), size - offset));
  }
  return bytes;
}

}  // namespace ostrel::rig
