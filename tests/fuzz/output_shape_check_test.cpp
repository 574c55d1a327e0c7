// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/output_shape_check.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// The shape checks decide what the targets and the soak call whole; they must tell a whole
// output from a cut, padded or corrupted one.
struct ShapeCase {
    // Rows are kept by name and text, and whole is the verdict the check has to reach; the reason
    // it gives for a refusal is printed on failure but not compared.
    const char* name;
    std::string text;
    bool whole;
};

std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) {
        // The break goes between lines, never after the last one. An empty last line therefore
        // leaves the text ending in "\r\n", while an empty first line would add nothing, as the
        // text is still empty when the second one comes.
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    return text;
}

// Strings at namespace scope are built in the order they are defined, so this one has to stay
// above the passages that use it.
const std::string kRule = ";" + std::string(64, '-');

// The first six notes are fixed, starting at 0 to 0.5 in steps of 0.1, and the caller supplies the
// seventh note and the end line. A row can so spoil one of these two and leave the rest good. The
// Pan line in the header goes with a sixth field on each note line.
std::string Succession(std::string_view lastNote, std::string_view end) {
    return Lines({kRule, "; Successione di 7 suoni, Strumento = 1",
                  "; DurIni = 0.1, Operatore ->  [=] , Fat = 1, Serie Costante",
                  "; AmpIni = 5000, Operatore ->  [=] , Fat = 1, Serie Costante",
                  "; FrqIni = 640, Operatore ->  [=] , Fat = 1, Serie Costante",
                  "; Pan(P6) = 0.5, Operatore ->  [=] , Fat = 1, Serie Costante Pan =C",
                  "i1  0  0.1  5000  640  0.5", "i1  0.1  0.1  5000  640  0.5",
                  "i1  0.2  0.1  5000  640  0.5", "i1  0.3  0.1  5000  640  0.5",
                  "i1  0.4  0.1  5000  640  0.5", "i1  0.5  0.1  5000  640  0.5", lastNote, end});
}

// The figures are worked through: durations are 0.1 times 1, 2, 3, 5, 8, 13, 21, and each note
// starts where the one before ends, so the last runs from 3.2 for 2.1 and the end line says 5.3.
// Amplitudes are 5000 times the same series backwards, from 105000 down to 5000, and the first pan
// is 0.47 + 0.025 * 21 = 0.995. The blanks around the series names belong to the accepted form.
const std::string kSeriesPassage = Lines({
    kRule,
    "; Successione di 7 suoni, Strumento = 1",
    "; DurIni = 0.1, Operatore ->  [X] , Fat = 1, Serie A",
    "; AmpIni = 5000, Operatore ->  [X] , Fat = 1, Serie  rA ",
    "; FrqIni = 440, Operatore ->  [+] , Fat = 100, Serie  iB ",
    "; Pan(P6) = 0.47, Operatore ->  [+] , Fat = 0.025, Serie  rA  Pan =L->C",
    "i1  0  0.1  105000  444  0.995",
    "i1  0.1  0.2  65000  445  0.795",
    "i1  0.3  0.3  40000  445.2  0.67",
    "i1  0.6  0.5  25000  445.5  0.595",
    "i1  1.1  0.8  15000  446  0.545",
    "i1  1.9  1.3  10000  447  0.52",
    "i1  3.2  2.1  5000  452  0.495",
    ";l'ultimo suono temina a 5.3 secondi.",
});

// With no Pan line a note has five fields. In the first six notes the last three are empty, which
// leaves six blanks in a row after the start; trimming them would change the number of fields.
const std::string kNeverAssigned = Lines({
    kRule,
    "; Accordo di 7 suoni, Strumento = 0",
    "; DurIni = 0.1, Operatore ->  [=] , Fat = 1, Serie ",
    "; AmpIni = 5000, Operatore ->  [=] , Fat = 1, Serie ",
    "; FrqIni = 640, Operatore ->  [=] , Fat = 1, Serie ",
    "i0  0      ",
    "i0  0      ",
    "i0  0      ",
    "i0  0      ",
    "i0  0      ",
    "i0  0      ",
    "i0  0  0  0  0",
    ";l'ultimo suono temina a 0 secondi.",
});

