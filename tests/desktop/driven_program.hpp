// SPDX-License-Identifier: GPL-3.0-or-later
// The program as main starts it, driven by scenario lines, for tests of what the desktop sees.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <variant>

#include "tools/scenario/controls.hpp"
#include "tools/scenario/player.hpp"
#include "tools/scenario/scenario_file.hpp"
#include "tools/scenario/state_dump.hpp"
#include "ui/program.hpp"
#include "ui/widgets/message_window.hpp"

namespace tivarno {

class DrivenProgram {
  public:
    DrivenProgram() : program_(std::make_unique<Program>()) { scenario::Settle(); }
    ~DrivenProgram() {
        program_.reset();
        scenario::Settle();
    }

    // Plays scenario lines; a line that does not pass fails the test.
    void play(const char* lines) {
        auto parsed = scenario::ParseScenario(QByteArray(lines));
        if (!parsed) {
            const scenario::ReadError& error = parsed.failure();
            FAIL() << "line " << error.line << ": " << error.message.toStdString();
        }
        for (const scenario::Step& step : *parsed) {
            const scenario::StepResult result = scenario::PlayStep(step, facts());
            ASSERT_EQ(result.outcome, scenario::Outcome::Passed)
                << "line " << step.line << ": " << result.message.toStdString();
        }
    }

    // The one control a scenario line names ("Form1.OpP3 1", "TbK1"), or null with a failure.
    QWidget* control(const QString& written) const {
        const QString qualified = written.section(' ', 0, 0);
        const QString index = written.section(' ', 1);
        const bool hasWindow = qualified.contains('.');
        const scenario::ControlName name{
            hasWindow ? qualified.section('.', 0, 0) : QString(),
            hasWindow ? qualified.section('.', 1) : qualified,
            index.isEmpty() ? std::nullopt : std::optional<int>(index.toInt())};
        const auto resolved = scenario::Resolve(name, true);
        if (!resolved) {
            ADD_FAILURE() << resolved.failure().message.toStdString();
            return nullptr;
        }
        return resolved->widget;
    }

    // What every created window shows, as the runner's --dump gives it.
    QByteArray dump() const { return scenario::DumpState(facts()); }

  private:
    scenario::ProgramFacts facts() const {
        Program* program = program_.get();
        return {[program] { return program->hasEnded(); },
                [program] { return program->messages().lastMessage(); }};
    }

    std::unique_ptr<Program> program_;
};

}  // namespace tivarno
