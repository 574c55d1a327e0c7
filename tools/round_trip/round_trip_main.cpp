// SPDX-License-Identifier: GPL-3.0-or-later
// tivarno-round-trip: a state of the windows saved, reopened in fresh windows and compared by the
// scenario runner's dump, then the same next actions played in both (test tooling).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "tools/scenario/player.hpp"
#include "tools/scenario/scenario_file.hpp"
#include "tools/scenario/state_dump.hpp"
#include "tools/soak/running_program.hpp"
#include "tools/soak/soak.hpp"
#include "ui/application_setup.hpp"
#include "ui/file_in_play.hpp"
#include "ui/keeping/save_question.hpp"
#include "ui/program.hpp"
#include "ui/widgets/message_window.hpp"

namespace {

using namespace tivarno;

constexpr int kPassed = 0;
constexpr int kDiffered = 1;
constexpr int kUnusable = 2;

// The next actions played after the save and after the open.
constexpr int kNextActions = 30;

// The dump without what a reopened session is allowed to show otherwise: the listening caption,
// the last message, the main window's title (it names the file in play) and the warning and
// message windows (a reopened session shows them closed).
QJsonObject Comparable(const QByteArray& dump) {
    QJsonObject all = QJsonDocument::fromJson(dump).object();
    all.remove("message");
    for (const char* warning : {"Alert", "Alert3", "AlertFTable", "Message"}) all.remove(warning);
    for (auto window = all.begin(); window != all.end(); ++window) {
        if (!window.value().isObject()) continue;
        QJsonObject entry = window.value().toObject();
        if (window.key() == "Form1") entry.remove("title");
        QJsonObject controls = entry["controls"].toObject();
        controls.remove("LbAscolto");
        entry["controls"] = controls;
        window.value() = entry;
    }
    return all;
}

QByteArray Shown(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// The first line where two dumps differ, with its neighbours, for the report.
QString FirstDifference(const QJsonObject& before, const QJsonObject& after) {
    const QList<QByteArray> a = Shown(before).split('\n');
    const QList<QByteArray> b = Shown(after).split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QByteArray left = i < a.size() ? a[i] : "(end)";
        const QByteArray right = i < b.size() ? b[i] : "(end)";
        if (left == right) continue;
        // The names above the line say whose member it is.
        QStringList context;
        for (qsizetype k = std::max<qsizetype>(0, i - 8); k < i; ++k)
            context << QString::fromUtf8(a[k].trimmed());
        return QStringLiteral("dump line %1: before %2, after %3 (after %4)")
            .arg(i + 1)
            .arg(QString::fromUtf8(left.trimmed()), QString::fromUtf8(right.trimmed()),
                 context.join(' '));
    }
    return {};
}

// One case: what brings the first windows into their state.
using Setup = std::function<void(soak::RunningProgram&)>;

struct Outcome {
    int code = kPassed;
    QString message;
};

// The start of a message, for a report line.
QString Short(const QString& message) {
    return message.size() > 120 ? message.left(120) + "…" : message;
}

// Closes every warning and message window that `program` shows, with its close box.
void CloseWarnings(soak::RunningProgram& program) {
    for (const char* warning : {"Alert", "Alert3", "AlertFTable", "Message"}) {
        const auto parsed = scenario::ParseScenario(QByteArray("close ") + warning + "\n");
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == warning && window->isVisible() && parsed) {
                scenario::PlayStep(parsed->front(), program.facts());
            }
        }
    }
    scenario::Settle();
}

