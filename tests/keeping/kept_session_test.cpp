// SPDX-License-Identifier: GPL-3.0-or-later
// The kept session block: a whole state written after the .csd's end reads back exactly, no box
// text can end the block, and every damaged, newer or missing block is refused by kind and line.
#include "keeping/kept_session.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "tests/support/case_table.hpp"
#include "tests/support/fixture.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

constexpr std::string_view kCsd =
    "<CsoundSynthesizer>\r\n<CsInstruments>\r\ninstr 1\r\nendin\r\n</CsInstruments>\r\n"
    "<CsScore>\r\ni1 0 1\r\n</CsScore>\r\n</CsoundSynthesizer>\r\n";

// A session with every part away from its start: clicks of all three windows through their
// operations, hostile box texts and values a fifteen-digit writing would change.
KeptSession WorkedSession() {
    KeptSession kept;
    // The edited copy enters the state through the first click; each later press is given the
    // inputs of the state that the one before it returned.
    ScoreInputs inputs = kept.score.inputs;
    // A byte order mark, the digits, a no-break space and a blank. The literal is split because a
    // hex escape takes every hex digit that follows, so "\xbf5000" would be read as one escape.
    inputs.fields[kP4].valueText =
        "\xef\xbb\xbf"
        "5000\xc2\xa0 ";
    inputs.fields[kP5].factorText = "1.1";
    inputs.fields[kP5].operationOption = 1;
    inputs.fields[kP5].seriesOption = 6;
    kept.score = ClickSeriesOption(kept.score, inputs, kP5, 6);
    kept.score = PressAssign(kept.score, kept.score.inputs);
    kept.score = PressPresetsOn(kept.score, kept.score.inputs);
    kept.score = PressPanPreset(kept.score, kept.score.inputs, PanPreset::LeftToRight);
    kept.score = PressCompile(kept.score, kept.score.inputs);
    // Stored after the presses so that these values are the ones saved. The four entries cover a
    // double that needs 17 digits, a negative zero, a byte string that is not UTF-8 and holds a
    // closing tag, and the lowest 16-bit integer.
    kept.score.parameters.fields[kP3].values.entries[0] = 0.30000000000000004;
    kept.score.parameters.fields[kP3].values.entries[1] = -0.0;
    kept.score.parameters.fields[kP3].values.entries[2] = std::string("\xff</CsoundSynthesizer>");
    kept.score.parameters.fields[kP3].values.entries[3] = std::int16_t{-32768};
    kept.score.refusal = Overflow{"P4", "1E400"};
    // The window at a negative position, a box with no text, an option with no choice and a lone
    // high surrogate are each states that a careless writer could drop or change.
    kept.mainWindow = {true,
                       WindowPlace{-20, 40, 811, 600},
                       {{"TbP3", u"0.1\r\n</CsoundSynthesizer>"},
                        {"TbP4", std::u16string(u"\uFEFF5000\u00A0 ") + char16_t{0xD800}},
                        {"TbOut", u""}},
                       {{"OpExp", std::nullopt}, {"OpP4", 2}},
                       "OpP4",
                       2};

    // The calls follow the order of the clicks: size first, then the segments, then the build,
    // each working on the designer returned by the one before.
    KeptTable table;
    table.designer = ChooseTableSize(table.designer, table.designer.inputs, 1024);
    table.designer = PressSegment(table.designer, table.designer.inputs, SeriesForm::A);
    table.designer = PressSegment(table.designer, table.designer.inputs, SeriesForm::rA);
    table.designer = PressSegment(table.designer, table.designer.inputs, SeriesForm::B);
    table.designer = PressBuild(table.designer, table.designer.inputs);
    // Here the optional parts are left absent, the counterpart of the main window above, where
    // they are filled.
    table.window = {false, std::nullopt, {{"TbNseg", u"2"}}, {}, std::nullopt, std::nullopt};
    kept.table = table;

    KeptEnvelope envelope;
    // A reference, so each press below updates the designer inside envelope before envelope is
    // copied into the session.
    EnvelopeDesigner& e = envelope.designer;
    e = ChooseLevels(e, e.inputs, 2);
    e = ChoosePattern(e, e.inputs, kTwoLevelPatterns[6]);
    e = ChooseOperation(e, e.inputs, EnvelopeOperation::Add);
    e = PressCompile(e, e.inputs);
    e = PressActivate(e, e.inputs);
    e = ChooseStaccatoEntry(e, e.inputs, StaccatoList::Pause, 2);
    e = PressStaccatoCompile(e, e.inputs);
    envelope.window = {true,        WindowPlace{900, 0, 500, 700}, {{"CbPa", u"80%"}}, {}, "CbPa",
                       std::nullopt};
    kept.envelope = envelope;
    kept.orchestraPath = "/home/composer/orchestre/archi \xc3\xa8.csd";
    return kept;
}

