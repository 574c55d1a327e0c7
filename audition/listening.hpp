// SPDX-License-Identifier: GPL-3.0-or-later
// What "Ascolta" does with the windows' texts: one record read at the press, and what it is told.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "audition/csd_composition.hpp"
#include "audition/orchestra.hpp"
#include "audition/render_account.hpp"

namespace tivarno {

// The window whose "Ascolta" was pressed.
enum class ListeningWindow { Main, Table, Envelope };

// The three output texts as the windows show them (empty for a window not yet opened or not
// taking part), the note that plays without a passage (the main window's first note, or the
// designers' own), the window pressed in and the composer's orchestra, when one is chosen
// (otherwise the program's own instrument plays).
struct ListeningTexts {
    std::string passage;
    std::string table;
    std::string envelope;
    FirstNote note;
    ListeningWindow window = ListeningWindow::Main;
    std::optional<ListeningOrchestra> orchestra = {};
};

// Why no .csd can be composed, in Italian: a number beyond the range in the first note, or an
// orchestra file that gave no orchestra.
struct CompositionFailure {
    std::string message;
};

// The longest sound listening plays, in seconds; the renderer stops there.
inline constexpr double kLongestRender = 180;

// One press: the texts read once, and the .csd composed from them, which the renderer renders and
// the captions judge.
struct ListeningPlan {
    ListeningTexts texts;
    // The composed text as the renderer renders it: what "Salva .csd…" and "Copia .csd" give,
    // without its <CsOptions>. Empty when `refusal` is set.
    std::string csd;
    // The folder the renderer renders in: the orchestra's; empty for the program's instrument.
    std::string folder;
    // Nothing is to render: the first note overflows, the score is longer than kLongestRender,
    // or the orchestra gave none, has more than two channels or lacks an instrument the score
    // plays (each named with the file).
    std::string refusal;
};

// Composes the .csd of `texts`, or says why nothing is to render.
ListeningPlan PlanListening(ListeningTexts texts);

// The .csd of `texts` alone, for saving and copying: through the composer's orchestra when
// `texts` has one. Fails on an overflow of the first note or an orchestra that gave no text.
Result<std::string, CompositionFailure> ListeningCsd(const ListeningTexts& texts);

// The renderer's sound goes past full scale: the listener hears it clipped there, as a player
// of the saved .csd would.
inline constexpr float kListeningFullScale = 1.0f;

// How playback went, for the caption.
struct ListeningPlayback {
    // Why no sound could be played (no sound server, a stream refused, the server lost), in
    // Italian; empty when it played.
    std::string audioFailure;
};

// The caption once the render has ended (or was ended): a normal sound gives its length and peak
// (in tenths of a dB, rounded), and a peak past full scale says by how much and that it is heard
// clipped; a frequency above half the sample rate is named as aliasing; an envelope box without a
// linseg/expseg line says what plays instead. With the composer's orchestra, it warns of
// amplitudes (p4) past its 0dbfs, says that the envelope box is not used and that the saved
// session's text plays when the orchestra file has vanished, and a line of Csound's about the
// orchestra names its file; a table Csound refuses or reads with a warning
// quotes Csound. A failed compile or performance, an infinite or NaN peak, a call the sandbox
// refused (a command, a file written, a network connection), a renderer that died or hung or ran
// out of memory each get their own sentence with Csound's line and the text it choked on, and
// name the window pressed in. With `playback.audioFailure` the caption says so and keeps the
// verdict. A designer's verdict says what played, the passage or their note (PlayedSoundSentence).
std::string ListeningCaption(const ListeningPlan& plan, const RenderAccount& account,
                             const ListeningPlayback& playback);

// Nothing is heard: the render failed, or its peak is not a number.
bool ListeningFailed(const RenderAccount& account);

// The caption while the sound plays: the seconds played so far and how to stop.
std::string PlayingCaption(double playedSeconds);

// The caption when no sound can reach a loudspeaker; the main window's names its save and copy
// buttons, which still work.
std::string NoAudioOutputMessage(ListeningWindow window);

}  // namespace tivarno
