// SPDX-License-Identifier: GPL-3.0-or-later
// Times clicks through the program's real windows against an empty push-button click in the same
// run: "Assegna" + "Compila" of a full passage, a segment click + build of the f-table designer,
// and "COMPILA" of the envelope designer at one and two levels. Each repetition is timed on its
// own, clicks and the repaints they cause included; the figures are medians, divided by the
// empty click's median (whole, and per click the action takes). A second floor shows what the
// toolkit alone spends on the same clicks: as many clicks of plain buttons, whose handlers put
// the same output text into a plain QPlainTextEdit shaped like the output box (and empty it
// where "Assegna" empties the box).
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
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
#include "ui/envelope/envelope_window.hpp"
#include "ui/ftable/ftable_window.hpp"
#include "ui/main/main_window.hpp"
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
    int toolkitFloor = -1;  // the action that is its toolkit-only counterpart, if any
};

// A plain editor with the output box's size, font, wrapping and scroll bars, in `window`.
QPlainTextEdit* PlainCopyOf(const QPlainTextEdit* box, QWidget* window) {
    auto* edit = new QPlainTextEdit(window);
    edit->setFixedSize(box->size());
    edit->setFont(box->font());
    edit->setLineWrapMode(box->lineWrapMode());
    edit->setVerticalScrollBarPolicy(box->verticalScrollBarPolicy());
    edit->setHorizontalScrollBarPolicy(box->horizontalScrollBarPolicy());
    window->layout()->addWidget(edit);
    return edit;
}

