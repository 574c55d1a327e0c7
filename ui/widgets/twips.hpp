// SPDX-License-Identifier: GPL-3.0-or-later
// Places and sizes given in twips (1/1440 inch), turned into device-independent pixels.
#pragma once

#include <QRect>

class QWidget;

namespace tivarno {

// Pixels for `twips` at the screen's logical DPI (96 gives 15 twips a pixel).
int Twips(int twips);

// Places `widget` at x, y with size w × h, all in twips (relative to its parent, as in a frame).
void PlaceTwips(QWidget* widget, int x, int y, int w, int h);

}  // namespace tivarno
