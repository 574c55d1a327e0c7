// SPDX-License-Identifier: GPL-3.0-or-later
// The main window fits a laptop's screen: at scale 1 on 1366 × 768 and at 150 % on 1920 × 1080,
// each with a panel and a title bar, its client area is at most 1260 × 640 logical pixels; every
// control is on it, uncovered; the controls of the form keep their places below the menu bar.
// Run at QT_SCALE_FACTOR 1 and 1.5.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <map>
#include <string>

#include "tests/support/fixture.hpp"
#include "tools/scenario/controls.hpp"
#include "tools/scenario/player.hpp"
#include "tools/soak/running_program.hpp"

namespace tivarno {
namespace {

constexpr int kMostWidth = 1260;
constexpr int kMostHeight = 640;

// The controls added beside the form's own: the picture of the passage and the listening row
// (with the line naming the orchestra in use).
bool AddedBesideTheForm(const QString& name) {
    return name == "PcAnteprima" || name == "CmAscolta" || name == "CmSalvaCsd" ||
           name == "CmCopiaCsd" || name == "CmRipeti" || name == "LbAscolto" ||
           name == "LbOrchestra";
}

QWidget* MainWindow() {
    return scenario::FindWindow("Form1");
}

// Each named widget of the form by name (with its option index, and a count where a name
// repeats), with its place relative to the client area below the menu bar: "x y width height".
std::map<std::string, std::string> FormPlaces(QWidget* window) {
    const int below = window->findChild<QMenuBar*>()->geometry().bottom() + 1;
    std::map<std::string, std::string> places;
    for (QWidget* widget : scenario::ControlsNamed(window, {})) {
        const QString name = widget->objectName();
        if (name.isEmpty() || name.startsWith("qt_") || AddedBesideTheForm(name)) continue;
        if (qobject_cast<QMenuBar*>(widget)) continue;
        // Drawn over a control, taking no click (the playhead over the picture).
        if (widget->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
        std::string key = name.toStdString();
        if (const std::optional<int> index = scenario::IndexOf(widget))
            key += " " + std::to_string(*index);
        while (places.contains(key)) key += "+";
        const QPoint at = widget->mapTo(window, QPoint(0, 0)) - QPoint(0, below);
        places[key] = QStringLiteral("%1 %2 %3 %4")
                          .arg(at.x())
                          .arg(at.y())
                          .arg(widget->width())
                          .arg(widget->height())
                          .toStdString();
    }
    return places;
}

// The scale the test runs at: QT_SCALE_FACTOR, 1 when unset.
double Scale() {
    return qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
}

TEST(MainWindowOnALaptop, ClientAreaFitsTheScreen) {
    soak::RunningProgram program;
    QWidget* window = MainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), Scale());
    EXPECT_LE(window->width(), kMostWidth);
    EXPECT_LE(window->height(), kMostHeight);
}

// Buttons, options and boxes, the picture and the listening caption: each shown inside the
// client area, its centre not under another control.
TEST(MainWindowOnALaptop, EveryControlIsOnTheClientArea) {
    soak::RunningProgram program;
    QWidget* window = MainWindow();
    ASSERT_NE(window, nullptr);
    int controls = 0;
    for (QWidget* widget : scenario::ControlsNamed(window, {})) {
        const bool control =
            qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
            qobject_cast<QPlainTextEdit*>(widget) || AddedBesideTheForm(widget->objectName());
        if (!control || widget->objectName().startsWith("qt_")) continue;
        ++controls;
        const std::string name = widget->objectName().toStdString();
        EXPECT_TRUE(widget->isVisibleTo(window)) << name;
        const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(window->rect().contains(place)) << name << " lies beyond the window";
        QWidget* atCentre = window->childAt(place.center());
        EXPECT_TRUE(atCentre == widget || widget->isAncestorOf(atCentre))
            << name << " is covered by "
            << (atCentre ? atCentre->objectName().toStdString() : "nothing");
    }
    EXPECT_GT(controls, 100);
}

TEST(MainWindowOnALaptop, TheFormsControlsKeepTheirPlacesBelowTheMenuBar) {
    soak::RunningProgram program;
    QWidget* window = MainWindow();
    ASSERT_NE(window, nullptr);
    std::map<std::string, std::string> expected;
    for (const auto& [name, place] : testing::NamedLines("main_window_places.txt"))
        expected[name] = place;
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(FormPlaces(window), expected);
}

// The listening caption has a room of its own: one, two or three lines of it leave the output
// box, the picture and the caption's own height as they were.
TEST(MainWindowOnALaptop, ALongerCaptionMovesNothing) {
    soak::RunningProgram program;
    QWidget* window = MainWindow();
    ASSERT_NE(window, nullptr);
    auto* caption = window->findChild<QLabel*>("LbAscolto");
    QWidget* output = window->findChild<QWidget*>("TbOut");
    QWidget* picture = window->findChild<QWidget*>("PcAnteprima");
    ASSERT_TRUE(caption && output && picture);
    const QRect outputPlace = output->geometry();
    const QRect picturePlace = picture->geometry();
    const int height = caption->height();
    const QString sentence = "Suono di 5.3 s, picco a -8.2 dB dal fondo scala; ";
    for (const int sentences : {1, 3, 6}) {
        caption->setText(sentence.repeated(sentences));
        scenario::Settle();
        EXPECT_EQ(output->geometry(), outputPlace) << sentences;
        EXPECT_EQ(picture->geometry(), picturePlace) << sentences;
        EXPECT_EQ(caption->height(), height) << sentences;
    }
    EXPECT_GE(caption->heightForWidth(caption->width()), 3 * caption->fontMetrics().lineSpacing())
        << "the longest caption is not three lines long";
}

}  // namespace
}  // namespace tivarno
