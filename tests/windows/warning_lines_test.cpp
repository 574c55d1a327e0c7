// SPDX-License-Identifier: GPL-3.0-or-later
// The three warnings break their lines where their runs of spaces were set to break them, in the
// narrow face the warnings ask for, and every line shows inside the label.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <string>
#include <vector>

#include "tests/support/case_table.hpp"
#include "ui/ftable/alert_windows.hpp"
#include "ui/widgets/wrap_label.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

struct WarningCase {
    const char* name;
    TableWarning warning;
    // Each line, blanks at its ends left out.
    std::vector<std::string> lines;
};

class WarningLines : public ::testing::TestWithParam<WarningCase> {};

WrapLabel* LabelOf(AlertWindow& window) {
    return window.findChild<WrapLabel*>("Label1");
}

TEST_P(WarningLines, BeginWhereTheTextBreaksThem) {
    AlertWindow window(GetParam().warning, nullptr);
    WrapLabel* label = LabelOf(window);
    ASSERT_NE(label, nullptr);
    const QFontMetrics metrics(label->font());
    const QStringList lines = WrapLabel::BreakLines(label->text(), metrics, label->width());

    std::vector<std::string> shown;
    for (const QString& line : lines) shown.push_back(line.trimmed().toStdString());
    EXPECT_EQ(shown, GetParam().lines);
    // The last line's descent too lies within the label.
    EXPECT_LE((lines.size() - 1) * metrics.lineSpacing() + metrics.height(), label->height());
    for (const QString& line : lines) {
        EXPECT_LE(metrics.horizontalAdvance(line), label->width()) << line.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Alerts, WarningLines,
    ::testing::Values(
        WarningCase{"OverEight",
                    TableWarning::PastEightSegments,
                    {"Superato il limite massimo di", "segmenti per costruire la tabella (8).",
                     "Dopo aver chiuso questa, premere", "\"Cancella tutto\""}},
        WarningCase{"OverPlanned",
                    TableWarning::PastPlannedCount,
                    {"Il numero di segmenti previsti", "è minore di quelli già inseriti!",
                     "Chiudi e \"Cancella tutto\".", "Si deve prima scegliere il",
                     "numero di segmenti da", "inserire ( min 1- max 8)"}},
        WarningCase{"NotFromOrigin",
                    TableWarning::FirstNotFromOrigin,
                    {"Il primo segmento della tabella può", "essere solo uno di quelli che inizia",
                     "dall'origine , quindi:", "--- A,   i-A,   r-B,  i-r-B",
                     "Dopo aver chiuso questa finestra,", "premere \"Cancella tutto\""}}),
    RowName{});

// The faces are what the program asks for, not a fallback: without them the captions and the
// warnings' lines no longer fit.
TEST(Faces, AreTheOnesTheWindowsAskFor) {
    EXPECT_EQ(QFontInfo(QApplication::font()).family().toStdString(), "Liberation Sans");
    AlertWindow window(TableWarning::PastPlannedCount, nullptr);
    WrapLabel* label = LabelOf(window);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(QFontInfo(label->font()).family().toStdString(), "DejaVu Sans Condensed");
}

}  // namespace
}  // namespace tivarno
