// SPDX-License-Identifier: GPL-3.0-or-later
// Reading scenario files: what each kind of line becomes, and the lines that must be refused.
#include "tools/scenario/scenario_file.hpp"
#include "tests/support/case_table.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tivarno::scenario {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// Returns the parsed steps, or on a refusal records the parser's line and message as a non-fatal
// failure and returns an empty scenario. Fatal gtest assertions need a function returning void, so
// the test goes on after the call; callers must check the number of steps with ASSERT before
// indexing.
Scenario Parsed(const QByteArray& text) {
    auto result = ParseScenario(text);
    if (!result) {
        const auto& error = result.failure();
        ADD_FAILURE() << "line " << error.line << ": " << error.message.toStdString();
        return {};
    }
    return *result;
}

TEST(ScenarioFile, SkipsBlankAndCommentLinesAndKeepsLineNumbers) {
    const Scenario steps =
        Parsed("# a comment\n\n   \nclick CmA\n  # indented comment\nexpect-ended\n");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].line, 4);
    EXPECT_EQ(steps[0].action, Action::Click);
    EXPECT_EQ(steps[1].line, 6);
    EXPECT_EQ(steps[1].action, Action::ExpectEnded);
}

// One step for each form of argument, so the position in the text is the index into the steps. The
// third line has runs of several spaces, which must separate words just as one space does.
TEST(ScenarioFile, ReadsNamesIndexesAndWindows) {
    const Scenario steps = Parsed(
        "click OpP3Oper 1\n"
        "click Form1.CmCmp\n"
        "expect-state   OpP6  5   enabled checked not-default\n"
        "expect-checked OpP6 none\n"
        "expect-checked Envelope.OpAA 0\n"
        "expect-colour CmAssegna 255 255 0\n"
        "expect-colour PcStac01 2 128 0 7\n"
        "choose CbSe1 3\n"
        "key Envelope Tab\n"
        "expect-window AlertFTable absent\n"
        "show Envelope\n");
    // Fatal on purpose: with fewer steps the indexing below would read past the end.
    ASSERT_EQ(steps.size(), 11u);
    EXPECT_EQ(steps[0].control.name, "OpP3Oper");
    EXPECT_EQ(steps[0].control.index, 1);
    EXPECT_EQ(steps[1].control.window, "Form1");
    EXPECT_EQ(steps[1].control.name, "CmCmp");
    // A control written without an index has an empty optional, which must stay distinct from
    // index 0.
    EXPECT_FALSE(steps[1].control.index.has_value());
    EXPECT_EQ(steps[2].control.index, 5);
    EXPECT_EQ(steps[2].states,
              (std::vector<ControlState>{ControlState::Enabled, ControlState::Checked,
                                         ControlState::NotDefault}));
    // The word none becomes an empty optional, meaning that no option is checked, whereas the 0 on
    // the next line is a real option number. Testing the value for zero would mix up the two.
    EXPECT_FALSE(steps[3].checked.has_value());
    EXPECT_EQ(steps[4].checked, 0);
    EXPECT_EQ(steps[4].control.written(), "Envelope.OpAA");
    EXPECT_EQ(steps[5].rgb, (std::array<int, 3>{255, 255, 0}));
    // Four numbers follow the name here, so the first is the control's index and the last three
    // are red, green and blue. The step before has three numbers and they all belong to the
    // colour.
    EXPECT_EQ(steps[6].control.written(), "PcStac01 2");
    EXPECT_EQ(steps[6].rgb, (std::array<int, 3>{128, 0, 7}));
    EXPECT_EQ(steps[7].entry, 3);
    EXPECT_EQ(steps[8].window, "Envelope");
    EXPECT_EQ(steps[8].key, Key::Tab);
    EXPECT_EQ(steps[9].windowState, WindowState::Absent);
    EXPECT_EQ(steps[10].window, "Envelope");
}

