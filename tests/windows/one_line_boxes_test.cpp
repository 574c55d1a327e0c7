// SPDX-License-Identifier: GPL-3.0-or-later
// Single-line boxes take no line breaks from a paste: the rest of the pasted text stays, on one
// line, and the envelope text built from the boxes keeps its two lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "tests/support/case_table.hpp"
#include "tests/windows/fixture.hpp"
#include "ui/widgets/one_line_boxes.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

struct OneLineCase {
    const char* name;
    const char16_t* text;
    int cursor;
    const char16_t* line;
    int lineCursor;
};

class OneLineText : public ::testing::TestWithParam<OneLineCase> {};

TEST_P(OneLineText, DropsOuterBreaksAndJoinsInnerOnesWithASpace) {
    int cursor = GetParam().cursor;
    EXPECT_EQ(OneLine(QString::fromUtf16(GetParam().text), cursor).toStdString(),
              QString::fromUtf16(GetParam().line).toStdString());
    EXPECT_EQ(cursor, GetParam().lineCursor);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OneLineText,
    ::testing::Values(OneLineCase{"NoBreak", u"k amp 1", 3, u"k amp 1", 3},
                      OneLineCase{"TrailingLineFeed", u"2\n", 2, u"2", 1},
                      OneLineCase{"TrailingCrLf", u"kamp1\r\n", 7, u"kamp1", 5},
                      OneLineCase{"LeadingBreak", u"\n640", 4, u"640", 3},
                      OneLineCase{"InnerCrLf", u"1\r\n2", 4, u"1 2", 3},
                      OneLineCase{"RunOfBreaks", u"1\n\r\n\n2\n", 6, u"1 2", 3},
                      OneLineCase{"LoneCarriageReturn", u"0.5\r1", 5, u"0.5 1", 5},
                      OneLineCase{"UnicodeSeparators", u"a\u2028b\u2029c", 1, u"a b c", 1},
                      OneLineCase{"CursorBeforeInnerBreak", u"12\n34", 2, u"12 34", 2},
                      OneLineCase{"OnlyBreaks", u"\r\n\r\n", 4, u"", 0}),
    RowName{});

// Every single-line box of the three windows, the lists' edit fields included, given a paste.
TEST(OneLineBoxes, EveryBoxOfEveryWindowTakesAPasteOnOneLine) {
    soak::RunningProgram program;
    windows::Play("show FTable\nshow Envelope\nclick CmAttiva\n", program.facts());
    int boxes = 0;
    for (const char* name : {"Form1", "FTable", "Envelope"}) {
        QWidget* window = scenario::FindWindow(name);
        ASSERT_NE(window, nullptr);
        for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
            const std::string where = std::string(name) + "." + box->objectName().toStdString() +
                                      " in " + box->parentWidget()->objectName().toStdString();
            QApplication::clipboard()->setText("7\r\n8\n");
            box->selectAll();
            if (box->isEnabled()) {
                box->setFocus();
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            } else {
                box->paste();  // a disabled box: the same path a paste takes
            }
            EXPECT_EQ(box->text().toStdString(), "7 8") << where;
            ++boxes;
        }
    }
    // Form1's ten score boxes and eight factors, FTable's four boxes, Envelope's two and the edit
    // fields of its three lists.
    EXPECT_EQ(boxes, 27);
}

TEST(OneLineBoxes, PastedBreaksDoNotSplitTheEnvelopeText) {
    soak::RunningProgram program;
    windows::Play("show Envelope\nclick OpLv1\nclick OpAA\n", program.facts());
    for (auto [name, pasted] : {std::pair{"TbK1", "2\n"}, std::pair{"TbEnvNome", "kamp2\r\n"}}) {
        auto* box = qobject_cast<QLineEdit*>(windows::Control(name));
        ASSERT_NE(box, nullptr) << name;
        QApplication::clipboard()->setText(pasted);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    windows::Play(
        "click Envelope.CmCompila\n"
        "expect Envelope.TbOut <<END\n"
        ";Serie AA, k1 = 2, Oper. <X>, Inviluppo lineare\n"
        "kamp2  linseg  0,(p3/14), (2*(p4/21)), (p3/14), (4*(p4/21)), (p3/14), "
        "(6*(p4/21)), (p3/14), (10*(p4/21)), (p3/14), (16*(p4/21)), (p3/14), "
        "(26*(p4/21)), (p3/14), (42*(p4/21)), (p3/14), (26*(p4/21)), (p3/14), "
        "(16*(p4/21)), (p3/14), (10*(p4/21)), (p3/14), (6*(p4/21)), (p3/14), "
        "(4*(p4/21)), (p3/14), (2*(p4/21)), (p3/14),0\n"
        "END\n",
        program.facts());
}

// A paste without a line break keeps the box's undo history, as in any line edit.
TEST(OneLineBoxes, PlainPasteCanBeUndone) {
    QLineEdit box("1");
    KeepOnOneLine(&box);
    QApplication::clipboard()->setText("23");
    box.end(false);
    box.paste();
    ASSERT_EQ(box.text().toStdString(), "123");
    box.undo();
    EXPECT_EQ(box.text().toStdString(), "1");
}

}  // namespace
}  // namespace tivarno
