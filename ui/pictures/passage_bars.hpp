// SPDX-License-Identifier: GPL-3.0-or-later
// How the piano roll draws its bars: one by one where they are few, as pixel cells where dense.
#pragma once

#include <QColor>
#include <QRectF>
#include <vector>

class QPainter;

namespace tivarno {

class PictureTexts;

// One bar of the piano roll, placed: its rectangle in the painter's units, its colour, and how
// many equal notes it stands for.
struct PlacedBar {
    QRectF place;
    QColor colour;
    int count = 1;
};

// How DrawPassageBars draws: each bar as a rectangle, or, where bars are dense, as cells.
enum class BarDrawing { EachBar, CellsWhereDense };

// Draws `bars` in order, each over the ones before. EachBar: every bar as its rectangle filled
// with its colour, with a darker one-unit edge, antialiased, and its count above its right end
// ("×7") when it stands for more than one note. CellsWhereDense: a device pixel column where
// bars with different left ends begin is dense; the bars beginning in a dense column are drawn
// first, unsmoothed, as the device pixels their rectangle and edge touch, each in its colour
// and without count, at the cost of those pixels; the other bars are then drawn over them as
// EachBar draws them. The counts are drawn from what `texts` keeps laid out. The painter must be
// translated by whole device pixels at most. Leaves the painter as it found it.
void DrawPassageBars(QPainter& painter, const std::vector<PlacedBar>& bars, BarDrawing drawing,
                     PictureTexts& texts);

}  // namespace tivarno
