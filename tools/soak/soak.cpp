// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/soak/soak.hpp"

#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QWidget>
#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.hpp"
#include "fuzz/output_shape_check.hpp"
#include "tools/scenario/controls.hpp"
#include "tools/scenario/player.hpp"
#include "tools/scenario/scenario_file.hpp"
#include "tools/soak/running_program.hpp"

namespace tivarno::soak {

// Draws the next action over the controls of the created windows.
class ActionDraw;

namespace {

// How many of the last actions a report shows.
constexpr int kRecentShown = 25;
// Actions that end the program (its "Esci", the main window's close box) go ahead only once in
// this many times they are drawn, so that most of the run happens inside one program.
constexpr int kEndingOdds = 40;

// A control as a scenario line names it.
struct Target {
    scenario::ControlName name;
    int entries = 0;  // a list's entry count
};

// The controls of the windows created so far, by what the soak does with them.
struct Controls {
    std::vector<QWidget*> windows;
    std::vector<Target> boxes;       // line boxes and list edit fields: set
    std::vector<Target> lists;       // choose
    std::vector<Target> clickables;  // every other named control but the output boxes
    std::vector<Target> working;     // the clickables that compute: drawn more often
};

// The buttons that build an output or store a segment. Among some hundred controls they would be
// drawn too seldom for the outputs to change often.
bool IsWorkingButton(const QString& name) {
    static const QStringList names = {"CmAssegna", "CmCmp", "CmSomma", "CmCompila", "CmCompila2",
                                      "CmAttiva",  "CmA",   "CmrA",    "CmiA",      "CmirA",
                                      "CmB",       "CmrB",  "CmiB",    "CmirB"};
    return names.contains(name);
}

// "Ascolta" renders with Csound and plays on the user's sound server, "Salva .csd…" waits for a
// person in its file dialog: their own tests drive them (tests/audition, the listening
// scenarios), the soak leaves them alone.
bool IsListeningButton(const QString& name) {
    return name == "CmAscolta" || name == "CmSalvaCsd";
}

bool IsOutputBox(const QWidget* widget) {
    return qobject_cast<const QPlainTextEdit*>(widget);
}

Controls Gather() {
    Controls controls;
    controls.windows = scenario::CreatedWindows();
    for (QWidget* window : controls.windows) {
        const QString windowName = window->objectName();
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // The toolkit's own parts ("qt_scrollarea_viewport") are no controls of the program.
            if (widget->window() != window || widget->objectName().isEmpty() ||
                widget->objectName().startsWith("qt_")) {
                continue;
            }
            // Widgets of a list (its edit field, its popup) are reached through the list.
            if (qobject_cast<QComboBox*>(widget->parentWidget())) continue;
            Target target{{windowName, widget->objectName(), scenario::IndexOf(widget)}};
            if (auto* list = qobject_cast<QComboBox*>(widget)) {
                target.entries = list->count();
                controls.lists.push_back(target);
                if (list->isEditable()) controls.boxes.push_back(target);
            } else if (qobject_cast<QLineEdit*>(widget)) {
                controls.boxes.push_back(target);
            } else if (!IsOutputBox(widget) && !IsListeningButton(target.name.name)) {
                controls.clickables.push_back(target);
                if (IsWorkingButton(target.name.name)) controls.working.push_back(target);
            }
        }
    }
    return controls;
}

QString Json(const QString& text) {
    QString quoted = "\"";
    for (const QChar c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c.unicode() < 0x20) {
            quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

QString Written(const scenario::ControlName& name) {
    QString text = name.window + "." + name.name;
    if (name.index) text += " " + QString::number(*name.index);
    return text;
}

// The scenario line of a step, for the report.
QString LineOf(const scenario::Step& step) {
    switch (step.action) {
        case scenario::Action::Show:
            return "show " + step.window;
        case scenario::Action::Set:
            return "set " + Written(step.control) + " " + Json(step.text);
        case scenario::Action::Click:
            return "click " + Written(step.control);
        case scenario::Action::Choose:
            return "choose " + Written(step.control) + " " + QString::number(step.entry);
        case scenario::Action::Key:
            return "key " + step.window + (step.key == scenario::Key::Enter ? " Enter" : " Escape");
        case scenario::Action::Close:
            return "close " + step.window;
        default:
            return "?";
    }
}

// Whether the keyboard focus of `window` is in an output box, where Enter would type.
bool FocusInOutputBox(QWidget* window) {
    for (QWidget* focus = window->focusWidget(); focus; focus = focus->parentWidget()) {
        if (IsOutputBox(focus)) return true;
    }
    return false;
}

scenario::Step EsciStep() {
    scenario::Step step;
    step.action = scenario::Action::Click;
    step.control = {"Form1", "CmEsc", std::nullopt};
    return step;
}

bool EndsTheProgram(const scenario::Step& step) {
    return (step.action == scenario::Action::Click && step.control.window == "Form1" &&
            step.control.name == "CmEsc") ||
           (step.action == scenario::Action::Close && step.window == "Form1");
}

// The output boxes and what each may hold.
struct OutputCheck {
    const char* window;
    const char* box;
    std::function<std::optional<std::string>(std::string_view)> check;
};

const OutputCheck kOutputChecks[] = {
    {"Form1", "TbOut", [](std::string_view text) { return CheckScorePassage(text); }},
    {"FTable", "TbOutTable", [](std::string_view text) { return CheckTableStatement(text); }},
    {"Envelope", "TbOut", [](std::string_view text) { return CheckEnvelopeBoxText(text); }},
};

}  // namespace

class ActionDraw {
  public:
    explicit ActionDraw(std::uint32_t seed) : random_(seed) {}

    scenario::Step next(const Controls& controls) {
        scenario::Step step;
        const int kind = below(100);
        if (kind < 15 && !controls.working.empty()) {
            step.action = scenario::Action::Click;
            step.control = pick(controls.working).name;
        } else if (kind < 45 && !controls.clickables.empty()) {
            step.action = scenario::Action::Click;
            step.control = pick(controls.clickables).name;
        } else if (kind < 75 && !controls.boxes.empty()) {
            step.action = scenario::Action::Set;
            step.control = pick(controls.boxes).name;
            step.text = hostileText();
        } else if (kind < 85 && !controls.lists.empty()) {
            const Target& list = pick(controls.lists);
            step.action = scenario::Action::Choose;
            step.control = list.name;
            step.entry = below(std::max(list.entries, 1));
        } else if (kind < 95) {
            step.action = scenario::Action::Key;
            step.window = pick(controls.windows)->objectName();
            step.key = below(2) == 0 ? scenario::Key::Enter : scenario::Key::Escape;
        } else if (kind < 98) {
            step.action = scenario::Action::Show;
            step.window = below(2) == 0 ? "FTable" : "Envelope";
        } else {
            step.action = scenario::Action::Close;
            step.window = pick(controls.windows)->objectName();
        }
        return step;
    }

    // True once in `odds` draws.
    bool once(int odds) { return below(odds) == 0; }

  private:
    int below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }

    // Half the texts are ordinary values, so that many clicks go through and outputs change.
    QString hostileText() {
        static const std::array<const char*, 8> kOrdinary{"0.1", "1",    "2", "0.5",
                                                          "640", "5000", "3", "0.47"};
        if (below(2) == 0) return kOrdinary[static_cast<std::size_t>(below(kOrdinary.size()))];
        const auto& texts = HostileTexts();
        return QString::fromStdString(texts[static_cast<std::size_t>(below(texts.size()))]);
    }

    std::mt19937 random_;
};

ActionSource::ActionSource(std::uint32_t seed) : draw_(std::make_unique<ActionDraw>(seed)) {}

ActionSource::~ActionSource() = default;

scenario::Step ActionSource::next() {
    const Controls controls = Gather();
    while (true) {
        scenario::Step step = draw_->next(controls);
        if (EndsTheProgram(step)) continue;
        if (step.action == scenario::Action::Key && step.key == scenario::Key::Enter) {
            QWidget* window = scenario::FindWindow(step.window);
            if (window && FocusInOutputBox(window)) continue;
        }
        return step;
    }
}

QString ScenarioLine(const scenario::Step& step) {
    return LineOf(step);
}

Attempt<> OutputWatch::check() {
    std::map<QString, int> windowCount;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->objectName().isEmpty()) ++windowCount[widget->objectName()];
    }
    for (const QString& name : scenario::WindowNames()) {
        if (windowCount[name] > 1) {
            return Failure{QStringLiteral("%1 windows named %2").arg(windowCount[name]).arg(name)};
        }
    }
    for (const OutputCheck& output : kOutputChecks) {
        QWidget* window = scenario::FindWindow(output.window);
        if (!window) continue;
        const auto boxes = scenario::ControlsNamed(window, output.box);
        if (boxes.size() != 1)
            return Failure{QStringLiteral("%1.%2 not found").arg(output.window, output.box)};
        const QString text = scenario::TextOf(boxes.front(), false).value_or(QString());
        const QString key = QString(output.window) + "." + output.box;
        if (text.isEmpty() || lastChecked_[key] == text) continue;
        if (const auto problem = output.check(text.toStdString())) {
            return Failure{key + ": " + QString::fromStdString(*problem)};
        }
        lastChecked_[key] = text;
        ++seen_[key];
    }
    return Done{};
}

