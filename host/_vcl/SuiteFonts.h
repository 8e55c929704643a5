#pragma once

#include <QFont>

// The face the suite's screens are drawn in: "MS Sans Serif", 8 points (11 pixels).
namespace SuiteFonts {

// Makes the suite's faces known to the application, from the fonts installed with the
// system (Debian's fonts-wine holds an MS Sans Serif replica and Tahoma), with a bold weight
// made for the replica, which has none of its own. Safe to call again.
void Load();

// "MS Sans Serif" at `pixelSize`, in either weight, when the system has it; otherwise the
// closest sans face that it has (Tahoma, then the default sans face).
QFont Font(int pixelSize = 11, bool bold = false);

} // namespace SuiteFonts
