// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader does to a control through Qt's accessibility interface, for window tests.
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QWidget>

namespace tivarno::testing {

// Carries out the accessibility action "Toggle" of `option`, as a screen reader does when its
// user selects the option; fails the test when the option does not offer it.
inline void ToggleAsScreenReader(QWidget* option) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(option);
    ASSERT_NE(node, nullptr);
    QAccessibleActionInterface* actions = node->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
}

}  // namespace tivarno::testing
