// SPDX-License-Identifier: GPL-3.0-or-later
// Where the designers' "Ascolta" row goes: under their picture, in the room the picture widened.
#pragma once

class QDialog;

namespace tivarno {

class ListeningControls;

// Shortens the preview picture beside the designer's controls and puts `controls` below it,
// across the picture's width: the window keeps its size and every original control its place.
// The row's button is reached by a click, not by Tab, so the window's Tab cycle stays as it was.
void PlaceUnderPicture(QDialog& window, ListeningControls& controls);

}  // namespace tivarno
