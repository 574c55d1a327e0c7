// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the tests that drive windows: one application with the program's look, off screen.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/application_setup.hpp"
#include "ui/listening/listening_controls.hpp"
#include "ui/listening/listening_engine.hpp"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    tivarno::ConfigureApplication(app);
    tivarno::UseListeningModuleFolder(TIVARNO_LISTENING_MODULE_FOLDER);
    tivarno::UseRendererProgram(TIVARNO_RENDERER_BUILT);
    return RUN_ALL_TESTS();
}