// The end time fits the good last note below: start 0.6 plus duration 0.1.
const std::string kGoodEnd = ";l'ultimo suono temina a 0.7 secondi.";
const std::string kGoodLast = "i1  0.6  0.1  5000  640  0.5";

class ScorePassageShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ScorePassageShape, TellsAWholePassage) {
    // The check returns nullopt for a whole passage, hence the negation. On a mismatch the message
    // shows its complaint, or "whole" if it accepted a text it had to refuse.
    EXPECT_EQ(!CheckScorePassage(GetParam().text).has_value(), GetParam().whole)
        << CheckScorePassage(GetParam().text).value_or("whole");
}

// Most refused rows take a good passage and spoil one thing. The row without an end line also cuts
// two characters, the "\r\n" that Lines leaves before its empty last line. Empty duration,
// amplitude and frequency fields are accepted, but an empty start is not. The row with six notes
// has no Pan line, so its five fields per note are in order and the count of notes is what falls
// short of seven.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScorePassageShape,
    ::testing::Values(
        ShapeCase{"worked_succession", Succession(kGoodLast, kGoodEnd), true},
        ShapeCase{"worked_series_with_trailing_blanks", kSeriesPassage, true},
        ShapeCase{"never_assigned_empty_fields", kNeverAssigned, true},
        ShapeCase{"empty_text", "", false},
        ShapeCase{"end_line_missing",
                  Succession(kGoodLast, "").substr(0, Succession(kGoodLast, "").size() - 2), false},
        ShapeCase{"line_break_after_the_end", Succession(kGoodLast, kGoodEnd) + "\r\n", false},
        ShapeCase{"end_line_cut", Succession(kGoodLast, ";l'ultimo suono temina a 0.7"), false},
        ShapeCase{"note_line_a_field_short", Succession("i1  0.6  0.1  5000  640", kGoodEnd),
                  false},
        ShapeCase{"note_line_a_field_more", Succession(kGoodLast + "  1", kGoodEnd), false},
        ShapeCase{"infinite_value", Succession("i1  0.6  inf  5000  640  0.5", kGoodEnd), false},
        ShapeCase{"nan_start", Succession("i1  nan  0.1  5000  640  0.5", kGoodEnd), false},
        ShapeCase{"empty_start", Succession("i1    0.1  5000  640  0.5", kGoodEnd), false},
        ShapeCase{"negative_zero", Succession("i1  -0  0.1  5000  640  0.5", kGoodEnd), false},
        ShapeCase{"lone_line_feed", Succession(kGoodLast, kGoodEnd + "\n"), false},
        ShapeCase{"two_passages",
                  Succession(kGoodLast, kGoodEnd) + "\r\n" + Succession(kGoodLast, kGoodEnd),
                  false},
        ShapeCase{"six_note_lines",
                  Lines({kRule, "; Successione di 7 suoni, Strumento = 1",
                         "; DurIni = 0.1, Operatore ->  [=] , Fat = 1, Serie A",
                         "; AmpIni = 1, Operatore ->  [=] , Fat = 1, Serie A",
                         "; FrqIni = 1, Operatore ->  [=] , Fat = 1, Serie A", "i1  0  1  1  1",
                         "i1  0  1  1  1", "i1  0  1  1  1", "i1  0  1  1  1", "i1  0  1  1  1",
                         "i1  0  1  1  1", kGoodEnd}),
                  false}),
    RowName{});

// Fourteen pairs with step 4096 / 15 = 273.07; the second segment ends on 0 by itself.
const std::string kTwoSegments =
    "f  1  0  4096  7  0  273.07  1  273.07  2  273.07  3  273.07  5  273.07  8  273.07  13  "
    "273.07  21  273.07  13  273.07  8  273.07  5  273.07  3  273.07  2  273.07  1  273.07  0";
