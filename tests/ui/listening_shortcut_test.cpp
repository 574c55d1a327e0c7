// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+L presses "Ascolta" in whichever window has the focus, the designers included, whose Tab
// cycle leaves the button out; in the main window the menu's "Ascolta" carries the shortcut (one
// shortcut on the button too would be ambiguous, and Qt would fire neither) and the button
// triggers it. Ctrl+Q is the menu's "Esci".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>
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

// Counts the presses of the button or the triggers of the action named `name` in `window`, with
// what they would do taken off: only the press is under test, no sound is rendered.
std::unique_ptr<QSignalSpy> SpyPresses(QWidget& window, const char* name) {
    QObject* pressed = window.findChild<QObject*>(name);
    if (auto* button = qobject_cast<QAbstractButton*>(pressed)) {
        QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
        return std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
    }
    if (auto* action = qobject_cast<QAction*>(pressed)) {
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        return std::make_unique<QSignalSpy>(action, &QAction::triggered);
    }
    return nullptr;
}

struct ShortcutCase {
    std::string name;
    std::function<QDialog*(Program&)> window;
    QKeyCombination key;
    const char* pressed;  // the button or action the key presses
};

class WindowShortcut : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(WindowShortcut, PressesItsControlOnce) {
    Program program;
    QDialog* window = GetParam().window(program);
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const std::unique_ptr<QSignalSpy> pressed = SpyPresses(*window, GetParam().pressed);
    ASSERT_NE(pressed, nullptr) << GetParam().pressed;

    QTest::keyClick(window, GetParam().key.key(), GetParam().key.keyboardModifiers());

    EXPECT_TRUE(pressed->count() == 1 || pressed->wait(2000));
    EXPECT_EQ(pressed->count(), 1);
    program.end();
}

QDialog* MainWindowOf(Program& program) {
    return &program.mainWindow();
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowShortcut,
                         ::testing::Values(ShortcutCase{"main_window_listens", MainWindowOf,
                                                        kListenShortcut, "MnAscolta"},
                                           ShortcutCase{"main_window_ends", MainWindowOf,
                                                        QKeyCombination(Qt::CTRL, Qt::Key_Q),
                                                        "MnEsci"},
                                           ShortcutCase{"ftable_designer",
                                                        [](Program& p) -> QDialog* {
                                                            p.showFTable();
                                                            return p.fTableWindow();
                                                        },
                                                        kListenShortcut, "CmAscolta"},
                                           ShortcutCase{"envelope_designer",
                                                        [](Program& p) -> QDialog* {
                                                            p.showEnvelope();
                                                            return p.envelopeWindow();
                                                        },
                                                        kListenShortcut, "CmAscolta"}),
                         testing::RowName{});

TEST(MainWindowListening, TheButtonTriggersTheMenusAscolta) {
    Program program;
    MainWindow& window = program.mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const std::unique_ptr<QSignalSpy> triggered = SpyPresses(window, "MnAscolta");
    ASSERT_NE(triggered, nullptr);
    auto* button = window.findChild<QPushButton*>("CmAscolta");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->shortcut().isEmpty());

    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_EQ(triggered->count(), 1);
    program.end();
}

}  // namespace
}  // namespace tivarno
