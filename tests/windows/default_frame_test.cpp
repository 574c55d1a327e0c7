// SPDX-License-Identifier: GPL-3.0-or-later
// Each window shows which button Enter presses: its current default button has the default
// frame, a dark line around its bevel, and no other push button has one. Enter keeps going to
// the default button alone: no push button is autoDefault.
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/case_table.hpp"
#include "tests/windows/fixture.hpp"
#include "ui/ftable/alert_windows.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// Whether the button's outermost pixels, in the middle of each side, are the frame's colour.
bool HasDefaultFrame(QPushButton* button) {
    const QImage image = button->grab().toImage();
    const QRgb frame = button->palette().color(QPalette::Shadow).rgb();
    const int w = image.width();
    const int h = image.height();
    for (const QPoint& p :
         {QPoint(w / 2, 0), QPoint(0, h / 2), QPoint(w / 2, h - 1), QPoint(w - 1, h / 2)}) {
        if (image.pixel(image.devicePixelRatio() * p) != frame) return false;
    }
    return true;
}

struct FrameCase {
    const char* name;
    const char* steps;          // played first
    const char* window;         // whose push buttons are looked at
    const char* defaultButton;  // the one framed
};

class DefaultFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DefaultFrame, MarksTheCurrentDefaultButtonOnly) {
    soak::RunningProgram program;
    windows::Play(GetParam().steps, program.facts());
    QWidget* window = scenario::FindWindow(GetParam().window);
    ASSERT_NE(window, nullptr);
    int framed = 0;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->window() != window || !button->isVisible()) continue;
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
        const bool isDefault = button->objectName() == GetParam().defaultButton;
        EXPECT_EQ(button->isDefault(), isDefault) << button->objectName().toStdString();
        EXPECT_EQ(HasDefaultFrame(button), isDefault) << button->objectName().toStdString();
        framed += isDefault;
    }
    EXPECT_EQ(framed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DefaultFrame,
    ::testing::Values(
        FrameCase{"MainAtStart", "", "Form1", "CmAssegna"},
        FrameCase{"MainAfterAssegna", "click CmAssegna\n", "Form1", "CmAssegna"},
        FrameCase{"FTable", "show FTable\n", "FTable", "CmSomma"},
        FrameCase{"Envelope", "show Envelope\n", "Envelope", "CmCompila"},
        FrameCase{"EnvelopeStaccato", "show Envelope\nclick CmAttiva\n", "Envelope", "CmCompila2"},
        FrameCase{"EnvelopeStaccatoOff", "show Envelope\nclick CmAttiva\nclick CmDisattiva\n",
                  "Envelope", "CmCompila"},
        FrameCase{"OverPlannedWarning", "show FTable\nset TbNseg \"1\"\nclick CmA\nclick CmB\n",
                  "Alert3", "CmEscAlert3"},
        FrameCase{"NotFromOriginWarning", "show FTable\nclick CmrA\n", "AlertFTable",
                  "CmEscAlert2"}),
    RowName{});

}  // namespace
}  // namespace tivarno