// ASSERT macros need a function that returns void, so a refusal is recorded with ADD_FAILURE and a
// default session is returned; the calling test goes on but is already marked as failed.
KeptSession Read(std::string_view text) {
    auto read = ReadKeptSession(text);
    if (auto* refusal = std::get_if<SessionRefusal>(&read)) {
        ADD_FAILURE() << RefusalMessage(*refusal);
        return {};
    }
    return std::get<KeptSession>(read);
}

// The counterpart of Read: a text that is accepted counts as the failure.
SessionRefusal Refusal(std::string_view text) {
    auto read = ReadKeptSession(text);
    if (auto* refusal = std::get_if<SessionRefusal>(&read)) return *refusal;
    ADD_FAILURE() << "read as a session";
    return {};
}

TEST(KeptSession, AWorkedSessionReadsBackExactly) {
    const KeptSession kept = WorkedSession();
    const std::string file = CsdWithSession(kCsd, kept);
    const KeptSession back = Read(file);
    EXPECT_EQ(back, kept);
    // Equality does not tell -0 from 0.
    EXPECT_TRUE(
        std::signbit(std::get<double>(back.score.parameters.fields[kP3].values.entries[1])));
    // Comparing the written text also catches differences that == overlooks, in any value of the
    // session.
    EXPECT_EQ(SessionBlock(back), SessionBlock(kept));
}

// A default session has neither a table nor an envelope assigned, so this covers the block without
// those parts.
TEST(KeptSession, TheSessionAtStartReadsBackExactly) {
    const KeptSession kept;
    EXPECT_EQ(Read(CsdWithSession(kCsd, kept)), kept);
}

TEST(KeptSession, TheBlockFollowsTheCsdUnchangedOnLinesOfItsOwn) {
    const std::string file = CsdWithSession(kCsd, WorkedSession());
    ASSERT_TRUE(file.starts_with(kCsd));
    const std::string block = file.substr(kCsd.size());
    EXPECT_TRUE(block.starts_with("<TivarnoSession>\r\nformat = 1\r\n"));
    EXPECT_TRUE(block.ends_with("\r\n</TivarnoSession>\r\n"));
    // 16 is the length of the opening tag; 19 is the 17 characters of the closing tag plus its
    // line break. What lies between may hold no angle bracket, so no value can look like a tag.
    const std::string inside = block.substr(16, block.size() - 16 - 19);
    EXPECT_EQ(inside.find_first_of("<>"), std::string::npos) << inside;
    // A .csd without its final line break is given one, so that the opening tag still starts a
    // line.
    EXPECT_EQ(CsdWithSession(kCsd.substr(0, kCsd.size() - 2), {}).substr(0, kCsd.size()), kCsd);
}

// Written unescaped, these texts would put closing and opening tags at the start of lines, and the
// second one a different format number too. The first travels as UTF-16 units and the second as
// bytes, so both ways of quoting are tried.
TEST(KeptSession, NoTextOfABoxEndsTheBlock) {
    KeptSession kept;
    kept.mainWindow.boxes = {{"TbOut", u"\r\n</TivarnoSession>\r\n</CsoundSynthesizer>\r\n"}};
    kept.score.output = "\r\n</TivarnoSession>\r\n<TivarnoSession>\r\nformat = 9\r\n";
    EXPECT_EQ(Read(CsdWithSession(kCsd, kept)), kept);
}

// A random state of every record: arbitrary finite numbers, byte strings that need not be UTF-8,
// and UTF-16 box texts with unpaired surrogates.
class RandomState {
  public:
    explicit RandomState(unsigned seed) : bits_(seed) {}

