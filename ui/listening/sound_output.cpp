// SPDX-License-Identifier: GPL-3.0-or-later
// The program's side of the sound output: the listening module opens the streams.
#include "ui/listening/sound_output.hpp"

#include "ui/listening/listening_engine.hpp"

namespace tivarno {

std::unique_ptr<SoundOutput> OpenSoundOutput(const SoundFormat& format, std::string& error) {
    const Attempt<const ListeningEngine*> engine = LoadListeningEngine();
    if (!engine) {
        error = engine.failure().message.toStdString();
        return nullptr;
    }
    return (*engine)->openSoundOutput(format, error);
}

}  // namespace tivarno
