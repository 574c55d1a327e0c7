// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmark builds of the program and of a bare baseline window. Each writes on its standard
// output the steady-clock time (nanoseconds) at which its windows were first painted, the
// processor time it had used by then (microseconds) and the size of its windows' backing stores
// (KiB), then idles briefly so that its peak memory is the memory of an idle program, and ends
// itself.
//
// Built four times: TIVARNO_PROBE_BASELINE (one label and one push button, with the toolkit's
// own style and font, so that font loading is in both), the same window after the program's
// application set-up (TIVARNO_PROBE_BASELINE and TIVARNO_PROBE_SETUP: what the set-up alone
// costs), the program as main builds it, and the program with both designers opened
// (TIVARNO_PROBE_DESIGNERS).
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <charconv>
#include <chrono>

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
}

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
    QApplication app(argc, argv);
    QuitAfterPaint quit;
#ifdef TIVARNO_PROBE_BASELINE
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
