#include "download/engine.h"
#include "download/metalink.h"
#include "util/text.h"

namespace ostrel::download {
namespace {

constexpr wchar_t kDocumentPrefix[] = L"ov";

}  // namespace

bool DownloadEngine::BeginMetalinkDocument() {
  wchar_t folder[MAX_PATH];
  wchar_t path[MAX_PATH];
  const DWORD length = GetTempPathW(MAX_PATH, folder);
  // The system picks the number and reserves the name: two downloads may begin in one tick.
  if (length == 0 || length >= MAX_PATH || !GetTempFileNameW(folder, kDocumentPrefix, 0, path)) {
    return FailOnFile();
  }
  job_.metalink_mode = true;
  job_.document_path = path;
  return true;
}

bool DownloadEngine::OnMetalinkDocument() {
  // What came may still read as a document, but its mirrors are not to be trusted.
  const bool cut_short = job_.document_size != kUnknownSize && done_size_ != job_.document_size;
  CloseAll();
  done_size_ = 0;
  if (cut_short || !ReadMetalink()) return false;
  OpenFurtherConnections(ConnectionState::kOpen);
  return true;
}

bool DownloadEngine::ReadMetalink() {
  const std::optional<uint32_t> index = job_.metalink_file_index;
  MetalinkEntry entry = index ? ReadMetalinkEntry(job_.document_path, *index) : MetalinkEntry();
  DiscardMetalinkDocument();
  job_.metalink_file_count = entry.file_count;
  if (entry.name) job_.server_file_name = util::CutText(*entry.name, MAX_PATH);
  job_.mirrors.insert(job_.mirrors.end(), entry.mirrors.begin(), entry.mirrors.end());
  return !job_.mirrors.empty();
}

void DownloadEngine::DiscardMetalinkDocument() {
  if (IsFetchingDocument()) DeleteFileW(job_.document_path.c_str());
  job_.document_path.clear();
}

}  // namespace ostrel::download
