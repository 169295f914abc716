#pragma once

#include "win/windows.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rig/files.h"
#include "rig/pixels.h"
#include "ui/controls/containers/container.h"
#include "ui/core/layered_window.h"

namespace ostrel::rig {

struct StageOptions {
  SIZE size{400, 300};
  bool layered = true;
  bool shared_skin = false;
  /// Takes the moves, hovers and leaves that the system reports, too.
  bool real_mouse = false;
};

/// A real, shown window with a root container, driven by real window messages. It moves the real
/// cursor along, but ignores the moves, hovers and leaves that the system reports of its own
/// accord, so a test sees only those that it sent. Tests that use it are EXCLUSIVE.
///
///     Stage stage;
///     auto& button = stage.Add<DSButton>(L"name=ok;pos=10 10 90 40");
///     stage.Click(CenterOf(button));
///     EXPECT_EQ(stage.TakeHeard({"click"}), "ok:click");
class Stage : public ui::DSLayeredWindow {
 public:
  explicit Stage(const StageOptions& options = {});

  /// It does not scroll, so it leaves its children where "pos" puts them.
  ui::DSContainerUI& Root() { return *ui::ContainerOf(GetHost().GetRoot()); }

  /// Makes a control, attaches it, and then applies "name=value;name=value", as a layout does.
  template <typename Control>
  static Control& AddTo(ui::DSChildList& parent, std::wstring_view attributes = {}) {
    Control* const control = parent.AddNew<Control>();
    control->ApplyAttributeList(attributes);
    return *control;
  }
  template <typename Control>
  Control& Add(std::wstring_view attributes = {}) {
    return AddTo<Control>(Root(), attributes);
  }

  /// Puts an image into the skin under a name.
  void AddImage(std::wstring_view name, const Picture& picture);

  /// Lays out what is due and paints the tree onto a new surface of that pixel.
  Picture Paint(uint32_t background = kClear);
  /// How often the window has painted itself.
  int GetPaintCount() const { return paint_count_; }
  /// Runs messages until the redraw timer has ticked that often.
  void RunTicks(int count);
  /// Runs messages until a layered window has nothing more to repaint.
  void Settle();
  /// Whether the action makes a settled layered window repaint.
  bool Repaints(const std::function<void()>& action);

  // Points are in client coordinates. Only `Move`, the clicks and `Wheel` change the hot control.
  void Move(POINT point);
  void Press(POINT point);
  void Release(POINT point);
  void Click(POINT point);
  void RightClick(POINT point);
  void Hover(POINT point);
  void Leave();
  void Wheel(POINT point, int delta);
  /// Down and up.
  void Key(UINT virtual_key);

  /// The notifications since the last call, as in "ok:down ok:click(0,1)": the sender's name, the
  /// notification's, and the parameters unless both are 0. With `only`, just those of these names.
  std::string TakeHeard(const std::vector<std::string_view>& only = {});

  /// Called for each notification after it has been recorded.
  std::function<void(ui::NotifyMessage&)> on_notify;

  bool ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                            LRESULT& result, DWORD map_id) override;
  const wchar_t* WindowClassName() const override { return L"OstrelStage"; }
  void PaintContent(HDC dc) override;
  void Notify(ui::NotifyMessage& message) override;

 private:
  struct Heard {
    std::string name;
    std::string text;
  };

  void OnCreate();
  POINT ToScreen(POINT point) const;
  /// False when the stage was destroyed meanwhile.
  bool Play(UINT message, WPARAM wparam, LPARAM lparam);
  bool PlayAt(UINT message, WPARAM wparam, POINT point);

  StageOptions options_;
  std::unique_ptr<TempFolder> skin_folder_;
  std::vector<Heard> heard_;
  int playing_ = 0;
  int paint_count_ = 0;
  int tick_count_ = 0;
};

POINT CenterOf(const ui::DSControl& control);

/// For names and other texts that a test keeps to ASCII.
inline std::string Narrow(std::wstring_view text) { return {text.begin(), text.end()}; }

}  // namespace ostrel::rig
