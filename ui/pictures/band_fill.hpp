// SPDX-License-Identifier: GPL-3.0-or-later
// Filling a picture's area with a patterned brush on the painting thread alone.
#pragma once

class QBrush;
class QPainter;
class QRectF;

namespace tivarno {

// Fills `area` with `brush` exactly as QPainter::fillRect does, pixel for pixel, but in bands of
// fewer device rows than Qt's raster engine hands to its thread pool: for a brush other than a
// solid colour it splits a fill of 96 rows or more into tasks of 64 rows for other threads, and
// waking them costs more than filling a picture's few hundred rows (the f-table picture's
// hatched tail doubled its repaint). A painter turned or sheared, or a solid brush, is filled in
// one call. Does not fail.
void FillInBands(QPainter& painter, const QRectF& area, const QBrush& brush);

}  // namespace tivarno
