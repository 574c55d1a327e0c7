// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the tests that drive windows: one application with the program's look, off screen.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/application_setup.hpp"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TIVARNO_RENDERER")) {
        qputenv("TIVARNO_RENDERER", TIVARNO_RENDERER_BUILT);
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    tivarno::ConfigureApplication(app);
    return RUN_ALL_TESTS();
}