// Seven values and a closing 0, with step 512 / 8 = 64.
const std::string kOneSegment =
    "f  1  0  512  7  0  64.  -8  64.  -13  64.  -16  64.  -18  64.  -19  64.  -20  64.  -21  "
    "64.  0";

class TableStatementShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(TableStatementShape, TellsAWholeStatement) {
    EXPECT_EQ(!CheckTableStatement(GetParam().text).has_value(), GetParam().whole)
        << CheckTableStatement(GetParam().text).value_or("whole");
}

// The offsets depend on the exact text of the samples. Four characters cover "f  1" and thirteen
// cover "f  1  0  4096", so the row with size 1024 keeps the step 273.07 where 1024 / 15 would
// give 68.27. Dropping the last three characters removes "  0" and leaves a step without a value.
// In the row with 22 the value is past 21, the largest in the series.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableStatementShape,
    ::testing::Values(
        ShapeCase{"two_segments", kTwoSegments, true},
        ShapeCase{"one_segment_closed_at_zero", kOneSegment, true},
        ShapeCase{"negative_table_number", "f  -32768" + kTwoSegments.substr(4), true},
        ShapeCase{"cut_after_a_step", kTwoSegments.substr(0, kTwoSegments.size() - 3), false},
        ShapeCase{"cut_inside_the_head", "f  1  0  4096", false},
        ShapeCase{"one_segment_not_closed", kOneSegment.substr(0, kOneSegment.size() - 7), false},
        ShapeCase{"step_of_another_size", "f  1  0  1024" + kTwoSegments.substr(13), false},
        ShapeCase{"value_beyond_the_series",
                  "f  1  0  512  7  0  64.  22  64.  1  64.  1  64.  "
                  "1  64.  1  64.  1  64.  1  64.  0",
                  false},
        ShapeCase{"line_break_after", kTwoSegments + "\r\n", false},
        ShapeCase{"three_spaces", "f   1" + kTwoSegments.substr(4), false}),
    RowName{});

