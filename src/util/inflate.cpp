#include "util/inflate.h"

#include <zlib.h>

#include "util/file.h"
#include "win/unique.h"

namespace ostrel::util {
namespace {

constexpr size_t kChunkSize = 8192;
constexpr int kZlibOrGzip = MAX_WBITS + 32;
constexpr std::string_view kZeroTail("\0\0\0\0", 4);

}  // namespace

int InflateToBuffer(std::string_view input, std::string& output, bool detect_header) {
  output.clear();
  z_stream stream{.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data())),
                  .avail_in = static_cast<uInt>(input.size())};
  int result = inflateInit2(&stream, detect_header ? kZlibOrGzip : MAX_WBITS);
  if (result != Z_OK) return result;
  const win::Unique<z_stream*, inflateEnd> initialised(&stream);

  std::string bytes;
  while (result == Z_OK) {
    char chunk[kChunkSize];
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = kChunkSize;
    result = inflate(&stream, Z_NO_FLUSH);
    bytes.append(chunk, kChunkSize - stream.avail_out);
  }
  if (result != Z_STREAM_END) return result == Z_MEM_ERROR ? Z_MEM_ERROR : Z_DATA_ERROR;
  output = std::move(bytes);
  return Z_OK;
}

bool InflateToFile(std::string_view input, HANDLE file) {
  std::string bytes;
  return InflateToBuffer(input, bytes, true) == Z_OK && !bytes.empty() && WriteToFile(file, bytes);
}

bool InflateToFileWithZeroTail(std::string_view input, HANDLE file) {
  return InflateToFile(input, file) && WriteToFile(file, kZeroTail);
}

}  // namespace ostrel::util
