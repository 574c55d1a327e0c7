// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/envelope_text_check.hpp"
#include "fuzz/format_double_check.hpp"
#include "fuzz/notation_export_check.hpp"
#include "fuzz/parse_value_check.hpp"
#include "fuzz/preview_text_check.hpp"
#include "fuzz/score_passage_check.hpp"
#include "fuzz/session_block_check.hpp"
#include "fuzz/table_statement_check.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// One kept corpus per fuzz target: the folder under corpus/ and the check the target runs.
struct Corpus {
    // Serves both as the folder name and as the name of the test.
    const char* name;
    // Returns nullopt when the input passes, otherwise a text saying what failed.
    std::optional<std::string> (*check)(std::string_view input);
};

const Corpus kCorpora[] = {
    {"parse_value", CheckParseValue},
    {"format_double", CheckFormatDouble},
    {"score_passage", CheckScorePassageActions},
    {"table_statement", CheckTableStatementActions},
    {"envelope_text", CheckEnvelopeTextActions},
    {"preview_text", CheckPreviewText},
    {"notation_export", CheckNotationExport},
    {"session_block", CheckSessionBlock},
};

class CorpusReplay : public ::testing::TestWithParam<Corpus> {};

TEST_P(CorpusReplay, EveryKeptInputPassesItsCheck) {
    const std::filesystem::path folder =
        std::filesystem::path(TIVARNO_FUZZ_CORPUS) / GetParam().name;
    // Checked first because directory_iterator throws on a missing folder, and stops here since
    // there would be nothing to replay.
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The walk doesn't descend, so inputs placed in subfolders are not replayed.
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes every run replay the files in the same order.
    std::sort(files.begin(), files.end());
    // Without this an empty folder would pass with no input checked.
    ASSERT_FALSE(files.empty()) << folder;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        // Binary mode keeps line-ending bytes as they are on platforms that translate them in text
        // mode.
        std::ifstream in(file, std::ios::binary);
        const std::string input{std::istreambuf_iterator<char>(in), {}};
        // A failed expectation doesn't end the loop, so one run reports each failing file by the
        // name in the trace.
        EXPECT_EQ(GetParam().check(input), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Kept, CorpusReplay, ::testing::ValuesIn(kCorpora), RowName{});

// The reference itself must be right, or the replay proves nothing.
TEST(ReferenceParseValue, ReadsTheDocumentedExamples) {
    // Reading stops at the first character that can't continue the number, so "1,5" is 1 and "2e"
    // is 2, and text without digits is 0. "&H1F" is 16 + 15 = 31 and "&O17" is 8 + 7 = 15. nullopt
    // stands for a value too large for a double; the tiny 1e-310 is still a value.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0.1", 0.1},
        {"  640 Hz", 640},
        {"-2.5e-3", -0.0025},
        {"+7", 7},
        {"1.2.3", 1.2},
        {"12abc", 12},
        {"&H1F", 31},
        {"", 0},
        {"1,5", 1},
        {".5", 0.5},
        {"5.", 5},
        {"2e", 2},
        {"&O17", 15},
        {"1E400", std::nullopt},
        {"1e-310", 1e-310},
        {"-", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReferenceParseValue(c.text), c.value);
    }
}

}  // namespace
}  // namespace tivarno
