// SPDX-License-Identifier: GPL-3.0-or-later
// tivarno-scenario: replays scenario files against the program's real windows (test tooling).
#include <QApplication>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

#include "tools/scenario/replay.hpp"
#include "ui/application_setup.hpp"

namespace {

void Usage(QTextStream& err) {
    err << "usage: tivarno-scenario FILE...\n"
           "       tivarno-scenario --dump FILE\n";
    err.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
    // The runner lives away from bin/: it names the renderer the build made.
    if (qEnvironmentVariableIsEmpty("TIVARNO_RENDERER")) {
        qputenv("TIVARNO_RENDERER", TIVARNO_RENDERER_BUILT);
    }
    QApplication app(argc, argv);
    tivarno::ConfigureApplication(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList files = QApplication::arguments().mid(1);
    const bool dump = !files.isEmpty() && files.front() == QLatin1String("--dump");
    if (dump) files.removeFirst();
    const bool anyOption = std::any_of(files.begin(), files.end(), [](const QString& file) {
        return file.startsWith(QLatin1String("--"));
    });
    if (files.isEmpty() || anyOption || (dump && files.size() != 1)) {
        Usage(err);
        return tivarno::scenario::kUnusable;
    }

    if (dump) return tivarno::scenario::DumpFile(files.front(), out, err);
    int code = tivarno::scenario::kPassed;
    for (const QString& file : files)
        code = std::max(code, tivarno::scenario::ReplayFile(file, out, err));
    return code;
}
