#pragma once

#include "win/windows.h"

#include <vector>

#include "win/gdi.h"

namespace ostrel::ui {

/// The one tooltip of all skinned windows. Controls have no windows, so a whole window is one
/// tool, and its host changes the tool's text as the mouse moves.
///
/// It serves one thread at a time: the last that called `AddTool`. The tooltip window and the font
/// copy go with the last tool, so nothing is left once that thread's windows are gone.
class ToolTipHelper {
 public:
  static ToolTipHelper* GetInstance();

  ToolTipHelper(const ToolTipHelper&) = delete;
  ToolTipHelper& operator=(const ToolTipHelper&) = delete;
  virtual ~ToolTipHelper();

  /// Gives the window a tool unless it has one; the font replaces the last either way.
  void AddTool(HWND window, HFONT font, LPARAM param);
  /// A null or empty text hides the tip.
  void UpdateToolTip(HWND window, const wchar_t* text);
  bool HasTool(HWND window) const;
  /// `DSWindowBase` calls this at the end of its window; for any other window, whoever added the
  /// tool does. Harmless for a window that has none.
  void RemoveTool(HWND window);

  /// Remembered for a tooltip window that is made later.
  void Activate(bool active);
  /// Keeps a copy of the font. Null brings back the default font.
  void SetFont(HFONT font);
  /// Does nothing when this thread has a tooltip window already.
  void CreateToolTipWindow(HFONT font);

  /// Null unless the tooltip window is alive and belongs to the calling thread.
  HWND GetToolTipWindow() const;

 private:
  constexpr ToolTipHelper() = default;

  /// Does nothing on another thread than the tooltip's, which might never answer.
  void Send(UINT message, WPARAM wparam, LPARAM lparam) const;
  void Discard();

  static ToolTipHelper instance_;

  HWND tooltip_window_ = nullptr;
  DWORD thread_id_ = 0;
  bool active_ = true;
  win::UniqueFont font_;
  std::vector<HWND> registered_windows_;
};

}  // namespace ostrel::ui
