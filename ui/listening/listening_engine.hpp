// SPDX-License-Identifier: GPL-3.0-or-later
// What "Ascolta" loads on its first use: Csound and the audio output, in a module of their own.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "audition/render.hpp"
#include "ui/widgets/failure.hpp"

namespace tivarno {

// The module's operations. One sound plays at a time, for the whole program.
struct ListeningEngine {
    // Render of audition/render.hpp.
    RenderOutcome (*render)(std::string_view csd);
    // Starts `pcm` (interleaved stereo 16-bit samples at `sampleRate`) on the default audio
    // output. It first ends the sound that plays, calling its `ended`. Once it plays,
    // `ended(context, true)` is called when it has played to its end, or `ended(context, false)`
    // when it is stopped or replaced. Fails with why it cannot play, in Italian, and `ended` is
    // then never called.
    Attempt<> (*play)(const std::vector<std::int16_t>& pcm, int sampleRate,
                      void (*ended)(void* context, bool toTheEnd), void* context);
    // Stops the sound that plays, if any.
    void (*stop)();
};

// The symbol the module exports: a function that returns its engine.
inline constexpr char kListeningEngineSymbol[] = "TivarnoListeningEngine";
using ListeningEngineEntry = const ListeningEngine* (*)();

// Loads the module on the first call, from the program's library folder (../lib/tivarno/modules
// when installed) or from where
// the build put it, and gives its engine from then on. Fails with why it cannot be loaded, in
// Italian.
Attempt<const ListeningEngine*> LoadListeningEngine();

}  // namespace tivarno
