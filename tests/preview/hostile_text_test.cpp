// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever a user pastes into an output box, each picture's reader gives an empty picture, a
// picture or a refusal with a one-line caption, in time, without exhausting the stack.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "preview/envelope_preview.hpp"
#include "preview/passage_preview.hpp"
#include "preview/preview_caption.hpp"
#include "preview/table_preview.hpp"

namespace tivarno {
namespace {

std::string Repeated(std::string_view piece, std::size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t k = 0; k < count; ++k) text += piece;
    return text;
}

// About a megabyte of arguments: "1 1 1 ..." for a statement's fields, "1, 1, 1, ..." for an
// opcode's arguments.
const std::string kMegabyteOfFields = Repeated("1 ", 500'000) + "1";
const std::string kMegabyteOfArguments = Repeated("1, ", 350'000) + "1";

struct Reader {
    const char* name;
    const char* statement;  // what begins a line this reader reads
    // The caption shown for the text, and whether the reader refused it.
    std::function<std::pair<std::string, bool>(const std::string&)> read;
};

template <typename T>
bool Refused(const Preview<T>& preview) {
    return std::holds_alternative<Refusal>(preview);
}

const Reader kReaders[] = {
    {"Passage", "i1 0 ",
     [](const std::string& text) {
         const auto preview = PreviewPassage(text);
         return std::pair{PassageCaption(preview), Refused(preview)};
     }},
    {"Table", "f1 0 4096 -7 ",
     [](const std::string& text) {
         const auto preview = PreviewTable(text);
         return std::pair{TableCaption(preview), Refused(preview)};
     }},
    {"Envelope", "k1 linseg ",
     [](const std::string& text) {
         const auto preview = PreviewEnvelope(text);
         return std::pair{EnvelopeCaption(preview, NoteFields{}), Refused(preview)};
     }},
};

struct HostileCase {
    const char* name;
    std::string tail;  // after the reader's statement
    bool refused;      // for every reader
    // Except the table's: Csound's score writer reads the signs as 0, with its message, and
    // builds the table (as the real Csound does with these very texts).
    bool tableBuilt = false;
};

const HostileCase kCases[] = {
    {"HundredThousandOpenParentheses", std::string(100'000, '('), true},
    {"HundredThousandNestedParentheses",
     std::string(100'000, '(') + "1" + std::string(100'000, ')'), true},
    {"TwoHundredThousandMinusSigns", std::string(200'000, '-'), true, true},
    {"TwoHundredThousandSignsBeforeANumber", Repeated("-+", 100'000) + "1", true, true},
};

class HostileText : public testing::TestWithParam<std::tuple<Reader, HostileCase>> {};

TEST_P(HostileText, GivesAShortCaption) {
    const auto& [reader, hostile] = GetParam();
    const auto [caption, refused] = reader.read(reader.statement + hostile.tail);
    const bool table = std::string_view(reader.name) == "Table";
    EXPECT_EQ(refused, hostile.refused && !(table && hostile.tableBuilt)) << caption;
    EXPECT_FALSE(caption.empty());
    // A refusal quotes only the start of a long text.
    EXPECT_LT(caption.size(), 400u) << caption.substr(0, 400);
}

INSTANTIATE_TEST_SUITE_P(Readers, HostileText,
                         testing::Combine(testing::ValuesIn(kReaders), testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST(HostileText, EnvelopeNamesTheNestingLimit) {
    const auto preview = PreviewEnvelope("k1 linseg " + std::string(100'000, '(') + "1");
    ASSERT_TRUE(std::holds_alternative<Refusal>(preview));
    EXPECT_EQ(std::get<Refusal>(preview).message,
              "L'anteprima non segue più di 200 parentesi annidate in «" + std::string(60, '(') +
                  "…»: inviluppo non disegnato.");
}

// A megabyte of arguments is read whole: every reader draws it.
TEST(HostileText, MegabyteArgumentListIsDrawn) {
    const auto passage = PreviewPassage("i1 0 1 " + kMegabyteOfFields);
    ASSERT_TRUE(std::holds_alternative<std::vector<PassageNote>>(passage));
    EXPECT_EQ(PassageCaption(passage), "1 nota, 0–1 s, 1 Hz, ampiezze 1, pan 1.");

    const auto table = PreviewTable("f1 0 4096 -7 " + kMegabyteOfFields);
    EXPECT_TRUE(std::holds_alternative<TablePicture>(table)) << TableCaption(table);

    const auto envelope = PreviewEnvelope("k1 linseg " + kMegabyteOfArguments);
    ASSERT_TRUE(std::holds_alternative<EnvelopeCurve>(envelope));
    EXPECT_EQ(std::get<EnvelopeCurve>(envelope).values.size(),
              static_cast<std::size_t>(kPreviewControlRate));
}

TEST(Quoted, CutsALongTextBetweenCharacters) {
    EXPECT_EQ(Quoted("p3"), "«p3»");
    EXPECT_EQ(Quoted(std::string(60, 'a')), "«" + std::string(60, 'a') + "»");
    // 59 letters and then "è", two bytes, as the 60th character: the cut falls after it.
    EXPECT_EQ(Quoted(std::string(59, 'a') + "èèè"), "«" + std::string(59, 'a') + "è…»");
    // Bytes that are not UTF-8 (continuations without a start) are cut at 240.
    EXPECT_EQ(Quoted("x" + std::string(500, '\x97')), "«x" + std::string(239, '\x97') + "…»");
}

}  // namespace
}  // namespace tivarno
