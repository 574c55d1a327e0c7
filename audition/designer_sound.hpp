// SPDX-License-Identifier: GPL-3.0-or-later
// What the designers' "Ascolta" plays, and the envelope picture is drawn on: the main window's
// passage, or one note of the designers' own.
#pragma once

#include <string>

#include "audition/listening.hpp"

namespace tivarno {

// The designers' own note, for when the main window's box holds no passage: 2 s at 440 Hz on
// instrument 1, long enough to hear a table's timbre or an envelope's shape. The fixed instrument
// sends half of p4 to each channel in the centre, so p4 at half of full scale peaks at a quarter
// of it (-12 dBFS), loud enough to hear without being near clipping.
FirstNote DesignerNote();

// The texts a designer's "Ascolta" starts from, and the envelope picture reads its notes from:
// the main window's `passage`, which plays when it holds an "i" statement, and DesignerNote(),
// which plays otherwise. The caller adds its own box's text and the window.
ListeningTexts DesignerTexts(std::string passage);

// The note the envelope picture is drawn on, as its caption names it: "la prima nota del passo",
// or "la nota di 2 s a 440 Hz" (from the note of `texts`). Cannot fail; an overflowing note is
// named by its place alone ("la nota").
std::string DrawnNoteName(const ListeningTexts& texts);

// What a designer's press played, for its caption: "Suonato: il passo della finestra
// principale." or "Suonata: una nota di 2 s a 440 Hz (nessun passo)."
std::string PlayedSoundSentence(const ListeningTexts& texts);

}  // namespace tivarno