// Covers the steps that carry a path, a block of text, or both. The quoted path holds a space, so
// it must come through as one argument.
TEST(ScenarioFile, ReadsSavesFilesAndTheClipboard) {
    const Scenario steps = Parsed(
        "save Form1.CmSalvaCsd \"out/a b.csd\"\n"
        "expect-file \"out/a b.csd\" <<END\none\n\nEND\n"
        "expect-file \"/tmp/none.csd\" absent\n"
        "expect-clipboard <<TXT\nx\nTXT\n"
        "cancel MnApri\n"
        "cancel MnEsportaWav \"a.wav\"\n");
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].action, Action::Save);
    EXPECT_EQ(steps[0].control.written(), "Form1.CmSalvaCsd");
    EXPECT_EQ(steps[0].path, "out/a b.csd");
    EXPECT_EQ(steps[1].action, Action::ExpectFile);
    EXPECT_EQ(steps[1].path, "out/a b.csd");
    // The block has two lines, "one" and an empty one, joined by CRLF with nothing added after the
    // last. A text that ends in a line break therefore needs an empty line before the end word;
    // without it the result would be just "one", as with the clipboard text below.
    EXPECT_EQ(steps[1].text, "one\r\n");
    EXPECT_FALSE(steps[1].absent);
    EXPECT_TRUE(steps[2].absent);
    EXPECT_EQ(steps[3].action, Action::ExpectClipboard);
    EXPECT_EQ(steps[3].text, "x");
    EXPECT_EQ(steps[4].action, Action::Cancel);
    EXPECT_EQ(steps[4].control.written(), "MnApri");
    // The path of a cancel step is optional and stays empty when none is written; the next step
    // shows the form with a path.
    EXPECT_TRUE(steps[4].path.isEmpty());
    EXPECT_EQ(steps[5].action, Action::Cancel);
    EXPECT_EQ(steps[5].path, "a.wav");
    // A relative path is joined to the given folder, while an absolute one is returned unchanged
    // whatever the folder is.
    EXPECT_EQ(ResolvePath("out/a.csd", "/work/s"), "/work/s/out/a.csd");
    EXPECT_EQ(ResolvePath("/tmp/a.csd", "/work/s"), "/tmp/a.csd");
}

// One line of scenario text as raw bytes, and the text its step must hold after decoding. The name
// becomes part of the gtest name, where only letters, digits and underscores are allowed and
// duplicates are refused.
struct TextCase {
    const char* name;
    QByteArray file;
    QString text;
};

class ScenarioText : public ::testing::TestWithParam<TextCase> {};

// Both sides are converted to UTF-8 strings so that a failure prints readable text. A refused file
// gives no steps, so the size check ends the test before the step is read.
TEST_P(ScenarioText, DecodesTheTextExactly) {
    const Scenario steps = Parsed(GetParam().file);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].text.toStdString(), GetParam().text.toStdString());
}

// Raw literals hand the backslashes to the parser untouched; the line feed is added as an ordinary
// literal, since in a raw one it would be two characters. The pair d83c dfb5 must join into the
// single code point U+1F3B5. In a block, only a line equal to the end word closes it, so "END."
// and " END" are text. In the CRLF file each line loses its own carriage return before joining,
// otherwise the result would hold "\r\r\n".
INSTANTIATE_TEST_SUITE_P(
    Texts, ScenarioText,
    ::testing::Values(TextCase{"empty", "set TbP7 \"\"\n", ""},
                      TextCase{"one_space", "set TbP7 \" \"\n", " "},
                      TextCase{"spaces_kept_inside", "expect TbP3 \"  1,5  \"\n", "  1,5  "},
                      TextCase{"escapes",
                               R"(expect TbOut "a\"b\\c\/d\te\r\nf")"
                               "\n",
                               "a\"b\\c/d\te\r\nf"},
                      TextCase{"unicode_escape",
                               R"(expect LbX "\u00e8 \u00C8")"
                               "\n",
                               QString::fromUtf8("è È")},
                      TextCase{"surrogate_pair",
                               R"(expect LbX "\ud83c\udfb5")"
                               "\n",
                               QString::fromUtf8("🎵")},
                      TextCase{"raw_utf8", "expect LbX \"può\"\n", QString::fromUtf8("può")},
                      TextCase{"message", "expect-message \"K1 = 1E400\"\n", "K1 = 1E400"},
                      TextCase{"heredoc_joined_with_crlf", "expect TbOut <<END\none\n  two \nEND\n",
                               "one\r\n  two "},
                      TextCase{"heredoc_empty", "expect TbOut <<END\nEND\n", ""},
                      TextCase{"heredoc_keeps_blank_and_hash_lines",
                               "expect TbOut <<X\n\n# not a comment\n\nX\n",
                               "\r\n# not a comment\r\n"},
                      TextCase{"heredoc_end_word_inside_a_line",
                               "expect TbOut <<END\nEND.\n END\nEND\n", "END.\r\n END"},
                      TextCase{"crlf_file", "expect TbOut <<END\r\na\r\nb\r\nEND\r\n", "a\r\nb"}),
    RowName{});

// A file that must be refused, with the place and the reason expected in the error.
struct RefusedCase {
    const char* name;
    QByteArray file;
    // Counted from 1. The value 0 stands for a fault of the file as a whole, as when its bytes are
    // not UTF-8.
    int line;
    const char* message;  // a part of the reason given
};

class RefusedLine : public ::testing::TestWithParam<RefusedCase> {};

// The result must be known to be a failure before its error is read, hence the fatal check first.
TEST_P(RefusedLine, NamesTheLineAndTheReason) {
    auto result = ParseScenario(GetParam().file);
    ASSERT_FALSE(result.ok());
    const ReadError& error = result.failure();
    EXPECT_EQ(error.line, GetParam().line);
    // Looks for a part of the message, so its wording may change around that part, but the part
    // itself must stay, upper and lower case included.
    EXPECT_TRUE(error.message.contains(QString::fromUtf8(GetParam().message)))
        << error.message.toStdString();
}

