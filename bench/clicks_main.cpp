// Times clicks through the program's real windows against an empty push-button click in the same
// run: "Assegna" + "Compila" of a full passage, a segment click + build of the f-table designer,
// and "COMPILA" of the envelope designer at one and two levels. Each repetition is timed on its
// own, clicks and the repaints they cause included; the figures are medians, and the ratios
// divide them by the empty click's median, once per click the action takes and once whole.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ui/application_setup.hpp"
#include "ui/envelope_window.hpp"
#include "ui/ftable_window.hpp"
#include "ui/main_window.hpp"
#include "ui/program.hpp"

namespace {

constexpr int kWarmUps = 50;
constexpr int kRepetitions = 1000;

template <typename T>
T* Find(QWidget* window, const char* name) {
    T* widget = window->findChild<T*>(name);
    if (!widget) {
        std::fprintf(stderr, "no control %s in %s\n", name, qPrintable(window->objectName()));
        std::exit(1);
    }
    return widget;
}

// A click as the user makes it, then everything it posted (repaints first of all).
void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
    QApplication::processEvents();
}

struct Action {
    std::string name;
    int clicks;
    std::function<void()> prepare;  // untimed, before each repetition
    std::function<void()> run;
    std::vector<double> microseconds;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tivarno::ConfigureApplication(app);
    tivarno::Program program;
    program.showFTable();
    program.showEnvelope();

    // The floor: a push button connected to nothing but an empty handler, in a window like ours.
    QDialog emptyWindow(nullptr, Qt::Window);
    auto* layout = new QVBoxLayout(&emptyWindow);
    auto* emptyButton = new QPushButton("Vuoto", &emptyWindow);
    emptyButton->setAutoDefault(false);
    QObject::connect(emptyButton, &QPushButton::clicked, [] {});
    layout->addWidget(emptyButton);
    emptyWindow.show();

    QWidget* main = &program.mainWindow();
    // A full passage: every free field written, multiply and add operations, mixed series.
    const char* freeFields[] = {"TbP7", "TbP8", "TbP9", "TbP10"};
    for (const char* name : freeFields) Find<QLineEdit>(main, name)->setText("0.25");
    QApplication::processEvents();
    auto* assign = Find<QPushButton>(main, "CmAssegna");
    auto* compile = Find<QPushButton>(main, "CmCmp");

    QWidget* fTable = program.fTableWindow();
    auto* planned = Find<QLineEdit>(fTable, "TbNseg");
    auto* clear = Find<QPushButton>(fTable, "CmCancel");
    auto* segment = Find<QPushButton>(fTable, "CmA");
    auto* build = Find<QPushButton>(fTable, "CmSomma");

    QWidget* envelope = program.envelopeWindow();
    auto* envelopeCompile = Find<QPushButton>(envelope, "CmCompila");
    // The design keeps the last pattern whatever the levels: click both before each compile.
    auto choose = [envelope](const char* levels, const char* pattern) {
        return [=] {
            auto* levelOption = Find<QRadioButton>(envelope, levels);
            auto* patternOption = Find<QRadioButton>(envelope, pattern);
            Click(levelOption);
            Click(patternOption);
        };
    };

    std::vector<Action> actions;
    actions.push_back({"empty click", 1, [] {}, [=] { Click(emptyButton); }, {}});
    actions.push_back({"Assegna + Compila", 2, [] {}, [=] {
                           Click(assign);
                           Click(compile);
                       }, {}});
    actions.push_back({"segment + build", 2,
                       [=] {
                           Click(clear);
                           planned->setText("2");
                       },
                       [=] {
                           Click(segment);
                           Click(build);
                       }, {}});
    actions.push_back({"COMPILA 1 level", 1, choose("OpLv1", "OpAA"),
                       [=] { Click(envelopeCompile); }, {}});
    actions.push_back({"COMPILA 2 levels", 1, choose("OpLv2", "OpABBA"),
                       [=] { Click(envelopeCompile); }, {}});

    // Interleaved rounds, so that a slow spell of the machine falls on every action alike.
    QElapsedTimer timer;
    for (int r = 0; r < kWarmUps + kRepetitions; ++r) {
        for (Action& action : actions) {
            action.prepare();
            timer.start();
            action.run();
            const double us = static_cast<double>(timer.nsecsElapsed()) / 1000.0;
            if (r >= kWarmUps) action.microseconds.push_back(us);
        }
    }

    const double floor = Median(actions.front().microseconds);
    std::printf("%d interleaved repetitions, medians; ratios to the empty click\n", kRepetitions);
    std::printf("%-20s %7s %10s %14s %10s\n", "action", "clicks", "us", "ratio per click",
                "ratio");
    for (const Action& action : actions) {
        const double us = Median(action.microseconds);
        std::printf("%-20s %7d %10.1f %14.2f %10.2f\n", action.name.c_str(), action.clicks, us,
                    us / (floor * action.clicks), us / floor);
    }
    return 0;
}
