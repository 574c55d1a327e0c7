// SPDX-License-Identifier: GPL-3.0-or-later
// What "Ascolta" loads on its first use: the audio output, in a module of its own.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "ui/listening/sound_output.hpp"
#include "ui/widgets/failure.hpp"

namespace tivarno {

// The module's operations. One sound plays at a time, for the whole program.
struct ListeningEngine {
    // OpenSoundOutput of ui/listening/sound_output.hpp, through the PulseAudio client library.
    std::unique_ptr<SoundOutput> (*openSoundOutput)(const SoundFormat& format, std::string& error);
};

// The symbol the module exports: a function that returns its engine.
inline constexpr char kListeningEngineSymbol[] = "TivarnoListeningEngine";
using ListeningEngineEntry = const ListeningEngine* (*)();

// Loads the module on the first call and gives its engine from then on. It is looked for only
// beside the running program: in the library folder's tivarno/modules beside the program's
// folder (../lib/tivarno/modules), where both the package and the build tree put it, or in the
// folder given to UseListeningModuleFolder. Fails with why it cannot be loaded, in
// Italian.
Attempt<const ListeningEngine*> LoadListeningEngine();

// For the build tree's tests and tools, which are not installed and run from folders of their
// own: where the module is, used by every later LoadListeningEngine in place of the program's
// library folder. The program itself never calls it.
void UseListeningModuleFolder(const QString& folder);

}  // namespace tivarno
