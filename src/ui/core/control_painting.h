#pragma once

#include "win/windows.h"

#include "ui/draw/geometry.h"

// Steps of painting that controls of different families share.

namespace ostrel::ui {

class DSControl;
struct TextColors;

constexpr RECT kDefaultBackgroundCorners = UniformMargins(5);

/// Fills the control opaquely with its background colour; "bground" rounds the corners.
void PaintBackgroundColor(HDC dc, const DSControl& control);

/// The control's text colours. When its normal one is no colour, it first takes these two of the
/// skin as its normal and its hot one.
const TextColors& CompleteTextColors(DSControl& control, int normal_id, int hot_id);

}  // namespace ostrel::ui