    // Starts from a default session and overwrites a selection of its fields, so successive calls
    // give different states while the rest keep their defaults.
    KeptSession session() {
        KeptSession kept;
        for (ScoreField& field : kept.score.parameters.fields) {
            field.initialValue = number();
            field.factor = number();
            field.operationLabel = bytes();
            for (StoredValue& value : field.values.entries) {
                // Five equally likely kinds, so the block must record which kind a value has and
                // not just its digits: the same number may be stored as a double, a single or an
                // integer.
                switch (bits_() % 5) {
                    case 0:
                        value = EmptyValue{};
                        break;
                    case 1:
                        value = number();
                        break;
                    case 2:
                        value = single();
                        break;
                    case 3:
                        // The cast keeps the low 16 bits of the draw, so negative values occur as
                        // often as the others.
                        value = static_cast<std::int16_t>(bits_());
                        break;
                    default:
                        value = bytes();
                        break;
                }
            }
        }
        kept.score.parameters.instrument = single();
        kept.score.output = bytes();
        kept.score.inputs.fields[kP6].valueText = bytes();
        kept.mainWindow.boxes = {{"TbP3", units()}, {"TbOut", units()}};
        // Table and envelope are drawn separately, so sessions with both, either or neither occur.
        if (bits_() % 2) {
            KeptTable table;
            table.designer.list.segmentSlots[3][4] = single();
            table.designer.output = bytes();
            table.window.boxes = {{"TbGen", units()}};
            kept.table = table;
        }
        if (bits_() % 2) {
            KeptEnvelope envelope;
            envelope.designer.staccato.attackFraction = number();
            envelope.designer.design.stage3[5] = single();
            envelope.designer.inputs.choices.k1Text = bytes();
            kept.envelope = envelope;
        }
        kept.orchestraPath = bytes();
        return kept;
    }

  private:
    // Draws again until the value is finite, as a NaN is unequal to itself and would fail the
    // comparison. About one pattern in 2048 is rejected, those with all exponent bits set.
    double number() {
        while (true) {
            const double value = std::bit_cast<double>(static_cast<std::uint64_t>(bits_()));
            if (std::isfinite(value)) return value;
        }
    }
    float single() {
        while (true) {
            const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits_()));
            if (std::isfinite(value)) return value;
        }
    }
    // Zero to nine bytes, each the low eight bits of a draw, so zero bytes and invalid UTF-8 both
    // occur.
    std::string bytes() {
        std::string text;
        for (int n = static_cast<int>(bits_() % 10); n > 0; --n) text += static_cast<char>(bits_());
        return text;
    }
    // About two units in three are ASCII, control characters included; the others may be any
    // 16-bit value, and one in 32 of those is a surrogate, mostly without its partner.
    std::u16string units() {
        std::u16string text;
        for (int n = static_cast<int>(bits_() % 10); n > 0; --n)
            text += static_cast<char16_t>(bits_() % 3 ? bits_() % 0x80 : bits_());
        return text;
    }

    // One engine feeds every draw, so adding, removing or moving a draw changes all the values
    // after it for the same seed.
    std::mt19937_64 bits_;
};

TEST(KeptSession, RandomStatesReadBackExactly) {
    RandomState random(26);
    for (int i = 0; i < 300; ++i) {
        const KeptSession kept = random.session();
        const std::string block = SessionBlock(kept);
        const KeptSession back = Read(std::string(kCsd) + block);
        ASSERT_EQ(back, kept) << block;
        ASSERT_EQ(SessionBlock(back), block);
    }
}

// The last text holds a complete block, but before the closing tag of the .csd; only a block after
// that end counts.
TEST(KeptSession, ACsdWithoutTheBlockIsForeign) {
    for (const std::string_view text :
         {kCsd, std::string_view("no csd at all"), std::string_view(""),
          std::string_view("<CsoundSynthesizer>\r\n</CsoundSynthesizer>"),
          std::string_view("<TivarnoSession>\r\nformat = 1\r\n</TivarnoSession>\r\n"
                           "</CsoundSynthesizer>\r\n")})
        EXPECT_EQ(Refusal(text).kind, SessionRefusal::Kind::Foreign) << text;
    EXPECT_NE(RefusalMessage(Refusal(kCsd)).find("\"Orchestra…\""), std::string::npos);
}

// The block has a line that is no key and lacks its closing tag, yet it is reported as newer, so
// the version must be judged before anything else is read.
TEST(KeptSession, ANewerVersionIsRefusedNamingBothVersions) {
    const std::string file = std::string(kCsd) + "<TivarnoSession>\r\nformat = 7\r\nanything\r\n";
    const SessionRefusal refusal = Refusal(file);
    EXPECT_EQ(refusal.kind, SessionRefusal::Kind::Newer);
    EXPECT_EQ(refusal.version, 7);
    const std::string message = RefusalMessage(refusal);
    EXPECT_NE(message.find("formato 7"), std::string::npos) << message;
    EXPECT_NE(message.find("formato 1"), std::string::npos) << message;
}

// One line of the saved block replaced (or the block cut), and the line that must be named.
struct Damage {
    const char* name;
    // The line to change, by the start of its text; its replacement, or none to cut the block
    // there.
    std::string_view lineStart;
    std::optional<std::string> replacement;
    // A fragment that the refusal's reason must contain, not the whole text.
    std::string_view reason;
};

class Damages : public ::testing::TestWithParam<Damage> {};

