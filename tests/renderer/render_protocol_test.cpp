// SPDX-License-Identifier: GPL-3.0-or-later
// The frames between the program and the renderer: cut the same however the bytes arrive.
#include "audition/render_protocol.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tivarno {
namespace {

// Checks that what is encoded for the stream decodes to the same thing, and that malformed input
// is refused. FrameReader collects bytes through feed, and next is called until it gives nothing,
// since one piece may complete several frames or none. Outcomes, formats and sample blocks are
// encoded and decoded on their own, and their decoders return an empty optional for bad data.
TEST(RenderProtocol, FramesComeOutWholeWhateverTheCutsOfTheStream) {
    const std::string stream = EncodeFrame(FrameKind::Message, "SECTION 1:\n") +
                               EncodeFrame(FrameKind::End, "") +
                               EncodeFrame(FrameKind::Text, std::string(70000, 'x'));
    // Pieces of 1 and 3 bytes cut inside the frame headers, 4096 cuts the long payload, and the
    // last size delivers everything at once.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}, stream.size()}) {
        SCOPED_TRACE(piece);
        FrameReader reader;
        std::vector<Frame> frames;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.feed(stream.data() + at, std::min(piece, stream.size() - at));
            while (std::optional<Frame> frame = reader.next()) frames.push_back(*frame);
        }
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[0].kind, FrameKind::Message);
        EXPECT_EQ(frames[0].payload, "SECTION 1:\n");
        EXPECT_EQ(frames[1].kind, FrameKind::End);
        EXPECT_EQ(frames[1].payload, "");
        EXPECT_EQ(frames[2].payload.size(), 70000u);
        EXPECT_EQ(reader.pending(), 0u);
        EXPECT_FALSE(reader.broken());
    }
}

TEST(RenderProtocol, AnUnknownKindOrAnOverlongFrameBreaksTheStream) {
    // The length 5 is given because the first string contains zero bytes, at which the constructor
    // would otherwise stop.
    for (const std::string& stream :
         {std::string("\x09\0\0\0\0", 5), std::string("\x03\xFF\xFF\xFF\xFF", 5)}) {
        FrameReader reader;
        reader.feed(stream.data(), stream.size());
        EXPECT_FALSE(reader.next());
        EXPECT_TRUE(reader.broken());
    }
}

TEST(RenderProtocol, OutcomesComeBackAsSentInfiniteAndNanPeaksIncluded) {
    for (double peak : {0.0, 0.4999999716, std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()}) {
        RenderOutcomeRecord sent;
        sent.end = RenderEnd::PerformanceFailed;
        sent.peak = peak;
        sent.seconds = 2.5;
        sent.errorCount = 3;
        sent.refusedCall = "openat";
        sent.firstErrorLine = "INIT ERROR in instr 1 line 9:\nerror opening";
        const std::optional<RenderOutcomeRecord> got = DecodeOutcome(EncodeOutcome(sent));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->end, sent.end);
        // NaN is not equal to itself, so it needs a test of its own.
        EXPECT_TRUE(std::isnan(peak) ? std::isnan(got->peak) : got->peak == peak);
        EXPECT_EQ(got->seconds, 2.5);
        EXPECT_EQ(got->errorCount, 3);
        EXPECT_EQ(got->refusedCall, "openat");
        // One line: the record's last field.
        EXPECT_EQ(got->firstErrorLine, "INIT ERROR in instr 1 line 9: error opening");
    }
    // This text has all six fields, the last two empty, and fails for its end code 9; the next has
    // only three fields.
    EXPECT_FALSE(DecodeOutcome("9\n0\n0\n0\n\n"));
    EXPECT_FALSE(DecodeOutcome("0\n0\n0"));
}

TEST(RenderProtocol, FormatsAndBlocksComeBackAsSent) {
    const std::optional<SoundBlockFormat> format = DecodeFormat(EncodeFormat({48000, 2}));
    ASSERT_TRUE(format);
    EXPECT_EQ(format->sampleRate, 48000);
    EXPECT_EQ(format->channels, 2);
    // A format without channels is refused.
    EXPECT_FALSE(DecodeFormat("44100\n0"));
    const float samples[] = {0.5f, -1.25f, 0};
    EXPECT_EQ(DecodeBlock(EncodeBlock(samples, 3)), (std::vector<float>{0.5f, -1.25f, 0}));
    // Three bytes do not make up a whole float.
    EXPECT_FALSE(DecodeBlock("abc"));
}

}  // namespace
}  // namespace tivarno
