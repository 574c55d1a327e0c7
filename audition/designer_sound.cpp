// SPDX-License-Identifier: GPL-3.0-or-later
#include "audition/designer_sound.hpp"

#include <utility>

#include "core/numeric_text.hpp"

namespace tivarno {
namespace {

// Supplies the note that designers play without a passage, and the Italian phrases naming what is
// heard or drawn. DesignerTexts pairs the passage with that note, and both phrase functions use
// HoldsPassage, the composer's own test, so captions agree with the sound.
constexpr double kDesignerSeconds = 2;
constexpr double kDesignerFrequency = 440;

// "nota di 2 s a 440 Hz": the note of `texts` that plays without a passage.
std::string OneNote(const ListeningTexts& texts) {
    const Result<NoteFields> note = FirstNoteFields(texts.note);
    // Without readable fields the bare noun still completes both sentences.
    if (!note) return "nota";
    return "nota di " + FormatDouble(note->p[2]) + " s a " + FormatDouble(note->p[4]) + " Hz";
}

}  // namespace

FirstNote DesignerNote() {
    // The amplitude is 32768 / 2 = 16384, passed as text because FirstNote holds what a user would
    // type.
    return FirstNote{"1", FormatDouble(kDesignerSeconds), FormatDouble(kAuditionFullScale / 2),
                     FormatDouble(kDesignerFrequency)};
}

ListeningTexts DesignerTexts(std::string passage) {
    ListeningTexts texts;
    texts.passage = std::move(passage);
    texts.note = DesignerNote();
    return texts;
}

std::string DrawnNoteName(const ListeningTexts& texts) {
    if (HoldsPassage(texts.passage)) return "la prima nota del passo";
    return "la " + OneNote(texts);
}

std::string PlayedSoundSentence(const ListeningTexts& texts) {
    if (HoldsPassage(texts.passage)) return "Suonato: il passo della finestra principale.";
    return "Suonata: una " + OneNote(texts) + " (nessun passo).";
}

}  // namespace tivarno