// Thirteen breakpoints climb to 21 and come back, joined by fourteen steps of p3/14. An amplitude
// line starts and ends at 0.
const std::string kOpeningAA = Lines({
    ";Serie AA, k1 = 1, Oper. <X>, Inviluppo lineare",
    "kamp1  linseg  0,(p3/14), (1*(p4/21)), (p3/14), (2*(p4/21)), (p3/14), (3*(p4/21)), (p3/14), "
    "(5*(p4/21)), (p3/14), (8*(p4/21)), (p3/14), (13*(p4/21)), (p3/14), (21*(p4/21)), (p3/14), "
    "(13*(p4/21)), (p3/14), (8*(p4/21)), (p3/14), (5*(p4/21)), (p3/14), (3*(p4/21)), (p3/14), "
    "(2*(p4/21)), (p3/14), (1*(p4/21)), (p3/14),0",
});
// Each level is a series value times k1 added to p5, such as 8 * 10 = 80 and 21 * 10 = 210. A
// frequency line starts and ends at p5 instead of 0.
const std::string kFrequencyBA = Lines({
    ";Serie BA, k1 = 10, Oper. <+>, Inviluppo lineare",
    "kfreq1  linseg  p5,(p3/14), (80+p5), (p3/14), (130+p5), (p3/14), (160+p5), (p3/14), "
    "(180+p5), (p3/14), (190+p5), (p3/14), (200+p5), (p3/14), (210+p5), (p3/14), (130+p5), "
    "(p3/14), (80+p5), (p3/14), (50+p5), (p3/14), (30+p5), (p3/14), (20+p5), (p3/14), (10+p5), "
    "(p3/14),p5",
});
// The loop writes 25 breakpoints and the caller's last part brings the 26th and the closing, which
// makes 27 steps of p3/27. The line starts at 0.001 because an exponential segment can't start
// from or reach zero. The name is free text, so a row can put misleading words into it.
std::string TwoLevels(std::string_view name, std::string_view last) {
    std::string statement = std::string(name) + "  expseg  0.001,(p3/27), ";
    // The levels simply count from 1 to 25 and are no real series; rows built on this are
    // accepted, so the check can't demand series values here.
    for (int k = 1; k < 26; ++k) statement += "(" + std::to_string(k) + "+(p4/42)), (p3/27), ";
    statement += std::string(last);
    return Lines({";Serie ABBA, k1 = 2, Oper. <+>, Inviluppo esponenz.", statement});
}
// Eight steps of 0.057 are followed by six of 0.066 down to 0, and then by a pause of p3/5, which
// is the 20% named in the comment line.
const std::string kStaccatoOpening = Lines({
    ";Serie A-rA, stac. del 20%, k1 = 1, Oper. <X>, Invil.lin.",
    "kamp1  linseg  0, (p3*0.057), (1*(p4/21)), (p3*0.057), (2*(p4/21)), (p3*0.057), "
    "(3*(p4/21)), (p3*0.057), (5*(p4/21)), (p3*0.057), (8*(p4/21)), (p3*0.057), (13*(p4/21)), "
    "(p3*0.057), (21*(p4/21)), (p3*0.057), (13*(p4/21)), (p3*0.066), (8*(p4/21)), (p3*0.066), "
    "(5*(p4/21)), (p3*0.066), (3*(p4/21)), (p3*0.066), (2*(p4/21)), (p3*0.066), (1*(p4/21)), "
    "(p3*0.066), 0, (p3/5),0",
});
// Before any choice is made the series name and pause label are empty, the step fractions are
// missing, as in (p3*), the levels are 0 and the pause reads p3/0. The check has to accept this as
// complete output although it holds no usable numbers.
const std::string kStaccatoUnchosen = Lines({
    ";Serie , stac. del, k1 = 1, Oper. <X>, Invil.lin.",
    "kamp1  linseg  0, (p3*), (0*(p4/21)), (p3*), (0*(p4/21)), (p3*), (0*(p4/21)), (p3*), "
    "(0*(p4/21)), (p3*), (0*(p4/21)), (p3*), (0*(p4/21)), (p3*), (0*(p4/21)), (p3*), "
    "(0*(p4/21)), (p3*), (0*(p4/21)), (p3*), (0*(p4/21)), (p3*), (0*(p4/21)), (p3*), "
    "(0*(p4/21)), (p3*), (0*(p4/21)), (p3*), 0, (p3/0),0",
});

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    // Only the first match is changed, so the searched text must be long enough to hit the
    // intended place: "(5*(p4/21)), (p3*0.066)" skips the earlier 5, which has 0.057 after it. If
    // nothing matches, find gives npos and replace throws std::out_of_range, so a stale row can't
    // pass unnoticed.
    text.replace(text.find(from), from.size(), to);
    return text;
}

class EnvelopeTextShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(EnvelopeTextShape, TellsAWholeEnvelopeText) {
    EXPECT_EQ(!CheckEnvelopeBoxText(GetParam().text).has_value(), GetParam().whole)
        << CheckEnvelopeBoxText(GetParam().text).value_or("whole");
}

