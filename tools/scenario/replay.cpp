// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/scenario/replay.hpp"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "tools/scenario/player.hpp"
#include "tools/scenario/scenario_file.hpp"
#include "tools/scenario/state_dump.hpp"
#include "ui/keeping/save_question.hpp"
#include "ui/main/main_window.hpp"
#include "ui/program.hpp"
#include "ui/widgets/message_window.hpp"

namespace tivarno::scenario {

namespace {

// The program as main starts it, for the length of one file.
class FreshProgram {
  public:
    FreshProgram() : program_(std::make_unique<Program>()) {
        // A question is answered by the file's `answer` lines, never shown.
        SetScriptedQuestions(true);
        QObject::connect(program_.get(), &Program::ended, qApp, &QApplication::quit);
        // The main window is shown at once; clicks need it on screen.
        if (!QTest::qWaitForWindowExposed(&program_->mainWindow()))
            qWarning("the main window was not exposed");
        // Start-up events are worked off here, so that they do not fall into the first step.
        Settle();
    }
    ~FreshProgram() {
        // The program is destroyed explicitly so that the settling comes after it. Left to the
        // member's own destructor it would go last, and windows waiting for deferred deletion
        // could still be found by name when the next file starts.
        program_.reset();
        Settle();
    }
    FreshProgram(const FreshProgram&) = delete;
    FreshProgram& operator=(const FreshProgram&) = delete;

    ProgramFacts facts() const {
        // The functions hold a plain pointer to the program, so the facts must not be used after
        // this object is gone. Their order below follows the fields of ProgramFacts.
        Program* program = program_.get();
        return {[program] { return program->hasEnded(); },
                [program] { return program->messages().lastMessage(); },
                [program] { return program->orchestra().path; }};
    }

  private:
    std::unique_ptr<Program> program_;
};

// Reads and parses `path`, or reports why it cannot be used.
std::optional<Scenario> Load(const QString& path, QTextStream& report) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report << "FAIL " << path << ": cannot read the file: " << file.errorString() << '\n';
        return std::nullopt;
    }
    // The whole file is parsed before anything is played, so a mistake in the last line keeps the
    // first from running.
    auto parsed = ParseScenario(file.readAll());
    if (!parsed) {
        const ReadError& error = parsed.failure();
        report << "FAIL " << path;
        // An error that belongs to no line has no positive number. The report then reads "FAIL
        // path: message" instead of "FAIL path:12: message".
        if (error.line > 0) report << ':' << error.line;
        report << ": " << error.message << '\n';
        return std::nullopt;
    }
    Scenario steps = std::move(parsed).value();
    const QString folder = QFileInfo(path).absolutePath();
    for (Step& step : steps) {
        // Paths are taken relative to the scenario's folder, not the working directory. An empty
        // path stays empty, because a cancel step without a path has a meaning of its own.
        if (!step.path.isEmpty()) step.path = ResolvePath(step.path, folder);
    }
    return steps;
}

void Report(QTextStream& report, const QString& path, const Step& step, const StepResult& result) {
    report << "FAIL " << path << ':' << step.line << ": " << result.message << '\n';
    for (const QString& line : result.details) report << line << '\n';
}

void Note(QTextStream& notes, const QString& path, const Step& step, const StepResult& result) {
    if (result.note.isEmpty()) return;
    notes << "note " << path << ':' << step.line << ": " << result.note << '\n';
    // Flushed at once, so a note appears when its step ends and not after the whole file.
    notes.flush();
}

int CodeOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::Passed:
            return kPassed;
        case Outcome::Failed:
            return kExpectationFailed;
        case Outcome::Error:
            return kUnusable;
    }
    return kUnusable;
}

// Plays `path` against a fresh program, reporting failing lines and notes, up to the first
// failure when `stopAtFailure`; `atEnd` sees the program before it goes. Gives the worst code.
int Replay(const QString& path, bool stopAtFailure, QTextStream& failures, QTextStream& notes,
           const std::function<void(const ProgramFacts&)>& atEnd) {
    // Loading comes before the program is built, so an unusable file opens no window and atEnd is
    // not called.
    const std::optional<Scenario> steps = Load(path, failures);
    if (!steps) {
        failures.flush();
        return kUnusable;
    }
    int code = kPassed;
    FreshProgram program;
    for (const Step& step : *steps) {
        const StepResult result = PlayStep(step, program.facts());
        Note(notes, path, step, result);
        if (result.outcome == Outcome::Passed) continue;
        Report(failures, path, step, result);
        // When the replay goes on after a failure, a later and milder one must not hide a worse
        // code.
        code = std::max(code, CodeOf(result.outcome));
        if (stopAtFailure) break;
    }
    failures.flush();
    // This runs after a failure as well, while the program and its windows still exist.
    atEnd(program.facts());
    return code;
}

}  // namespace

int ReplayFile(const QString& path, QTextStream& report, QTextStream& notes) {
    // Later lines build on the state left by earlier ones, so the first failure ends the file.
    const int code = Replay(path, true, report, notes, [](const ProgramFacts&) {});
    // Notes do not count against a file: one with ignored actions is still reported as ok.
    if (code == kPassed) report << "ok " << path << '\n';
    report.flush();
    return code;
}

int DumpFile(const QString& path, QTextStream& state, QTextStream& failures) {
    // A dump goes on past failing lines, so the state shown is the one after the last step.
    // Failures and notes share one stream, which leaves the other to the state alone. Capturing
    // that stream by reference is valid because the callback runs before Replay returns.
    return Replay(path, false, failures, failures, [&state](const ProgramFacts& facts) {
        state << QString::fromUtf8(DumpState(facts));
        state.flush();
    });
}

}  // namespace tivarno::scenario
