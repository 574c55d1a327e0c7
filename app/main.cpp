// SPDX-License-Identifier: GPL-3.0-or-later
// TIVARNO: writes Csound score passages, GEN07 f-tables and envelopes from serial choices.
#include <QApplication>
#include <QTextStream>
#include <optional>

#include "app/command_line.hpp"
#include "app/display_check.hpp"
#include "ui/application_setup.hpp"
#include "ui/file_in_play.hpp"
#include "ui/program.hpp"
#include "ui/program_version.hpp"

// The launcher's and the AppStream metadata's id: data/org.tivarno.tivarno.desktop.
constexpr const char* kDesktopId = "org.tivarno.tivarno";

int main(int argc, char* argv[]) {
    if (const std::optional<int> code = tivarno::AnswerCommandLine(argc, argv)) return *code;
    if (const std::optional<QString> problem = tivarno::MissingDisplay()) {
        QTextStream(stderr) << *problem << '\n';
        return 1;
    }
    QApplication::setApplicationName("tivarno");
    QApplication::setApplicationVersion(tivarno::kProgramVersion);
    QGuiApplication::setDesktopFileName(kDesktopId);

    std::optional<tivarno::PlatformStartGuard> guard(std::in_place);
    QApplication app(argc, argv);
    guard.reset();
    tivarno::ConfigureApplication(app);
    tivarno::Program program;
    QObject::connect(&program, &tivarno::Program::ended, &app, &QApplication::quit);
    // "tivarno FILE.csd": the command line has let through that argument alone.
    if (QApplication::arguments().size() == 2)
        program.file().openPath(QApplication::arguments()[1]);
    return app.exec();
}
