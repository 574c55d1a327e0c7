// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever is pasted into an output box, its picture shows a caption (a refusal for a text
// Csound would not read), and the program goes on.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "tests/support/case_table.hpp"
#include "tests/windows/fixture.hpp"
#include "ui/pictures/preview_picture.hpp"
#include "ui/widgets/output_box.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

struct HostileCase {
    const char* name;
    QString tail;  // after the statement the box's picture reads
};

struct BoxCase {
    const char* box;
    const char* statement;
    const char* numberSeparator;
};

const BoxCase kBoxes[] = {
    {"Form1.TbOut", "i1 0 1 ", " "},
    {"FTable.TbOutTable", "f1 0 4096 -7 ", " "},
    {"Envelope.TbOut", "k1 linseg ", ", "},
};

class HostileOutput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileOutput, EveryPictureShowsACaption) {
    soak::RunningProgram program;
    windows::Play("show FTable\nshow Envelope\n", program.facts());
    for (const BoxCase& box : kBoxes) {
        auto* output = qobject_cast<OutputBox*>(windows::Control(box.box));
        ASSERT_NE(output, nullptr) << box.box;
        PreviewPicture* picture = output->window()->findChild<PreviewPicture*>();
        ASSERT_NE(picture, nullptr) << box.box;
        QString tail = GetParam().tail;
        tail.replace(" ", box.numberSeparator);
        output->setText(box.statement + tail);
        const std::string caption = picture->toolTip().toStdString();
        EXPECT_FALSE(caption.empty()) << box.box;
        EXPECT_LT(caption.size(), 400u) << box.box << ": " << caption.substr(0, 400);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pastes, HostileOutput,
    // The readers' own tests take longer rows (tests/preview/hostile_text_test.cpp); here the
    // box lays the text out too, which takes seconds for a line of 200,000 characters.
    ::testing::Values(HostileCase{"HundredThousandParentheses", QString(100'000, u'(')},
                      HostileCase{"NestedParentheses",
                                  QString(20'000, u'(') + "1" + QString(20'000, u')')},
                      HostileCase{"RunOfSigns", QString(20'000, u'-') + "1"}),
    RowName{});

}  // namespace
}  // namespace tivarno
