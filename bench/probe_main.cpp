// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmark builds of the program and of a bare baseline window. Each writes on its standard
// output the steady-clock time (nanoseconds) at which its windows were first painted, the
// processor time it had used by then (microseconds) and the size of its windows' backing stores
// (KiB), then idles briefly so that its peak memory is the memory of an idle program, and ends
// itself.
//
// Built five times: TIVARNO_PROBE_BASELINE (one label and one push button, with the toolkit's
// own style and font, so that font loading is in both), the same window after the program's
// application set-up (TIVARNO_PROBE_BASELINE and TIVARNO_PROBE_SETUP: what the set-up alone
// costs), TIVARNO_PROBE_YARDSTICK (a plain window of the main window's size with as many controls
// of each kind and a menu bar with as many menus and actions, as the program's probe describes
// it: what the toolkit itself costs for such a window), the program as main builds it, and the
// program with both designers opened (TIVARNO_PROBE_DESIGNERS).
//
// `--exit-at-paint` ends a probe at its first paint, for an instruction count under callgrind;
// the program's probe given `--describe` prints its main window as the yardstick reads it (see
// Describe) and ends.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if !defined(TIVARNO_PROBE_BASELINE) || defined(TIVARNO_PROBE_SETUP)
#include "ui/application_setup.hpp"
#endif
#ifndef TIVARNO_PROBE_BASELINE
#include "ui/envelope/envelope_window.hpp"
#include "ui/ftable/ftable_window.hpp"
#include "ui/main/main_window.hpp"
#include "ui/program.hpp"
#endif

namespace {

// Long enough for anything posted during start-up to have run.
constexpr int kIdleMilliseconds = 300;

// Set by --exit-at-paint.
bool exitAtPaint = false;

// What the yardstick copies of the main window, in this order: its width and height, the menus
// and actions of its menu bar, then its push buttons, option buttons, labels, line boxes,
// multi-line boxes, drop-down lists, frames with a caption, and the other widgets (pictures, the
// program's own small widgets).
enum Count {
    kWidth,
    kHeight,
    kMenus,
    kActions,
    kButtons,
    kOptions,
    kLabels,
    kLines,
    kTexts,
    kLists,
    kFrames,
    kOthers,
    kCounts
};
using Description = std::array<int, kCounts>;

bool HasArgument(int argc, char* argv[], const char* argument) {
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], argument) == 0) return true;
    }
    return false;
}

// The backing stores of the windows shown, in KiB: four bytes a device pixel.
long long WindowPixelsKiB() {
    long long bytes = 0;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        const double ratio = window->devicePixelRatioF();
        bytes += static_cast<long long>(window->width() * ratio) *
                 static_cast<long long>(window->height() * ratio) * 4;
    }
    return bytes / 1024;
}

// "<steady-clock ns> <CPU us> <pixels KiB>": the moment, the processor time (user and system)
// used so far, and what the windows' pixels take.
void WriteTimeNow() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                          usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    char text[96];
    char* end = std::to_chars(text, text + 30,
                              std::chrono::duration_cast<std::chrono::nanoseconds>(now).count())
                    .ptr;
    *end++ = ' ';
    end = std::to_chars(end, text + 50, cpu).ptr;
    *end++ = ' ';
    end = std::to_chars(end, text + 70, WindowPixelsKiB()).ptr;
    *end++ = '\n';
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, text, end - text);
    if (exitAtPaint) _exit(0);
}

#ifdef TIVARNO_PROBE_YARDSTICK
// The description the program's probe printed, from TIVARNO_YARDSTICK.
Description ReadDescription() {
    Description description{};
    const char* text = std::getenv("TIVARNO_YARDSTICK");
    if (text == nullptr) {
        std::fputs("TIVARNO_YARDSTICK is not set: run probe_program --describe\n", stderr);
        std::exit(2);
    }
    const char* const last = text + std::strlen(text);
    for (int& count : description) {
        while (text != last && *text == ' ') ++text;
        if (std::from_chars(text, last, count).ec != std::errc{}) {
            std::fputs("TIVARNO_YARDSTICK holds no description\n", stderr);
            std::exit(2);
        }
        text = std::from_chars(text, last, count).ptr;
    }
    return description;
}

