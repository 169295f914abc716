#pragma once

namespace ostrel::download {

class DownloadEngine;

/// The events of a download never go backwards, and exactly one of the last three ends it.
enum DownloadEvent : int {
  DE_STARTED = 1,
  DE_CONNECTED = 2,  ///< A first response was accepted.
  DE_HEADERS = 3,
  DE_FILE_READY = 4,
  DE_RECEIVING = 5,
  DE_PROGRESS = 6,  ///< About once a second, and after each segment.
  DE_SUCCEEDED = 7,
  DE_FAILED = 8,     ///< Also when the callback asked to stop.
  DE_CANCELLED = 9,  ///< Also when the time-out passed.
};

/// Runs on the engine's worker. An answer of 0 ends the download as failed.
using DownloadCallback = int (*)(DownloadEngine* engine, int event, void* context);

enum class FailureReason { kNone = 0, kNotFound = 1, kDiskFull = 2, kCannotCreateFile = 3 };

}  // namespace ostrel::download
