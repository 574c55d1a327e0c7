// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tests share: the program started as main starts it, driven by scenario lines.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <variant>

#include "tools/scenario/controls.hpp"
#include "tools/scenario/player.hpp"
#include "tools/scenario/scenario_file.hpp"
#include "tools/soak/running_program.hpp"

namespace tivarno::windows {

// Plays scenario lines; each must pass.
inline void Play(const char* text, const scenario::ProgramFacts& facts) {
    const auto parsed = scenario::ParseScenario(QByteArray(text));
    if (!parsed) {
        const auto& error = parsed.failure();
        FAIL() << "line " << error.line << ": " << error.message.toStdString();
    }
    for (const scenario::Step& step : *parsed) {
        const scenario::StepResult result = scenario::PlayStep(step, facts);
        ASSERT_EQ(result.outcome, scenario::Outcome::Passed)
            << "line " << step.line << ": " << result.message.toStdString();
    }
}

// The control written as in a scenario ("Envelope.TbOut", "CbSe1"), or null.
inline QWidget* Control(const QString& written) {
    const scenario::ControlName control =
        written.contains('.')
            ? scenario::ControlName{written.section('.', 0, 0), written.section('.', 1), {}}
            : scenario::ControlName{{}, written, {}};
    const auto resolved = scenario::Resolve(control, true);
    if (!resolved) return nullptr;
    return resolved->widget;
}

}  // namespace tivarno::windows
