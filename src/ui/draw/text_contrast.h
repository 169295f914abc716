#pragma once

#include "win/windows.h"

#include <array>

namespace ostrel::ui {

/// Text is rasterised black on white. In a lighter colour the same coverage would look too thin,
/// so it is corrected to `base` + `slope` x brightness / 256.
struct TextContrast {
  BYTE base;
  BYTE slope;
};

constexpr int kBrightnessClasses = 9;

/// By raw coverage.
using TextContrastRow = std::array<TextContrast, 256>;
/// By brightness class less 1.
using TextContrastTable = std::array<TextContrastRow, kBrightnessClasses>;

const TextContrastTable& GetTextContrastTable();

/// Coverage and brightness run from 0 to 255. The darkest colours keep their coverage.
int CorrectCoverage(int coverage, int brightness);

}  // namespace ostrel::ui
