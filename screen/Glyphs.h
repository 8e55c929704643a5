#pragma once

#include <QPixmap>

// The screen's pictures, drawn here after the suite's own.
namespace Glyphs {

// The lookup buttons' picture: 32 × 16, two 16 × 16 images side by side (enabled, then
// disabled), a yellow hand with a cyan cuff pointing right at a column of small black marks,
// one of them red, on olive (128, 128, 0), which is also its bottom-left pixel.
QPixmap Lookup();

// The date edits' drop-down picture: 16 × 16, a calendar leaf showing 12 in dark red with a
// black arrow pointing down at its lower left, on light grey.
QPixmap Calendar();

} // namespace Glyphs
