// Benchmark builds of the program and of a bare baseline window, each ending itself once its
// windows are first painted, so that a driver can time start-up and read peak memory.
//
// Built three times: TIVARNO_PROBE_BASELINE (one label and one push button), the program as
// main builds it, and the program with both designers opened (TIVARNO_PROBE_DESIGNERS).
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#ifndef TIVARNO_PROBE_BASELINE
#include "ui/application_setup.hpp"
#include "ui/envelope_window.hpp"
#include "ui/ftable_window.hpp"
#include "ui/main_window.hpp"
#include "ui/program.hpp"
#endif

namespace {

// Quits the application at the first paint of the watched window.
class QuitOnPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            if (--pending_ == 0) QTimer::singleShot(0, qApp, &QApplication::quit);
        }
        return false;
    }

public:
    void watch(QWidget* widget) {
        ++pending_;
        widget->installEventFilter(this);
    }

private:
    int pending_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QuitOnPaint quit;
#ifdef TIVARNO_PROBE_BASELINE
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