std::size_t ResidentBytes() {
    // The toolkit's pixmap cache fills up to its own bound with the pictures of every window
    // made so far, and freed blocks the allocator keeps would hide what is still in use: empty
    // the one and hand the others back first.
    QPixmapCache::clear();
    malloc_trim(0);
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2) return 0;
    return fields[1].toULongLong() * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

SoakReport RunSoak(const SoakOptions& options) {
    SoakReport report;
    QElapsedTimer clock;
    clock.start();
    RunningProgram program;
    ActionDraw draw(options.seed);
    std::deque<QString> recent;
    OutputWatch watch;
    Controls controls = Gather();

    const scenario::Step exit = EsciStep();
    while (report.actionsDone < options.actions) {
        // Each session ends with "Esci", the last one too, so that the memory after the run is
        // the memory of a program started afresh after all the others.
        const bool sessionEnds = (report.actionsDone + 1) % options.sessionActions == 0 ||
                                 report.actionsDone + 1 == options.actions;
        scenario::Step step = sessionEnds ? exit : draw.next(controls);
        if (!sessionEnds && EndsTheProgram(step) && !draw.once(kEndingOdds)) continue;
        if (step.action == scenario::Action::Key && step.key == scenario::Key::Enter) {
            QWidget* window = scenario::FindWindow(step.window);
            if (window && FocusInOutputBox(window)) continue;
        }
        recent.push_back(LineOf(step));
        if (recent.size() > kRecentShown) recent.pop_front();

        const scenario::StepResult played = scenario::PlayStep(step, program.facts());
        ++report.actionsDone;
        if (played.outcome == scenario::Outcome::Error) {
            report.problem = "the action could not be played: " + played.message;
            break;
        }
        program.restartIfEnded();
        if (program.starts() != report.programStarts) {
            report.programStarts = program.starts();
            watch.forget();
            controls = Gather();
        } else if (scenario::CreatedWindows().size() != controls.windows.size()) {
            controls = Gather();
        }
        if (const Attempt<> checked = watch.check(); !checked) {
            report.problem = checked.failure().message;
            break;
        }
        if (report.actionsDone == options.baselineActions) report.baselineBytes = ResidentBytes();
    }
    report.finalBytes = ResidentBytes();
    report.seconds = static_cast<double>(clock.elapsed()) / 1000;
    report.recentActions = QStringList(recent.begin(), recent.end());
    report.outputsSeen = watch.seen();
    // A long run in which a box never received an output has checked nothing there.
    for (const OutputCheck& output : kOutputChecks) {
        const QString key = QString(output.window) + "." + output.box;
        if (report.problem.isEmpty() && report.actionsDone >= options.sessionActions &&
            report.outputsSeen[key] == 0) {
            report.problem = key + " never received an output";
        }
    }
    if (options.compareMemory && report.problem.isEmpty() && report.baselineBytes > 0 &&
        static_cast<double>(report.finalBytes) >
            static_cast<double>(report.baselineBytes) * (1 + options.memoryTolerance)) {
        report.problem = QStringLiteral("resident memory grew from %1 to %2 bytes")
                             .arg(report.baselineBytes)
                             .arg(report.finalBytes);
    }
    return report;
}

}  // namespace tivarno::soak
