#include "ui/stage.h"

#include <algorithm>
#include <stdexcept>

#include "rig/wait.h"
#include "ui/draw/dib_surface.h"

namespace ostrel::rig {
namespace {

/// Away from the corner, so that mixing up screen and client coordinates shows.
constexpr POINT kStageOrigin{60, 40};

bool IsMouseReport(UINT message) {
  return message == WM_MOUSEMOVE || message == WM_MOUSEHOVER || message == WM_MOUSELEAVE;
}

}  // namespace

Stage::Stage(const StageOptions& options) : options_(options) {
  if (!CreateInRect(nullptr, L"Stage", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                    ui::RectAt(kStageOrigin, options.size))) {
    throw std::runtime_error("The stage has no window");
  }
  ShowWindow(true, false);
  Root().SetPos(ui::RectOfSize(options.size));
}

void Stage::OnCreate() {
  ui::DSControlHost& host = GetHost();
  SetLayered(options_.layered);
  host.SetPaintFlags(options_.layered);
  host.SetShared(options_.shared_skin);
  host.AttachWindow(GetHWND());
  host.AddListener(this);
  host.AttachNewRoot<ui::DSContainerUI>()->SetName(L"root");
}

bool Stage::ProcessWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                 LRESULT& result, DWORD map_id) {
  if (IsMouseReport(message) && playing_ == 0 && !options_.real_mouse) return false;
  if (message == WM_CREATE) OnCreate();
  if (message == WM_TIMER && wparam == ui::kRedrawTimerId) ++tick_count_;
  return DSLayeredWindow::ProcessWindowMessage(window, message, wparam, lparam, result, map_id);
}

void Stage::PaintContent(HDC dc) {
  ++paint_count_;
  RECT client{};
  GetClientRect(GetHWND(), &client);
  if (IsLayered()) GetHost().PaintRoot(dc, client);
}

void Stage::Notify(ui::NotifyMessage& message) {
  const std::wstring sender = message.sender ? message.sender->GetName() : L"(gone)";
  std::string text = Narrow(sender + L":" + message.name);
  if (message.wparam != 0 || message.lparam != 0) {
    text += "(" + std::to_string(static_cast<INT_PTR>(message.wparam)) + "," +
            std::to_string(message.lparam) + ")";
  }
  heard_.push_back({Narrow(message.name), text});
  // A copy, because the handler may destroy the stage.
  if (const auto handler = on_notify) handler(message);
}

std::string Stage::TakeHeard(const std::vector<std::string_view>& only) {
  std::string all;
  for (const Heard& heard : std::exchange(heard_, {})) {
    if (!only.empty() && std::ranges::count(only, heard.name) == 0) continue;
    all += (all.empty() ? "" : " ") + heard.text;
  }
  return all;
}

void Stage::AddImage(std::wstring_view name, const Picture& picture) {
  if (!skin_folder_) skin_folder_ = std::make_unique<TempFolder>();
  WritePng(skin_folder_->Path(std::wstring(name) + L".png"), picture);
  GetHost().GetSkin()->GetProvider().SetSkinFolder(skin_folder_->Path().c_str());
}

Picture Stage::Paint(uint32_t background) {
  RECT client{};
  GetClientRect(GetHWND(), &client);
  ui::DibSurface surface(nullptr, client.right, -client.bottom);
  surface.Fill(background);
  GetHost().PaintRoot(surface.GetDC(), client);
  return ReadPicture(surface.GetDC());
}

void Stage::RunTicks(int count) {
  const int goal = tick_count_ + count;
  if (!WaitUntil([&] { return tick_count_ >= goal; })) {
    throw std::runtime_error("The redraw timer does not tick");
  }
}

void Stage::Settle() {
  const bool settled = WaitUntil([this] {
    const int before = paint_count_;
    RunTicks(1);
    return paint_count_ == before;
  });
  if (!settled) throw std::runtime_error("The window never stops repainting");
}

bool Stage::Repaints(const std::function<void()>& action) {
  Settle();
  const int before = paint_count_;
  action();
  RunTicks(1);
  return paint_count_ != before;
}

POINT Stage::ToScreen(POINT point) const {
  GetHost().ClientToScreen(&point);
  return point;
}

bool Stage::Play(UINT message, WPARAM wparam, LPARAM lparam) {
  const ui::Weak alive(&GetHost());
  ++playing_;
  SendMessage(message, wparam, lparam);
  if (alive) --playing_;
  return static_cast<bool>(alive);
}

bool Stage::PlayAt(UINT message, WPARAM wparam, POINT point) {
  const POINT screen = ToScreen(point);
  SetCursorPos(screen.x, screen.y);
  return Play(message, wparam, MAKELPARAM(point.x, point.y));
}

void Stage::Move(POINT point) { PlayAt(WM_MOUSEMOVE, 0, point); }

void Stage::Press(POINT point) { PlayAt(WM_LBUTTONDOWN, MK_LBUTTON, point); }

void Stage::Release(POINT point) { PlayAt(WM_LBUTTONUP, 0, point); }

void Stage::Click(POINT point) {
  if (PlayAt(WM_MOUSEMOVE, 0, point) && PlayAt(WM_LBUTTONDOWN, MK_LBUTTON, point)) Release(point);
}

void Stage::RightClick(POINT point) {
  if (PlayAt(WM_MOUSEMOVE, 0, point) && PlayAt(WM_RBUTTONDOWN, MK_RBUTTON, point)) {
    PlayAt(WM_RBUTTONUP, 0, point);
  }
}

void Stage::Hover(POINT point) { PlayAt(WM_MOUSEHOVER, 0, point); }

void Stage::Leave() {
  SetCursorPos(0, 0);
  Play(WM_MOUSELEAVE, 0, 0);
}

void Stage::Wheel(POINT point, int delta) {
  PlayAt(WM_MOUSEMOVE, 0, point);
  const POINT screen = ToScreen(point);
  Play(WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(screen.x, screen.y));
}

void Stage::Key(UINT virtual_key) {
  if (Play(WM_KEYDOWN, virtual_key, 0)) Play(WM_KEYUP, virtual_key, 0);
}

POINT CenterOf(const ui::DSControl& control) {
  const RECT rect = control.GetPos();
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace ostrel::rig
