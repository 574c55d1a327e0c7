// SPDX-License-Identifier: GPL-3.0-or-later
// The program's side of the sound output: the listening module opens the streams.
#include "ui/listening/sound_output.hpp"

#include "ui/listening/listening_engine.hpp"

namespace tivarno {

std::unique_ptr<SoundOutput> OpenSoundOutput(const SoundFormat& format, std::string& error) {
    QString missing;
    const ListeningEngine* engine = LoadListeningEngine(missing);
    if (engine == nullptr) {
        error = missing.toStdString();
        return nullptr;
    }
    return engine->openSoundOutput(format, error);
}

}  // namespace tivarno
