#include "ui/draw/support.h"

#include "util/file.h"

namespace ostrel::ui {

bool CheckFileExists(const wchar_t* path) { return path && util::PathExists(path); }

bool TrackMouseLeave(HWND window) {
  TRACKMOUSEEVENT request = {sizeof(request), TME_LEAVE, window};
  return TrackMouseEvent(&request);
}

}  // namespace ostrel::ui
