// SPDX-License-Identifier: GPL-3.0-or-later
// The output box's text keeps every character the box shows; only line breaks become "\r\n".
#include <gtest/gtest.h>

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

TEST_P(OutputBoxText, KeepsWhatIsTypedIntoIt) {
    OutputBox box;
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, QString::fromUtf16(GetParam().shown).remove(u'\n'));
    EXPECT_EQ(box.text(), QString::fromUtf16(GetParam().shown).remove(u'\n'));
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
