// The one-line Italian captions written under the preview pictures.
#pragma once

#include <string>
#include <vector>

#include "preview/envelope_preview.hpp"
#include "preview/passage_preview.hpp"
#include "preview/table_preview.hpp"

namespace tivarno {

// "Tabella 1: 3822 punti coperti su 4096, 274 restano a 0, valori normalizzati."; the refusal
// itself for a refusal; "Nessuna tabella: il riquadro è vuoto." for an empty box.
std::string TableCaption(const Preview<TablePicture>& preview);

// "linseg su una nota di p3 = 1, p4 = 1, p5 = 440 (kr 4410): valori da 0 a 1.", noting durations
// that run past the note or end before it; the refusal itself; "Nessun inviluppo: il riquadro è
// vuoto." for an empty box. Values are rounded to four significant digits.
std::string EnvelopeCaption(const Preview<EnvelopeCurve>& preview,
                            const NoteFields& note = NoteFields{});

// "7 note da 0 a 5.3 s, frequenze da 444 a 452 Hz, ampiezze da 5000 a 105000, pan da 0.495 a
// 0.995."; the refusal itself; "Nessuna nota: il riquadro è vuoto." for an empty box.
std::string PassageCaption(const Preview<std::vector<PassageNote>>& preview);

}  // namespace tivarno