Outcome RoundTrip(const Setup& setup, std::uint32_t nextSeed, const QString& savedPath,
                  const QStringList& refused) {
    std::vector<scenario::Step> next;
    QJsonObject saved;
    QJsonObject savedThenNext;
    {
        soak::RunningProgram first;
        setup(first);
        if (first.program().hasEnded()) return {kPassed, "ends with no windows: nothing to keep"};
        // A person saves with no warning open (each holds its window until it is closed), and a
        // reopened session shows none: close them, so the next actions meet the same windows.
        CloseWarnings(first);
        saved = Comparable(scenario::DumpState(first.facts()));
        // A file that is refused changes no window.
        for (const QString& path : refused) {
            if (first.program().file().openPath(path))
                return {kDiffered, path + " was opened, not refused"};
            scenario::Settle();
            const QJsonObject after = Comparable(scenario::DumpState(first.facts()));
            if (after != saved)
                return {kDiffered,
                        "refusing " + path + " changed " + FirstDifference(saved, after)};
        }
        if (!first.program().file().saveTo(savedPath)) {
            // A box beyond the number ranges: the .csd cannot be written, as "Salva .csd…" says.
            const QString message = first.program().messages().lastMessage();
            if (message.startsWith("Numero fuori dall'intervallo ammesso"))
                return {kPassed, "not saved, as a box is beyond the ranges: " + Short(message)};
            return {kDiffered, "not saved: " + Short(message)};
        }
        soak::ActionSource source(nextSeed);
        for (int i = 0; i < kNextActions && !first.program().hasEnded(); ++i) {
            next.push_back(source.next());
            scenario::PlayStep(next.back(), first.facts());
        }
        savedThenNext = Comparable(scenario::DumpState(first.facts()));
    }
    soak::RunningProgram second;
    if (!second.program().file().openPath(savedPath))
        return {kDiffered, "not opened: " + second.program().messages().lastMessage()};
    scenario::Settle();
    const QJsonObject opened = Comparable(scenario::DumpState(second.facts()));
    if (opened != saved) return {kDiffered, "after open, " + FirstDifference(saved, opened)};
    for (const scenario::Step& step : next) scenario::PlayStep(step, second.facts());
    const QJsonObject openedThenNext = Comparable(scenario::DumpState(second.facts()));
    if (openedThenNext != savedThenNext) {
        QStringList lines;
        for (const scenario::Step& step : next) lines << soak::ScenarioLine(step);
        return {kDiffered, "after the same next actions, " +
                               FirstDifference(savedThenNext, openedThenNext) + "\n  " +
                               lines.join("\n  ")};
    }
    return {};
}

std::optional<scenario::Scenario> Load(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    auto parsed = scenario::ParseScenario(file.readAll());
    if (!parsed) {
        error =
            QStringLiteral("line %1: %2").arg(parsed.failure().line).arg(parsed.failure().message);
        return std::nullopt;
    }
    scenario::Scenario steps = std::move(parsed).value();
    const QString folder = QFileInfo(path).absolutePath();
    for (scenario::Step& step : steps)
        if (!step.path.isEmpty()) step.path = scenario::ResolvePath(step.path, folder);
    return steps;
}

}  // namespace

// tivarno-round-trip [--refused FILE]... FILE.scn...: each scenario played, each FILE refused
// with the windows unchanged, then the state kept and reopened.
// tivarno-round-trip [--refused FILE]... --random N --seed S: N sessions of random actions from
// the soak's draw.
int main(int argc, char* argv[]) {
    soak::QuietOffscreenMessages();
    QApplication app(argc, argv);
    ConfigureApplication(app);
    // A question is answered by a scenario's `answer` lines, never shown.
    SetScriptedQuestions(true);
    QTextStream out(stdout);
    QStringList arguments = QApplication::arguments().mid(1);
    QStringList refused;
    while (arguments.size() >= 2 && arguments[0] == "--refused") {
        refused << arguments[1];
        arguments.remove(0, 2);
    }
    QTemporaryDir folder;
    const QString savedPath = folder.filePath("kept.csd");

    int code = kPassed;
    auto report = [&](const QString& name, const Outcome& outcome) {
        out << (outcome.code == kPassed ? "ok " : "FAIL ") << name;
        if (!outcome.message.isEmpty()) out << ": " << outcome.message;
        out << '\n';
        out.flush();
        code = std::max(code, outcome.code);
    };

    if (arguments.size() == 4 && arguments[0] == "--random" && arguments[2] == "--seed") {
        const int sessions = arguments[1].toInt();
        const std::uint32_t seed = arguments[3].toUInt();
        for (int s = 0; s < sessions; ++s) {
            const std::uint32_t sessionSeed = seed + static_cast<std::uint32_t>(s);
            const int length = 5 + static_cast<int>(sessionSeed % 60);
            const Setup setup = [&](soak::RunningProgram& program) {
                soak::ActionSource source(sessionSeed);
                for (int i = 0; i < length; ++i) scenario::PlayStep(source.next(), program.facts());
            };
            report(QStringLiteral("random session %1 (%2 actions)").arg(sessionSeed).arg(length),
                   RoundTrip(setup, sessionSeed * 7 + 1, savedPath, refused));
        }
        return code;
    }
    if (arguments.isEmpty()) {
        QTextStream(stderr) << "usage: tivarno-round-trip FILE.scn...\n"
                               "       tivarno-round-trip --random N --seed S\n";
        return kUnusable;
    }
    for (const QString& path : arguments) {
        QString error;
        const std::optional<scenario::Scenario> steps = Load(path, error);
        if (!steps) {
            report(path, {kUnusable, error});
            continue;
        }
        const Setup setup = [&](soak::RunningProgram& program) {
            for (const scenario::Step& step : *steps) scenario::PlayStep(step, program.facts());
        };
        report(path, RoundTrip(setup, qHash(path), savedPath, refused));
    }
    return code;
}
