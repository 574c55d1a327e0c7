// SPDX-License-Identifier: GPL-3.0-or-later
// What "Ascolta" prepares before anything plays: the .csd, its sound, and what the user is told.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audition/csd_composition.hpp"
#include "audition/render.hpp"

namespace tivarno {

// The three output texts as the windows show them (empty for a window not yet opened or not
// taking part) and the main window's first note.
struct ListeningTexts {
    std::string passage;
    std::string table;
    std::string envelope;
    FirstNote note;
};

// Silence after the sound: the sound server reports the end before it has played its queue.
inline constexpr double kPlaybackTailSeconds = 0.5;

// Ready to be played, or the reason why not.
struct ListeningTake {
    // The composed text: what was rendered and what "Salva .csd…" and "Copia .csd" give; empty
    // only when the first note overflowed.
    std::string csd;
    // Interleaved stereo 16-bit samples at kAuditionSampleRate, scaled down when the peak passes
    // full scale, followed by kPlaybackTailSeconds of silence. Empty when nothing is to play.
    std::vector<std::int16_t> pcm;
    // Seconds of the rendered sound, the tail left out.
    double seconds = 0;
    // Decibels by which the sound was lowered for listening; 0 when it fits full scale.
    double loweredDecibels = 0;
    // One or two Italian sentences for the caption under the picture.
    std::string caption;
};

// The caption when no sound can reach a loudspeaker.
inline constexpr std::string_view kNoAudioOutputMessage =
    "Nessuna uscita audio: manca un dispositivo audio o il server del suono (PulseAudio) non "
    "risponde. «Salva .csd…» e «Copia .csd» funzionano comunque.";

// Renders a whole .csd text: Render of audition/render.hpp, or the same function of the module
// the program loads on the first "Ascolta".
using Renderer = RenderOutcome (*)(std::string_view csd);

// Composes the .csd of `texts`, renders it with `render` and judges the sound: a peak above full
// scale lowers the listening level and says by how many dB and that the saved .csd clips in
// Csound (the text itself is never changed); a frequency above half the sample rate is named
// as aliasing; a refusal gives Csound's first error line and nothing to play, a sound longer than
// kLongestRender says so and plays nothing; an overflow of the first note gives the overflow
// message and no text.
ListeningTake PrepareListening(const ListeningTexts& texts, Renderer render);

// The .csd of `texts` alone, for saving and copying: the text PrepareListening renders. Fails on
// an overflow of the first note's texts.
Result<std::string> ListeningCsd(const ListeningTexts& texts);

}  // namespace tivarno