// The first case puts a good line before the bad one to show that the reported number moves with
// it. A block that never closes is reported at the line that opens it, not at the end of the file.
// In "click OpP6 -1" the -1 is not taken as an index, so it is left over as an unexpected word. In
// the last case byte E8 opens a three-byte UTF-8 sequence, but a quote follows.
INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedLine,
    ::testing::Values(
        RefusedCase{"unknown_action", "expect-ended\nclik CmA\n", 2, "unknown action clik"},
        RefusedCase{"text_as_action", "\"click\" CmA\n", 1, "unknown action"},
        RefusedCase{"unquoted_text", "set TbP3 0.1\n", 1, "JSON string"},
        RefusedCase{"missing_text", "set TbP3\n", 1, "missing text"},
        RefusedCase{"unclosed_text", "set TbP3 \"0.1\n", 1, "closing quote"},
        RefusedCase{"text_glued_to_a_word", "set TbP3 \"0.1\"x\n", 1, "space must follow"},
        RefusedCase{"unknown_escape",
                    R"(set TbP3 "\x41")"
                    "\n",
                    1, "unknown escape"},
        RefusedCase{"short_unicode_escape",
                    R"(set TbP3 "\u00e")"
                    "\n",
                    1, "four hexadecimal"},
        RefusedCase{"lone_high_surrogate",
                    R"(set TbP3 "\ud800")"
                    "\n",
                    1, "low surrogate"},
        RefusedCase{"lone_low_surrogate",
                    R"(set TbP3 "\udc00")"
                    "\n",
                    1, "low surrogate"},
        RefusedCase{"raw_tab_in_text", "set TbP3 \"a\tb\"\n", 1, "control character"},
        RefusedCase{"extra_word", "click CmA now\n", 1, "unexpected now"},
        RefusedCase{"extra_text", "expect-ended \"x\"\n", 1, "unexpected text"},
        RefusedCase{"bad_control_name", "click Cm-A\n", 1, "not a control name"},
        RefusedCase{"unknown_qualifier", "expect Nowhere.TbP3 \"\"\n", 1, "unknown window Nowhere"},
        RefusedCase{"empty_name_after_window", "click Form1.\n", 1, "not a control name"},
        RefusedCase{"show_other_window", "show Alert\n", 1, "FTable or Envelope"},
        RefusedCase{"key_unknown_window", "key Main Enter\n", 1, "unknown window Main"},
        RefusedCase{"unknown_key", "key Form1 Delete\n", 1, "unknown key Delete"},
        RefusedCase{"key_without_key", "key Form1\n", 1, "missing key"},
        RefusedCase{"unknown_state", "expect-state CmA pressed\n", 1, "unknown state pressed"},
        RefusedCase{"state_missing", "expect-state CmA\n", 1, "missing state"},
        RefusedCase{"checked_needs_number", "expect-checked OpP6 all\n", 1,
                    "option number or none"},
        RefusedCase{"choose_needs_number", "choose CbSe1 first\n", 1, "entry number"},
        RefusedCase{"negative_number", "click OpP6 -1\n", 1, "unexpected -1"},
        RefusedCase{"colour_above_255", "expect-colour CmA 256 0 0\n", 1, "red 256 is above 255"},
        RefusedCase{"colour_missing_blue", "expect-colour CmA 255 255\n", 1, "missing blue"},
        RefusedCase{"window_state_unknown", "expect-window FTable shown\n", 1,
                    "unknown window state"},
        RefusedCase{"heredoc_without_end", "expect TbOut <<END\na\nEN\n", 1, "no line END"},
        RefusedCase{"heredoc_without_word", "expect TbOut <<\n", 1, "needs an end word"},
        RefusedCase{"save_without_path", "save CmSalvaCsd\n", 1, "missing text"},
        RefusedCase{"cancel_without_name", "cancel\n", 1, "missing"},
        RefusedCase{"cancel_two_paths", "cancel MnEsportaWav \"a\" \"b\"\n", 1, "unexpected text"},
        RefusedCase{"cancel_option", "cancel OpP6 2\n", 1, "unexpected 2"},
        RefusedCase{"expect_file_without_text", "expect-file \"a.csd\"\n", 1, "<<END or absent"},
        RefusedCase{"expect_file_other_word", "expect-file \"a.csd\" gone\n", 1, "<<END"},
        RefusedCase{"clipboard_as_text", "expect-clipboard \"x\"\n", 1, "<<END"},
        RefusedCase{"not_utf8", "set TbP3 \"\xe8\"\n", 0, "not UTF-8"}),
    RowName{});

}  // namespace
}  // namespace tivarno::scenario
