// SPDX-License-Identifier: GPL-3.0-or-later
// The designers' Tab cycle is the one they always had: "Ascolta" under the picture is reached by
// its shortcut and the mouse, never by Tab.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>
#include <set>
#include <string>

#include "tests/windows/fixture.hpp"

namespace tivarno {
namespace {

class DesignerTabCycle : public ::testing::TestWithParam<const char*> {};

TEST_P(DesignerTabCycle, NeverStopsOnAscolta) {
    soak::RunningProgram program;
    const std::string window = GetParam();
    windows::Play(("show " + window + "\n").c_str(), program.facts());
    QWidget* listen = windows::Control(QString::fromStdString(window + ".CmAscolta"));
    ASSERT_NE(listen, nullptr);
    std::set<QWidget*> visited;
    // Round the whole cycle more than once, whatever its length.
    for (int press = 0; press < 120; ++press) {
        windows::Play(("key " + window + " Tab\n").c_str(), program.facts());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_NE(focus, listen) << "after " << press + 1 << " Tab presses";
        visited.insert(focus);
    }
    // The cycle went round the window's controls, not stuck on one.
    EXPECT_GT(visited.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Designers, DesignerTabCycle, ::testing::Values("FTable", "Envelope"),
                         [](const ::testing::TestParamInfo<const char*>& row) {
                             return std::string(row.param);
                         });

}  // namespace
}  // namespace tivarno
