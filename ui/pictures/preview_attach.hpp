// SPDX-License-Identifier: GPL-3.0-or-later
// How a window takes its preview picture and its output box's reading colours.
#pragma once

class QDialog;
class QWidget;

namespace tivarno {

class EnvelopePreviewPicture;
class OutputBox;
class PassagePreviewPicture;
class PreviewPicture;
class TablePreviewPicture;

// How long typing must pause before a picture reads what the user changed.
inline constexpr int kTypingPauseMs = 300;
// The object name of the single-shot timer that waits for that pause, a child of the picture.
inline constexpr char kTypingPauseName[] = "PausaDigitazione";

// From now on `picture` shows what Csound builds from `box`'s text: at once for the window's own
// writing (a compile, a clearing), and once typing has paused for kTypingPauseMs after the user's
// editing, so that a burst of keys or a large paste is read once and typing is never held up by
// the reading. It shows the current text at once. The box's text is also coloured for reading.
// Neither the box's text nor its behaviour change.
void FollowOutputBox(OutputBox& box, PreviewPicture& picture);

// Widens the fixed-size designer `window` to the right by a picture `widthTwips` wide, placed
// along its whole height above `rowUnder`, which stands across the picture's width at the bottom:
// every control keeps its place. The row's buttons are reached by a click, not by Tab, so the
// window's Tab cycle stays as it was.
void PlaceBesideControls(QDialog& window, PreviewPicture& picture, int widthTwips,
                         QWidget& rowUnder);

// The f-table designer's and envelope designer's pictures, placed with `rowUnder` below them and
// following `box`; owned by `window`.
TablePreviewPicture* AttachTablePreview(QDialog& window, OutputBox& box, QWidget& rowUnder);
EnvelopePreviewPicture* AttachEnvelopePreview(QDialog& window, OutputBox& box, QWidget& rowUnder);

// The main window's piano roll, following `box`, for the window to lay out beside the box.
PassagePreviewPicture* MakePassagePreview(OutputBox& box, QWidget* parent);

}  // namespace tivarno
