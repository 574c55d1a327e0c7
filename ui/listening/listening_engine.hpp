// SPDX-License-Identifier: GPL-3.0-or-later
// What "Ascolta" loads on its first use: the audio output, in a module of its own.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace tivarno {

// The module's operations. One sound plays at a time, for the whole program.
struct ListeningEngine {
    // Starts `pcm` (interleaved stereo 16-bit samples at `sampleRate`) on the default audio
    // output. It first ends the sound that plays, calling its `ended`. Empty: it plays, and
    // `ended(context, true)` is called once it has played to its end, or `ended(context, false)`
    // when it is stopped or replaced. Otherwise why it cannot play, in Italian (UTF-8), and
    // `ended` is never called.
    std::string (*play)(const std::vector<std::int16_t>& pcm, int sampleRate,
                        void (*ended)(void* context, bool toTheEnd), void* context);
    // Stops the sound that plays, if any.
    void (*stop)();
};

// The symbol the module exports: a function that returns its engine.
inline constexpr char kListeningEngineSymbol[] = "TivarnoListeningEngine";
using ListeningEngineEntry = const ListeningEngine* (*)();

// Loads the module on the first call, from the program's library folder (../lib/tivarno/modules
// when installed) or from where
// the build put it, and gives its engine from then on. Null when it cannot be loaded: `error`
// then says why, in Italian.
const ListeningEngine* LoadListeningEngine(QString& error);

}  // namespace tivarno
