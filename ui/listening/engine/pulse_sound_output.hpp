// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output of ui/listening/sound_output.hpp through the PulseAudio client library.
#pragma once

#include <memory>
#include <string>

#include "ui/listening/sound_output.hpp"

namespace tivarno {

// OpenSoundOutput, made by the listening module: a new connection to the PulseAudio server (or
// PipeWire's PulseAudio service) and one playback stream of `format`, a few seconds of it queued
// at the server. Waits for the server's answer, at most a second for a server that accepts the
// connection and then says nothing. Never starts a server and writes nothing under the home
// folder (no cookie, no configuration folder). Null when the server is missing, refuses the
// stream or does not answer: `error` then says why, in Italian.
std::unique_ptr<SoundOutput> OpenPulseSoundOutput(const SoundFormat& format, std::string& error);

}  // namespace tivarno