// Two accepted rows hide statement or comment words inside free text, in the name and in the k1
// text, so the check can't simply split at the first match. Others show that parts have to agree:
// "lineare" goes with linseg, a closing 0 with an amplitude line, and the steps of the staccato
// decay with each other. The fixed messages must match to the last blank; the one about missing
// options ends in two.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnvelopeTextShape,
    ::testing::Values(
        ShapeCase{"opening_aa", kOpeningAA, true}, ShapeCase{"frequency_ba", kFrequencyBA, true},
        ShapeCase{"two_levels", TwoLevels("kamp1", "(26+(p4/42)), (p3/27),0.001"), true},
        ShapeCase{"name_holding_a_statement_start",
                  TwoLevels("k  expseg  0.001,(p3/27), x", "(26+(p4/42)), (p3/27),0.001"), true},
        ShapeCase{"k1_text_holding_a_comma_and_words",
                  Replaced(kOpeningAA, "k1 = 1,", "k1 = 1,5 \xce\xb1, Oper. <+>,"), true},
        ShapeCase{"staccato_opening", kStaccatoOpening, true},
        ShapeCase{"staccato_before_any_choice", kStaccatoUnchosen, true},
        ShapeCase{"no_level_message", "Devi scegliere tutte le opzioni prima di compilare!  ",
                  true},
        ShapeCase{"no_level_message_one_blank",
                  "Devi scegliere tutte le opzioni prima di compilare! ", false},
        ShapeCase{"amplitude_message",
                  "Non si possono avere in CSound valori di ampiezza negativi!", true},
        ShapeCase{"frequency_message",
                  " Troppo complicato inserire una pausa dopo un inviluppo frequenziale! Forse in "
                  "futuro.",
                  true},
        ShapeCase{"closing_cut", kOpeningAA.substr(0, kOpeningAA.size() - 2), false},
        ShapeCase{"comment_alone", ";Serie AA, k1 = 1, Oper. <X>, Inviluppo lineare", false},
        ShapeCase{"twelve_breakpoints", Replaced(kOpeningAA, "(1*(p4/21)), (p3/14), ", ""), false},
        ShapeCase{"two_levels_short_of_one", TwoLevels("kamp1", "(p3/27),0.001").substr(0), false},
        ShapeCase{"comment_word_of_the_other_opcode", Replaced(kOpeningAA, "lineare", "esponenz."),
                  false},
        ShapeCase{"closing_of_the_other_target", Replaced(kOpeningAA, "(p3/14),0", "(p3/14),p5"),
                  false},
        ShapeCase{"infinite_breakpoint", Replaced(kOpeningAA, "(21*", "(inf*"), false},
        ShapeCase{"nan_breakpoint", Replaced(kFrequencyBA, "(210+", "(nan+"), false},
        ShapeCase{"staccato_pause_cut", kStaccatoOpening.substr(0, kStaccatoOpening.size() - 3),
                  false},
        ShapeCase{"staccato_decay_fractions_differ",
                  Replaced(kStaccatoOpening, "(5*(p4/21)), (p3*0.066)", "(5*(p4/21)), (p3*0.042)"),
                  false},
        ShapeCase{"staccato_unknown_pause_label", Replaced(kStaccatoOpening, " 20%", " 30%"),
                  false},
        ShapeCase{"line_break_after", kOpeningAA + "\r\n", false}),
    RowName{});

// The field number is the expected verdict for the text, not its value.
struct NumberCase {
    const char* name;
    const char* text;
    bool number;
};

class NumberText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberText, TellsAWrittenNumber) {
    EXPECT_EQ(IsNumberText(GetParam().text), GetParam().number);
}

// One value has one accepted spelling. Up to fifteen digits are allowed, so 999999999999999 passes
// and one more 9 fails. A point needs digits on both sides, and spare zeros, as in "01" and
// "1.50", are refused, as is "-0". An exponent takes a capital E, a sign and at least two digits,
// after a mantissa with a single digit before any point: "5E-05" passes, "12E+05" doesn't.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberText,
    ::testing::Values(NumberCase{"zero", "0", true}, NumberCase{"negative_zero", "-0", false},
                      NumberCase{"fraction", "0.1", true}, NumberCase{"negative", "-2.5", true},
                      NumberCase{"large_scientific", "1.23456789012346E+17", true},
                      NumberCase{"small_scientific", "5E-05", true},
                      NumberCase{"three_digit_exponent", "1.79769313486232E+308", true},
                      NumberCase{"fifteen_digits", "999999999999999", true},
                      NumberCase{"sixteen_digits", "9999999999999999", false},
                      NumberCase{"infinity", "inf", false}, NumberCase{"nan", "nan", false},
                      NumberCase{"empty", "", false}, NumberCase{"trailing_point", "1.", false},
                      NumberCase{"leading_point", ".5", false},
                      NumberCase{"leading_zero", "01", false},
                      NumberCase{"trailing_zero", "1.50", false},
                      NumberCase{"exponent_one_digit", "1E+5", false},
                      NumberCase{"exponent_lower_case", "1e+05", false},
                      NumberCase{"exponent_on_two_digits", "12E+05", false}),
    RowName{});

}  // namespace
}  // namespace tivarno
