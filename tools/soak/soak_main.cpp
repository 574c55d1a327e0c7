// SPDX-License-Identifier: GPL-3.0-or-later
// tivarno-soak: a seeded run of random user actions over every window (test tooling).
#include <QApplication>
#include <QStringList>
#include <QTextStream>

#include "tools/soak/running_program.hpp"
#include "tools/soak/soak.hpp"
#include "ui/application_setup.hpp"
#include "ui/listening/listening_controls.hpp"
#include "ui/listening/listening_engine.hpp"

namespace {

void Usage(QTextStream& err) {
    err << "usage: tivarno-soak [--actions N] [--seed S] [--no-memory-check]\n";
    err.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
    // Installed before the QApplication is made, so that messages from its construction pass
    // through the filter too.
    tivarno::soak::QuietOffscreenMessages();
    QApplication app(argc, argv);
    tivarno::ConfigureApplication(app);
    tivarno::UseListeningModuleFolder(TIVARNO_LISTENING_MODULE_FOLDER);
    tivarno::UseRendererProgram(TIVARNO_RENDERER_BUILT);
    QTextStream out(stdout);
    QTextStream err(stderr);

    tivarno::soak::SoakOptions options;
    // Read from QApplication and not argv, since Qt has by then taken out the options it handles
    // itself; mid(1) drops the program name.
    const QStringList arguments = QApplication::arguments().mid(1);
    for (int k = 0; k < arguments.size(); ++k) {
        if (arguments[k] == "--no-memory-check") {
            options.compareMemory = false;
            continue;
        }
        // `number` first says whether a value follows, then toLong sets it to whether that value
        // is a whole number. So "--seed" at the end and "--seed x" both lead to the usage text and
        // exit code 2.
        bool number = k + 1 < arguments.size();
        const long value = number ? arguments[k + 1].toLong(&number) : 0;
        if (!number || value < 0 || (arguments[k] != "--actions" && arguments[k] != "--seed")) {
            Usage(err);
            return 2;
        }
        if (arguments[k] == "--actions") options.actions = value;
        if (arguments[k] == "--seed") options.seed = static_cast<std::uint32_t>(value);
        // Steps over the value just read; the loop's own increment then moves to the next option.
        ++k;
    }

    // A run that stops before `baselineActions` never measures the baseline: with "--actions 500"
    // it stays 0, is printed as 0.0 MB, and RunSoak leaves out the memory comparison.
    const tivarno::soak::SoakReport report = tivarno::soak::RunSoak(options);
    constexpr double kMegabyte = 1024.0 * 1024.0;
    out << "seed " << options.seed << ": " << report.actionsDone << " actions in "
        << QString::number(report.seconds, 'f', 1) << " s, " << report.programStarts
        << " program starts, resident memory "
        << QString::number(static_cast<double>(report.baselineBytes) / kMegabyte, 'f', 1)
        << " MB after " << options.baselineActions << " actions, "
        << QString::number(static_cast<double>(report.finalBytes) / kMegabyte, 'f', 1)
        << " MB at the end\nnew whole outputs:";
    // In a run shorter than one session, a box that received no output is missing here rather than
    // shown with 0.
    for (const auto& [box, count] : report.outputsSeen) out << ' ' << box << ' ' << count;
    out << '\n';
    // The exit code tells a calling script the result: 0 without a problem, 1 with one, 2 for
    // wrong arguments.
    if (report.problem.isEmpty()) {
        out << "ok\n";
        return 0;
    }
    out << "FAIL after action " << report.actionsDone << ": " << report.problem
        << "\nthe last actions:\n";
    // Oldest first, so the last line printed is the action after which the problem was found.
    for (const QString& line : report.recentActions) out << "  " << line << '\n';
    return 1;
}