// A plain button in `window` whose click runs `handler`.
QPushButton* PlainButton(QWidget* window, const std::function<void()>& handler) {
    auto* button = new QPushButton("Vuoto", window);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, handler);
    window->layout()->addWidget(button);
    return button;
}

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

    QWidget* main = &program.mainWindow();
    // A full passage: every free field written, multiply and add operations, mixed series.
    const char* freeFields[] = {"TbP7", "TbP8", "TbP9", "TbP10"};
    for (const char* name : freeFields) Find<QLineEdit>(main, name)->setText("0.25");
    auto* assign = Find<QPushButton>(main, "CmAssegna");
    auto* compile = Find<QPushButton>(main, "CmCmp");
    auto* mainBox = Find<QPlainTextEdit>(main, "TbOut");

    QWidget* fTable = program.fTableWindow();
    auto* planned = Find<QLineEdit>(fTable, "TbNseg");
    auto* clear = Find<QPushButton>(fTable, "CmCancel");
    auto* segment = Find<QPushButton>(fTable, "CmA");
    auto* build = Find<QPushButton>(fTable, "CmSomma");
    auto* tableBox = Find<QPlainTextEdit>(fTable, "TbOutTable");

    QWidget* envelope = program.envelopeWindow();
    auto* envelopeCompile = Find<QPushButton>(envelope, "CmCompila");
    auto* envelopeBox = Find<QPlainTextEdit>(envelope, "TbOut");
    // The design keeps the last pattern whatever the levels: click both before each compile.
    auto choose = [envelope](const char* levels, const char* pattern) {
        return [=] {
            Click(Find<QRadioButton>(envelope, levels));
            Click(Find<QRadioButton>(envelope, pattern));
        };
    };

    std::vector<Action> actions;
    auto add = [&](Action action) {
        actions.push_back(std::move(action));
        return static_cast<int>(actions.size()) - 1;
    };
    add({"Assegna + Compila",
         2,
         [] {},
         [=] {
             Click(assign);
             Click(compile);
         },
         {}});
    add({"segment + build",
         2,
         [=] {
             Click(clear);
             planned->setText("2");
         },
         [=] {
             Click(segment);
             Click(build);
         },
         {}});
    add({"COMPILA 1 level", 1, choose("OpLv1", "OpAA"), [=] { Click(envelopeCompile); }, {}});
    add({"COMPILA 2 levels", 1, choose("OpLv2", "OpABBA"), [=] { Click(envelopeCompile); }, {}});

    // One run of each gives the texts the toolkit-only counterparts write.
    std::vector<QString> texts;
    const QPlainTextEdit* boxes[] = {mainBox, tableBox, envelopeBox, envelopeBox};
    for (std::size_t a = 0; a < actions.size(); ++a) {
        actions[a].prepare();
        actions[a].run();
        texts.push_back(boxes[a]->toPlainText());
    }

    // The floors: a plain button with an empty handler alone in a plain window, and plain
    // buttons beside plain editors in another.
    QDialog emptyWindow(nullptr, Qt::Window);
    new QVBoxLayout(&emptyWindow);
    QPushButton* emptyButton = PlainButton(&emptyWindow, [] {});
    emptyWindow.show();
    QDialog plainWindow(nullptr, Qt::Window);
    new QVBoxLayout(&plainWindow);
    QPushButton* nothing = PlainButton(&plainWindow, [] {});
    QPlainTextEdit* mainCopy = PlainCopyOf(mainBox, &plainWindow);
    QPlainTextEdit* tableCopy = PlainCopyOf(tableBox, &plainWindow);
    QPlainTextEdit* envelopeCopy = PlainCopyOf(envelopeBox, &plainWindow);
    QPushButton* emptyMain = PlainButton(&plainWindow, [=] { mainCopy->setPlainText({}); });
    QPushButton* writeMain = PlainButton(&plainWindow, [=] { mainCopy->setPlainText(texts[0]); });
    QPushButton* writeTable = PlainButton(&plainWindow, [=] { tableCopy->setPlainText(texts[1]); });
    QPushButton* writeEnvelope1 =
        PlainButton(&plainWindow, [=] { envelopeCopy->setPlainText(texts[2]); });
    QPushButton* writeEnvelope2 =
        PlainButton(&plainWindow, [=] { envelopeCopy->setPlainText(texts[3]); });
    plainWindow.show();

    const int empty = add({"empty click", 1, [] {}, [=] { Click(emptyButton); }, {}});
    actions[0].toolkitFloor = add({"  toolkit alone",
                                   2,
                                   [] {},
                                   [=] {
                                       Click(emptyMain);
                                       Click(writeMain);
                                   },
                                   {}});
    actions[1].toolkitFloor = add({"  toolkit alone",
                                   2,
                                   [=] { tableCopy->setPlainText({}); },
                                   [=] {
                                       Click(nothing);
                                       Click(writeTable);
                                   },
                                   {}});
    actions[2].toolkitFloor = add({"  toolkit alone",
                                   1,
                                   [=] { envelopeCopy->setPlainText({}); },
                                   [=] { Click(writeEnvelope1); },
                                   {}});
    actions[3].toolkitFloor = add({"  toolkit alone",
                                   1,
                                   [=] { envelopeCopy->setPlainText({}); },
                                   [=] { Click(writeEnvelope2); },
                                   {}});
    QApplication::processEvents();

    // Interleaved rounds, so that a slow spell of the machine falls on every action alike.
    QElapsedTimer timer;
    for (int r = 0; r < kWarmUps + kRepetitions; ++r) {
        for (Action& action : actions) {
            action.prepare();
            QApplication::processEvents();
            timer.start();
            action.run();
            const double us = static_cast<double>(timer.nsecsElapsed()) / 1000.0;
            if (r >= kWarmUps) action.microseconds.push_back(us);
        }
    }

    const double floor = Median(actions[static_cast<std::size_t>(empty)].microseconds);
    std::printf("%d interleaved repetitions, medians; empty click %.1f us\n", kRepetitions, floor);
    std::printf("%-18s %6s %9s %11s %10s %13s %15s\n", "action", "clicks", "us", "/ empty",
                "per click", "toolkit us", "/ toolkit alone");
    for (std::size_t a = 0; a < static_cast<std::size_t>(empty); ++a) {
        const Action& action = actions[a];
        const double us = Median(action.microseconds);
        const double toolkit =
            Median(actions[static_cast<std::size_t>(action.toolkitFloor)].microseconds);
        std::printf("%-18s %6d %9.1f %11.2f %10.2f %13.1f %15.2f\n", action.name.c_str(),
                    action.clicks, us, us / floor, us / (floor * action.clicks), toolkit,
                    us / toolkit);
    }
    return 0;
}
