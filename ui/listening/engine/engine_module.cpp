// SPDX-License-Identifier: GPL-3.0-or-later
// The listening module: the audio output, loaded on the first "Ascolta".
#include <QCoreApplication>

#include "ui/listening/engine/sound_player.hpp"
#include "ui/listening/listening_engine.hpp"

namespace tivarno {
namespace {

// One player for the whole program, ended with the application.
SoundPlayer& Player() {
    static SoundPlayer* player = new SoundPlayer(QCoreApplication::instance());
    return *player;
}

std::string Play(const std::vector<std::int16_t>& pcm, int sampleRate,
                 void (*ended)(void* context, bool toTheEnd), void* context) {
    const std::optional<QString> failure = Player().play(
        pcm, sampleRate, [ended, context](bool toTheEnd) { ended(context, toTheEnd); });
    return failure ? failure->toStdString() : std::string();
}

void Stop() {
    Player().stop();
}

constexpr ListeningEngine kEngine{&Play, &Stop};

}  // namespace
}  // namespace tivarno

extern "C" __attribute__((visibility("default"))) const tivarno::ListeningEngine*
TivarnoListeningEngine() {
    return &tivarno::kEngine;
}
