// SPDX-License-Identifier: GPL-3.0-or-later
// tivarno-scenario: replays scenario files against the program's real windows (test tooling).
#include <QApplication>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

#include "tools/scenario/replay.hpp"
#include "ui/application_setup.hpp"
#include "ui/listening/listening_controls.hpp"
#include "ui/listening/listening_engine.hpp"

namespace {

void Usage(QTextStream& err) {
    err << "usage: tivarno-scenario FILE...\n"
           "       tivarno-scenario --dump FILE\n";
    err.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The setup calls come before any file is played, because each replay builds its own program
    // and windows on top of them.
    tivarno::ConfigureApplication(app);
    tivarno::UseListeningModuleFolder(TIVARNO_LISTENING_MODULE_FOLDER);
    tivarno::UseRendererProgram(TIVARNO_RENDERER_BUILT);

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList files = QApplication::arguments().mid(1);
    // The option counts in first place alone. In "a.txt --dump" it stays in the list, the check
    // below finds it there, and the usage text is printed.
    const bool dump = !files.isEmpty() && files.front() == QLatin1String("--dump");
    if (dump) files.removeFirst();
    const bool anyOption = std::any_of(files.begin(), files.end(), [](const QString& file) {
        return file.startsWith(QLatin1String("--"));
    });
    if (files.isEmpty() || anyOption || (dump && files.size() != 1)) {
        Usage(err);
        return tivarno::scenario::kUnusable;
    }

    // A dump writes the state to standard output, and its failures and notes to standard error.
    if (dump) return tivarno::scenario::DumpFile(files.front(), out, err);
    int code = tivarno::scenario::kPassed;
    // A failing file does not stop the ones after it. The exit code is the highest one returned,
    // so the result codes must grow with severity.
    for (const QString& file : files)
        code = std::max(code, tivarno::scenario::ReplayFile(file, out, err));
    return code;
}
