// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+L presses "Ascolta" in whichever window has the focus, the designers included, whose Tab
// cycle leaves the button out.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <string>

#include "tests/support/case_table.hpp"
#include "ui/envelope/envelope_window.hpp"
#include "ui/ftable/ftable_window.hpp"
#include "ui/listening/listening_controls.hpp"
#include "ui/main/main_window.hpp"
#include "ui/program.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;

struct ShortcutCase {
    std::string name;
    std::function<QDialog*(Program&)> window;
};

class ListeningShortcut : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(ListeningShortcut, PressesThatWindowsAscolta) {
    Program program;
    QDialog* window = GetParam().window(program);
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* listen = window->findChild<QPushButton*>("CmAscolta");
    ASSERT_NE(listen, nullptr);
    // Only the press is under test: no sound is rendered.
    QObject::disconnect(listen, &QPushButton::clicked, nullptr, nullptr);
    QSignalSpy pressed(listen, &QPushButton::clicked);

    QTest::keyClick(window, Qt::Key_L, Qt::ControlModifier);

    EXPECT_TRUE(pressed.count() == 1 || pressed.wait(2000));
    EXPECT_EQ(pressed.count(), 1);
    program.end();
}

INSTANTIATE_TEST_SUITE_P(Windows, ListeningShortcut,
                         ::testing::Values(ShortcutCase{"main_window",
                                                        [](Program& p) -> QDialog* {
                                                            return &p.mainWindow();
                                                        }},
                                           ShortcutCase{"ftable_designer",
                                                        [](Program& p) -> QDialog* {
                                                            p.showFTable();
                                                            return p.fTableWindow();
                                                        }},
                                           ShortcutCase{"envelope_designer",
                                                        [](Program& p) -> QDialog* {
                                                            p.showEnvelope();
                                                            return p.envelopeWindow();
                                                        }}),
                         testing::RowName{});

}  // namespace
}  // namespace tivarno