// A plain window of the description's size: its controls of each kind in a grid, each with a
// short caption or text, and its menus, each with its share of the actions.
void BuildYardstick(QWidget& window, const Description& d) {
    auto* menus = new QMenuBar(&window);
    for (int m = 0; m < d[kMenus]; ++m) {
        QMenu* menu = menus->addMenu(QString("Menu %1").arg(m));
        for (int a = m; a < d[kActions]; a += d[kMenus]) menu->addAction(QString("Voce %1").arg(a));
    }
    auto* grid = new QGridLayout(&window);
    grid->setMenuBar(menus);
    int cell = 0;
    auto add = [&](QWidget* widget) { grid->addWidget(widget, cell / 12, cell % 12), ++cell; };
    for (int k = 0; k < d[kButtons]; ++k) add(new QPushButton("Assegna"));
    for (int k = 0; k < d[kOptions]; ++k) add(new QRadioButton("r-A"));
    for (int k = 0; k < d[kLabels]; ++k) add(new QLabel("Fattori"));
    for (int k = 0; k < d[kLines]; ++k) add(new QLineEdit("0.5"));
    for (int k = 0; k < d[kTexts]; ++k) add(new QPlainTextEdit("i1  0  0.1  5000  640  0.5"));
    for (int k = 0; k < d[kLists]; ++k) {
        auto* list = new QComboBox;
        list->addItems({"Ser1", "Ser2"});
        add(list);
    }
    for (int k = 0; k < d[kFrames]; ++k) add(new QGroupBox("Serie"));
    for (int k = 0; k < d[kOthers]; ++k) add(new QWidget);
    window.setFixedSize(d[kWidth], d[kHeight]);
}
#endif

#ifndef TIVARNO_PROBE_BASELINE
// The main window as the yardstick copies it, each widget counted once, by its most particular
// kind.
Description Describe(QWidget& main) {
    Description d{};
    d[kWidth] = main.width();
    d[kHeight] = main.height();
    if (auto* menus = main.findChild<QMenuBar*>()) {
        for (QAction* menu : menus->actions()) {
            ++d[kMenus];
            if (menu->menu() != nullptr)
                d[kActions] += static_cast<int>(menu->menu()->actions().size());
        }
    }
    for (QWidget* widget : main.findChildren<QWidget*>()) {
        if (qobject_cast<QMenuBar*>(widget) || qobject_cast<QMenu*>(widget)) continue;
        // The parts Qt makes inside a control (a box's viewport and scroll bars, a list's edit
        // field) come with the control in the yardstick too.
        if (widget->parentWidget() &&
            (qobject_cast<QPlainTextEdit*>(widget->parentWidget()->parentWidget()) ||
             qobject_cast<QPlainTextEdit*>(widget->parentWidget()) ||
             qobject_cast<QComboBox*>(widget->parentWidget()))) {
            continue;
        }
        if (qobject_cast<QRadioButton*>(widget))
            ++d[kOptions];
        else if (qobject_cast<QPushButton*>(widget))
            ++d[kButtons];
        else if (qobject_cast<QLabel*>(widget))
            ++d[kLabels];
        else if (qobject_cast<QLineEdit*>(widget))
            ++d[kLines];
        else if (qobject_cast<QPlainTextEdit*>(widget))
            ++d[kTexts];
        else if (qobject_cast<QComboBox*>(widget))
            ++d[kLists];
        else if (qobject_cast<QGroupBox*>(widget))
            ++d[kFrames];
        else
            ++d[kOthers];
    }
    return d;
}
#endif

// Notes the moment every watched window has finished its first paint, then quits after the idle
// time. The paint event arrives before the window and its children are drawn; a zero timer
// posted from it runs once the whole window is drawn and flushed.
class QuitAfterPaint : public QObject {
  public:
    using QObject::QObject;

    void watch(QWidget* widget) {
        ++pending_;
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            if (--pending_ == 0) {
                QTimer::singleShot(0, qApp, [] {
                    WriteTimeNow();
                    QTimer::singleShot(kIdleMilliseconds, qApp, &QApplication::quit);
                });
            }
        }
        return false;
    }

  private:
    int pending_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    exitAtPaint = HasArgument(argc, argv, "--exit-at-paint");
    QApplication app(argc, argv);
    QuitAfterPaint quit;
#ifdef TIVARNO_PROBE_YARDSTICK
    QWidget window;
    BuildYardstick(window, ReadDescription());
    quit.watch(&window);
    window.show();
    return app.exec();
#elif defined(TIVARNO_PROBE_BASELINE)
#ifdef TIVARNO_PROBE_SETUP
    tivarno::ConfigureApplication(app);
#endif
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("Prima riga dello Score"));
    layout->addWidget(new QPushButton("Assegna"));
    quit.watch(&window);
    window.show();
    return app.exec();
#else
    tivarno::ConfigureApplication(app);
    tivarno::Program program;
    if (HasArgument(argc, argv, "--describe")) {
        for (const int count : Describe(program.mainWindow())) std::printf("%d ", count);
        std::printf("\n");
        return 0;
    }
#ifdef TIVARNO_PROBE_DESIGNERS
    program.showFTable();
    program.showEnvelope();
    quit.watch(program.fTableWindow());
    quit.watch(program.envelopeWindow());
#endif
    quit.watch(&program.mainWindow());
    return app.exec();
#endif
}
