/*
 * Finds by binary search how much of a text fits a width, measuring each candidate start of it on
 * a screen device context.
 */
#include "ui/controls/containers/fit_text.h"

#include "win/gdi.h"

namespace ostrel::ui {

std::wstring FitTextToWidth(std::wstring_view text, int& width, HFONT font, bool ellipsis) {
  const win::ClientDc screen;
  const win::Selection with_font(screen.Get(), font);
  const auto measure = [&](size_t length) {
    SIZE size{};
    if (length > 0) GetTextExtentPoint32W(screen.Get(), text.data(), length, &size);
    return size.cx;
  };

  // `fitting` is taken to fit and `too_long` not to; starting the latter at size + 1 lets the
  // whole text win.
  size_t fitting = 0;
  for (size_t too_long = text.size() + 1; too_long - fitting > 1;) {
    const size_t middle = (fitting + too_long) / 2;
    (measure(middle) < width ? fitting : too_long) = middle;
  }
  const bool cut = fitting < text.size();
  // Cutting before a low surrogate would leave half a pair, so its high half goes too.
  if (cut && fitting > 0 && IS_LOW_SURROGATE(text[fitting])) --fitting;
  width = measure(fitting);
  return std::wstring(text.substr(0, fitting)) + (cut && ellipsis ? L"..." : L"");
}

}  // namespace ostrel::ui
