// SPDX-License-Identifier: GPL-3.0-or-later
// How a window takes its preview picture and its output box's reading colours.
#pragma once

class QDialog;
class QWidget;

namespace tivarno {

class OutputBox;
class PreviewPicture;

// From now on `picture` shows what Csound builds from `box`'s text, at every change of it (a
// compile, a clearing, the user's editing); it shows the current text at once. The box's text is
// also coloured for reading. Neither the box's text nor its behaviour change.
void FollowOutputBox(OutputBox& box, PreviewPicture& picture);

// Widens the fixed-size designer `window` to the right by a picture `widthTwips` wide, placed
// along its whole height: every control keeps its place.
void PlaceBesideControls(QDialog& window, PreviewPicture& picture, int widthTwips);

// The f-table designer's and envelope designer's pictures, placed and following `box`.
void AttachTablePreview(QDialog& window, OutputBox& box);
void AttachEnvelopePreview(QDialog& window, OutputBox& box);

// The main window's piano roll, following `box`, for the window to lay out beside the box.
QWidget* MakePassagePreview(OutputBox& box, QWidget* parent);

}  // namespace tivarno