TEST_P(Damages, AreRefusedAtTheirFirstBadLine) {
    const std::string file = CsdWithSession(kCsd, WorkedSession());
    // Searching with the line break in front matches lineStart only at the start of a line, not
    // inside a value.
    const std::size_t at = file.find(std::string("\r\n") + std::string(GetParam().lineStart));
    ASSERT_NE(at, std::string::npos);
    int line = 2;
    for (std::size_t i = 0; i < at; ++i) line += file[i] == '\n';
    std::string damaged = file.substr(0, at + 2);
    // The rest is taken from the line break that ends the old line, so only its text is exchanged
    // and later lines keep their numbers. Without a replacement the file stops right after the
    // preceding break.
    if (GetParam().replacement)
        damaged += *GetParam().replacement + file.substr(file.find("\r\n", at + 2));
    const SessionRefusal refusal = Refusal(damaged);
    EXPECT_EQ(refusal.kind, SessionRefusal::Kind::Damaged);
    EXPECT_EQ(refusal.line, line);
    EXPECT_NE(refusal.reason.find(GetParam().reason), std::string::npos) << refusal.reason;
    EXPECT_NE(RefusalMessage(refusal).find("riga " + std::to_string(line)), std::string::npos);
}

// Keys are expected in a fixed order, so a foreign or renamed line is reported as the absence of
// the key due there. The blank after "score.output" keeps longer keys with the same start from
// matching. 256 is one above a colour byte, and 1e39 is a valid double but too large for a single.
INSTANTIATE_TEST_SUITE_P(
    Block, Damages,
    ::testing::Values(
        Damage{"truncated", "table.inputs.TbGen", std::nullopt, "finisce prima"},
        Damage{"end_missing", "</TivarnoSession>", std::nullopt, "manca </TivarnoSession>"},
        Damage{"nonsense_line", "score.parameters.P5.factor", "qualcosa di scritto a mano",
               "manca score.parameters.P5.factor"},
        Damage{"key_renamed", "score.output ", "score.uscita = \"\"", "manca score.output"},
        Damage{"number_unreadable", "score.parameters.startTime", "score.parameters.startTime = x",
               "non leggibile"},
        Damage{"text_unquoted", "score.output ", "score.output = ciao", "non leggibile"},
        Damage{"size_out_of_range", "table.tableSize", "table.tableSize = 3000", "fuori"},
        Damage{"colour_out_of_range", "score.CmCmp.colour", "score.CmCmp.colour = [256, 0, 0]",
               "fuori"},
        Damage{"option_out_of_range", "score.inputs.P3.seriesOption",
               "score.inputs.P3.seriesOption = 8", "fuori"},
        Damage{"single_beyond_its_range", "score.parameters.instrument",
               "score.parameters.instrument = 1e39", "non leggibile"},
        Damage{"unknown_option", "score.parameters.P5.operation",
               "score.parameters.P5.operation = \"Divide\"", "opzione sconosciuta"},
        Damage{"unknown_stored_kind", "score.parameters.P3.value1",
               "score.parameters.P3.value1 = [\"long\", 1]", "opzione sconosciuta"},
        Damage{"box_name_not_a_name", "score.window.box1.name",
               "score.window.box1.name = \"Tb P3\"", "fuori"},
        Damage{"extra_line_before_the_end", "</TivarnoSession>", "orchestra = \"\"",
               "manca </TivarnoSession>"},
        Damage{"version_zero", "format", "format = 0", "fuori"}),
    tivarno::testing::RowName{});

// SessionBlock ends with a line break, so the text compared with it needs one too. The stored file
// pins the format: a change to WorkedSession or to how a value is written makes this test fail,
// even if new files still read back.
TEST(KeptSession, TheKeptFixtureOfFormatOneReadsAndWritesBackByteForByte) {
    const std::string file = tivarno::testing::ReadFixture("session_format_1.csd") + "\r\n";
    const KeptSession kept = Read(file);
    EXPECT_EQ(kept, WorkedSession());
    EXPECT_EQ(file.substr(file.find("<TivarnoSession>")), SessionBlock(kept));
}

// The object is flat, with nested fields named by dotted keys. The two designers are default ones,
// so 4096 and linseg are their starting values.
TEST(KeptSession, EachSessionRecordIsOneJsonObject) {
    const std::string json = SessionJson(WorkedSession().score);
    EXPECT_TRUE(json.starts_with("{\n  \"parameters.instrument\": 1,\n"));
    EXPECT_TRUE(json.ends_with("\n}"));
    EXPECT_NE(SessionJson(TableDesigner{}).find("\"tableSize\": 4096"), std::string::npos);
    EXPECT_NE(SessionJson(EnvelopeDesigner{}).find("\"inputs.opcode\": \"linseg\""),
              std::string::npos);
}

}  // namespace
}  // namespace tivarno
