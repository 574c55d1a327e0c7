// SPDX-License-Identifier: GPL-3.0-or-later
// The program started as main starts it, for test tooling that drives it, and started again
// when the user ends it.
#pragma once

#include <memory>

#include "tools/scenario/player.hpp"

namespace tivarno {
class Program;
}

namespace tivarno::soak {

// Installs a message handler that drops the off-screen platform's "This plugin does not support"
// lines, which it says at every raise and keyboard grab and which would drown a tool's report;
// every other message goes to standard error as Qt writes it.
void QuietOffscreenMessages();

class RunningProgram {
  public:
    // Starts the program and waits until its main window is on screen. Needs a QApplication.
    RunningProgram();
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // After "Esci" or the main window's close box: the old windows gone, a new program started.
    void restartIfEnded();
    // How many programs have been started, the first included.
    long starts() const { return starts_; }

    // What the scenario driver asks of the running program.
    scenario::ProgramFacts facts() const;
    Program& program() { return *program_; }

  private:
    void start();
    void stop();

    std::unique_ptr<Program> program_;
    long starts_ = 0;
};

}  // namespace tivarno::soak
