// SPDX-License-Identifier: GPL-3.0-or-later
// The one-line Italian captions written under the preview pictures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "preview/envelope_preview.hpp"
#include "preview/passage_preview.hpp"
#include "preview/table_preview.hpp"

namespace tivarno {

// A number as the captions and the pictures' axes write it: rounded to four significant digits,
// then FormatDouble; 0 for 0 and for a value that is not finite.
std::string FormatShort(double value);

// What Csound does with the first field it reads although it is not a number, and what it says
// then, to open a caption: "Csound legge p6 «zz» come 0 e avvisa: «swrite: … p6 has illegal
// number  zz». ", "Csound legge p7 «1,5» come 1 e ignora il resto della riga: «sread: unexpected
// char ,». ", "Csound ignora la riga da p6 «x»: «sread: unexpected char x». ", with the count of
// the others; empty when there is none.
std::string MisreadCaption(const std::vector<MisreadField>& misread);

// MisreadCaption, then "Tabella 1: 3822 punti su 4096 coperti, 274 a 0, normalizzata."; the
// refusal itself for a refusal; "Nessuna tabella: il riquadro è vuoto." for an empty box.
std::string TableCaption(const Preview<TablePicture>& preview);

// "linseg su p3 = 1, p4 = 1, p5 = 440, kr 4410: 0–1.", then durations that run past the note
// (", durate 1.052: oltre la nota") or end before it; `noteName`, when given, in parentheses
// after p5 ("p5 = 440 (la nota di 2 s a 440 Hz), kr"); the refusal itself; "Nessun inviluppo: il
// riquadro è vuoto." for an empty box.
std::string EnvelopeCaption(const Preview<EnvelopeCurve>& preview,
                            const NoteFields& note = NoteFields{}, std::string_view noteName = {});

// "7 note, 0–5.3 s, 444–452 Hz, ampiezze 5000–105000, pan 0.495–0.995." (a range of equal
// values as one number), every value as the passage writes it (FormatDouble, not rounded), after
// MisreadCaption of all the notes' fields; the refusal itself; "Nessuna nota: il riquadro è
// vuoto." for an empty box.
std::string PassageCaption(const Preview<std::vector<PassageNote>>& preview);

}  // namespace tivarno
