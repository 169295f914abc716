#pragma once

#include "win/windows.h"

#include <string>
#include <utility>

#include "ui/core/layered_window.h"
#include "win/gdi.h"
#include "win/window.h"

namespace ostrel::ui {
class DSProgress;
}

namespace ostrel::update {

/// The small skinned window that shows how far an update is, or that it failed. It lives on the
/// update's thread. The user may close it at any time; the object then goes on without a window.
class DownloadWnd : public ui::DSLayeredWindow {
 public:
  static constexpr wchar_t kClassName[] = L"Ostrel_DownloadWnd";
  static constexpr int kFinished = 100;

  /// The owner must outlive this object.
  explicit DownloadWnd(const win::Window& owner) : owner_(owner) {}

  /// Makes the window, hidden and centred, unless it exists, and sets it to the progress view.
  void Create();

  /// A value below 0 gives the failure view. `kFinished` closes this window, and the owner's even
  /// when this one is gone already.
  void SetPercent(int percent);
  int GetPercent() const { return percent_; }

  void ShowProgressView(bool progress);

  /// The address being fetched. It is kept, not shown.
  void SetStatusText(std::wstring text) { status_text_ = std::move(text); }
  const std::wstring& GetStatusText() const { return status_text_; }

  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                            LRESULT& result, DWORD map_id) override;
  const wchar_t* WindowClassName() const override { return kClassName; }
  void OnFinalMessage(HWND window) override;
  void PaintContent(HDC dc) override;
  void Notify(ui::NotifyMessage& message) override;

 private:
  void OnCreate();
  /// Font sizes are whole numbers, so at some DPIs a text grows more than its label does.
  void MakeRoomForText(const wchar_t* label_name);
  LRESULT HitTestCaption(LPARAM screen_point) const;
  void PaintBackground(HDC dc, const RECT& client) const;

  const win::Window& owner_;
  win::UniqueBitmap background_;
  ui::DSProgress* progress_bar_ = nullptr;
  int percent_ = 0;
  std::wstring status_text_;
};

}  // namespace ostrel::update
