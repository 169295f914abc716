#pragma once

#include "win/windows.h"

#include "ui/draw/geometry.h"

// For the controls that put their background together in a way of their own.

namespace ostrel::ui {

class DSControl;

constexpr RECT kDefaultBackgroundCorners = UniformMargins(5);

/// Fills the control opaquely with its background colour; "bground" rounds the corners.
void PaintBackgroundColor(HDC dc, const DSControl& control);

}  // namespace ostrel::ui
