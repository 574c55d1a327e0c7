// SPDX-License-Identifier: GPL-3.0-or-later
// What "Ascolta" does with the windows' texts: one record read at the press, and what it is told.
#pragma once

#include <string>
#include <string_view>

#include "audition/csd_composition.hpp"
#include "audition/render_account.hpp"

namespace tivarno {

// The window whose "Ascolta" was pressed.
enum class ListeningWindow { Main, Table, Envelope };

// The three output texts as the windows show them (empty for a window not yet opened or not
// taking part), the note that plays without a passage (the main window's first note, or the
// designers' own) and the window pressed in.
struct ListeningTexts {
    std::string passage;
    std::string table;
    std::string envelope;
    FirstNote note;
    ListeningWindow window = ListeningWindow::Main;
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
    // Nothing is to render: the first note overflows, or the score is longer than kLongestRender.
    std::string refusal;
};

// Composes the .csd of `texts`, or says why nothing is to render.
ListeningPlan PlanListening(ListeningTexts texts);

// The .csd of `texts` alone, for saving and copying. Fails on an overflow of the first note.
Result<std::string> ListeningCsd(const ListeningTexts& texts);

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
// linseg/expseg line says what plays instead; a table Csound refuses or reads with a warning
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
