// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/soak/running_program.hpp"

#include <QTest>
#include <QtGlobal>
#include <cstdio>

#include "ui/main/main_window.hpp"
#include "ui/program.hpp"
#include "ui/widgets/message_window.hpp"

namespace tivarno::soak {
namespace {

// Replaces Qt's own output, so it has to write the message itself; qFormatLogMessage applies the
// message pattern but adds no line break.
void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("This plugin does not support")) return;
    std::fputs(qFormatLogMessage(type, context, message).toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace

void QuietOffscreenMessages() {
    qInstallMessageHandler(QuietPlatform);
}

RunningProgram::RunningProgram() {
    start();
}

RunningProgram::~RunningProgram() {
    stop();
}

void RunningProgram::restartIfEnded() {
    if (!program_->hasEnded()) return;
    // The old program goes first, so two never exist together. Pointers to its widgets are dead
    // afterwards; RunSoak notices the change through starts() and gathers the controls again.
    stop();
    start();
}

scenario::ProgramFacts RunningProgram::facts() const {
    // The functions hold a plain pointer to the current program, so they must not be called after
    // a restart; ask for new facts then, as RunSoak does for each step.
    Program* program = program_.get();
    return {[program] { return program->hasEnded(); },
            [program] { return program->messages().lastMessage(); },
            [program] { return program->orchestra().path; }};
}

void RunningProgram::start() {
    program_ = std::make_unique<Program>();
    ++starts_;
    // A window that does not appear in time gives only a warning, and the run goes on.
    if (!QTest::qWaitForWindowExposed(&program_->mainWindow())) {
        qWarning("the main window was not exposed");
    }
    scenario::Settle();
}

void RunningProgram::stop() {
    // Deferred deletions too, so that no window of the old program outlives it.
    program_.reset();
    scenario::Settle();
}

}  // namespace tivarno::soak
