// SPDX-License-Identifier: GPL-3.0-or-later
// The output box's text keeps every character the box shows; only line breaks become "\r\n".
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QStringList>
#include <QTest>

#include "tests/support/case_table.hpp"
#include "ui/widgets/output_box.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;

struct TextCase {
    const char* name;
    const char16_t* shown;
    const char16_t* text;
};

constexpr TextCase kTextCases[] = {
    {"NoBreakSpace", u"i1 0\u00A01 ; a\u00A0b", u"i1 0\u00A01 ; a\u00A0b"},
    {"ByteOrderMark", u"\uFEFFf1 0 4096 7", u"\uFEFFf1 0 4096 7"},
    {"Lines", u"kenv linseg 0\n; fine\n", u"kenv linseg 0\r\n; fine\r\n"},
    {"BothOnTwoLines", u"a\u00A0b\n\uFEFFc", u"a\u00A0b\r\n\uFEFFc"},
};

class OutputBoxText : public ::testing::TestWithParam<TextCase> {};

TEST_P(OutputBoxText, KeepsWhatTheBoxShows) {
    OutputBox box;
    box.setPlainText(QString::fromUtf16(GetParam().shown));
    EXPECT_EQ(box.text(), QString::fromUtf16(GetParam().text));
}

// Typed line by line, each line's characters committed as an input method (a compose key) does,
// Enter between the lines.
TEST_P(OutputBoxText, KeepsWhatIsTypedIntoIt) {
    OutputBox box;
    box.show();
    box.setFocus();
    const QStringList lines = QString::fromUtf16(GetParam().shown).split(u'\n');
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (k > 0) QTest::keyClick(&box, Qt::Key_Return);
        QInputMethodEvent typed;
        typed.setCommitString(lines[k]);
        QCoreApplication::sendEvent(&box, &typed);
    }
    EXPECT_EQ(box.text(), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Characters, OutputBoxText, ::testing::ValuesIn(kTextCases),
                         testing::RowName());

TEST(OutputBoxText, ALineBrokenWithShiftEnterIsALineBreak) {
    OutputBox box;
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, "a");
    QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&box, "b");
    EXPECT_EQ(box.text(), "a\r\nb");
}

}  // namespace
}  // namespace tivarno
