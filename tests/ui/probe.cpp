#include "ui/probe.h"

#include <map>

#include "ui/core/attribute_table.h"

namespace ostrel::rig {
namespace {

std::string TextOf(const ui::ControlEvent& event) {
  static const std::map<UINT, std::string> kNames = {
      {WM_MOUSEMOVE, "move"},    {WM_LBUTTONDOWN, "down"}, {WM_LBUTTONUP, "up"},
      {WM_RBUTTONDOWN, "rdown"}, {WM_RBUTTONUP, "rup"},    {WM_MOUSEHOVER, "hover"},
      {WM_MOUSELEAVE, "leave"},  {WM_MOUSEWHEEL, "wheel"}, {WM_KEYUP, "keyup"},
      {WM_VSCROLL, "vscroll"}};
  if (event.message == WM_KEYDOWN) return "key(" + std::to_string(event.wparam) + ")";
  if (event.message == WM_TIMER) return "timer(" + std::to_string(event.wparam) + ")";
  return kNames.contains(event.message) ? kNames.at(event.message) : std::to_string(event.message);
}

}  // namespace

void Probe::Paint(HDC dc, const RECT& paint_area) {
  if (!NeedsPaint(paint_area)) return;
  ++paint_count;
  PaintBackground(dc);
  if (pixel == kClear) return;
  // Unlike a brush, a bitmap carries its alpha onto the surface.
  const BITMAPINFO format{.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB}};
  const RECT rect = GetPos();
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, rect.left, rect.top, win::Width(rect), win::Height(rect), 0, 0, 1, 1, &pixel,
                &format, DIB_RGB_COLORS, SRCCOPY);
}

void Probe::SetAttribute(const wchar_t* name, const wchar_t* value) {
  static constexpr ui::AttributeRule<Probe> kRules[] = {
      {L"estimate", [](auto& self, auto text) { self.estimate = ui::ParseSize(text); }}};
  if (!ui::ApplyAttribute(*this, kRules, name, value)) DSControl::SetAttribute(name, value);
}

ui::EventFlow Probe::OnEvent(const ui::ControlEvent& event) {
  events_ += (events_.empty() ? "" : " ") + TextOf(event);
  if (const auto handler = on_event) handler(event);
  return ui::EventFlow::kBubble;
}

}  // namespace ostrel::rig
