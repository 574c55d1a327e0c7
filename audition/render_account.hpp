// SPDX-License-Identifier: GPL-3.0-or-later
// How one render in the renderer process ended, as the program's supervisor saw it.
#pragma once

#include <optional>
#include <string>

#include "audition/render_protocol.hpp"

namespace tivarno {

// Why the supervisor ended a renderer, or how it ended by itself without an outcome.
enum class SupervisorStop {
    // Not ended by the supervisor: it sent an outcome, or runs still.
    None,
    // A second press stopped it.
    Stopped,
    // Compiling made no progress for a long time (a hang).
    CompileHang,
    // Performing sent no sound for a few seconds (a hang).
    PerformanceHang,
    // The renderer's memory passed its limit.
    MemoryLimit,
    // Csound said "Cannot open #include'd file", after which it would spin for ever.
    MissingInclude,
    // The process ended (a signal, or an exit) without an outcome.
    Died,
    // The process sent what is not a frame stream.
    BrokenStream,
    // The renderer program could not be started.
    NotStarted,
};

// The finished account of one render.
struct RenderAccount {
    // The renderer's own outcome, when it sent one.
    std::optional<RenderOutcomeRecord> outcome;
    SupervisorStop stop = SupervisorStop::None;
    // The signal that ended the process (0: it exited, or was not ended by one).
    int signal = 0;
    // The line of Csound's that made the supervisor stop it (the missing include's), or why the
    // renderer could not be started.
    std::string stopLine;
    // Everything Csound wrote.
    std::string messages;
};

}  // namespace tivarno
