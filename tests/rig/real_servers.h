#pragma once

#include <string>
#include <string_view>

namespace ostrel::rig {

/// A file on the nginx and vsftpd that servers.sh runs, for as long as this object lives.
/// Throws when they are not running.
class ServedFile {
 public:
  explicit ServedFile(std::string_view bytes);
  ServedFile(const ServedFile&) = delete;
  ServedFile& operator=(const ServedFile&) = delete;
  ~ServedFile();

  const std::wstring& Path() const { return path_; }

  /// The route is "/", "/gzip/", "/paced/", "/moved/", "/moved-to-tls/" or "/moved-to-plain/".
  /// Appending "?rate=" and a number of bytes per second to an address limits each of its
  /// connections.
  std::wstring HttpUrl(const std::string& route = "/") const;
  std::wstring HttpsUrl(const std::string& route = "/") const;
  /// Behind a certificate that the rig's authority did not issue.
  std::wstring UntrustedHttpsUrl() const;
  std::wstring FtpUrl() const;

 private:
  std::string escaped_name_;
  std::wstring path_;
  int http_port_ = 0;
  int https_port_ = 0;
  int untrusted_https_port_ = 0;
  int ftp_port_ = 0;
};

/// Bytes in which every misplaced block shows.
std::string MakePayload(size_t size);

}  // namespace ostrel::rig
