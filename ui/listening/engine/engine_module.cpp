// SPDX-License-Identifier: GPL-3.0-or-later
// The listening module: the audio output, loaded on the first "Ascolta".
#include "ui/listening/engine/pulse_sound_output.hpp"
#include "ui/listening/listening_engine.hpp"

namespace tivarno {
namespace {

constexpr ListeningEngine kEngine{&OpenPulseSoundOutput};

}  // namespace
}  // namespace tivarno

extern "C" __attribute__((visibility("default"))) const tivarno::ListeningEngine*
TivarnoListeningEngine() {
    return &tivarno::kEngine;
}
