// SPDX-License-Identifier: GPL-3.0-or-later
// The 24-bit WAV of the export: each sample's step, its clipping, and the header a reader reads.
#include "audition/wav_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "tests/support/case_table.hpp"

namespace tivarno::testing {
namespace {

// Rebuilds the signed 24-bit step of sample `index` from its three bytes, lowest byte first,
// counting samples across all channels.
std::int32_t StepAt(const std::string& bytes, std::size_t index) {
    const auto byte = [&](std::size_t k) {
        // A plain char may be signed: without the unsigned char step, a byte of 0x80 or more would
        // spread ones over the higher bytes in the OR.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[3 * index + k]));
    };
    const std::uint32_t raw = byte(0) | byte(1) << 8 | byte(2) << 16;
    // Moves bit 23 up to the sign bit, then shifts back so that the sign fills the top byte: raw
    // 0xC00000 becomes -4194304.
    return static_cast<std::int32_t>(raw << 8) >> 8;
}

// An unsigned little-endian field of `bytes` bytes (at most 4) at offset `at`, read from its
// highest byte down: 80 BB 00 00 gives 0xBB80, 48000.
std::uint32_t Field(const std::string& file, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int k = bytes - 1; k >= 0; --k)
        value = value << 8 | static_cast<unsigned char>(file[at + static_cast<std::size_t>(k)]);
    return value;
}

struct StepRow {
    const char* name;
    float sample;
    std::int32_t step;
    bool clipped;
};

class Pcm24Step : public ::testing::TestWithParam<StepRow> {};

TEST_P(Pcm24Step, RoundsToTheNearestStepAndClipsBeyondFullScale) {
    const StepRow& row = GetParam();
    Pcm24 pcm;
    AppendPcm24(&row.sample, 1, pcm);
    ASSERT_EQ(pcm.bytes.size(), 3u);
    EXPECT_EQ(StepAt(pcm.bytes, 0), row.step);
    // `clipped` counts samples, so one sample leaves it at 0 or 1.
    EXPECT_EQ(pcm.clipped, row.clipped ? 1u : 0u);
}

// One step is 1/8388608 of full scale, so 0.5 gives 4194304. The range is lopsided: -1.0 lands on
// the lowest step, while 1.0 would be 8388608, one past the top; it is lowered to 8388607 and
// still not counted as clipped. NaN becomes silence but is counted.
INSTANTIATE_TEST_SUITE_P(Rows, Pcm24Step,
                         ::testing::Values(StepRow{"silence", 0.0f, 0, false},
                                           StepRow{"half", 0.5f, 4194304, false},
                                           StepRow{"minus_half", -0.5f, -4194304, false},
                                           StepRow{"one_step_and_a_half", 1.5f / 8388608, 2, false},
                                           StepRow{"below_half_a_step", -0.4f / 8388608, 0, false},
                                           StepRow{"full_scale", 1.0f, 8388607, false},
                                           StepRow{"minus_full_scale", -1.0f, -8388608, false},
                                           StepRow{"past_full_scale", 1.5f, 8388607, true},
                                           StepRow{"past_minus_full_scale", -2.0f, -8388608, true},
                                           StepRow{"infinite", INFINITY, 8388607, true},
                                           StepRow{"not_a_number", NAN, 0, true}),
                         RowName());

// The six samples arrive in two calls, so this also checks that AppendPcm24 adds to what is there:
// 6 samples of 3 bytes make 18 bytes after a 44-byte header.
TEST(WavFile, HeaderSaysPcm24AtTheRateAndChannelsWithTheDataAfterIt) {
    const float samples[] = {0.25f, -0.25f, 1.0f, -1.0f, 0.0f, 0.5f};
    Pcm24 pcm;
    AppendPcm24(samples, 4, pcm);
    AppendPcm24(samples + 4, 2, pcm);
    const std::optional<std::string> file = WavFile({48000, 2}, pcm);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->size(), 44u + 18u);
    EXPECT_EQ(file->substr(0, 4), "RIFF");
    // The RIFF size leaves out its own tag and size field: 62 - 8 = 54.
    EXPECT_EQ(Field(*file, 4, 4), file->size() - 8);
    EXPECT_EQ(file->substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Field(*file, 16, 4), 16u);
    EXPECT_EQ(Field(*file, 20, 2), 1u);
    EXPECT_EQ(Field(*file, 22, 2), 2u);
    EXPECT_EQ(Field(*file, 24, 4), 48000u);
    // Bytes per second: 48000 frames of 2 channels by 3 bytes; the 6 is also the frame size at
    // offset 32.
    EXPECT_EQ(Field(*file, 28, 4), 48000u * 6);
    EXPECT_EQ(Field(*file, 32, 2), 6u);
    EXPECT_EQ(Field(*file, 34, 2), 24u);
    EXPECT_EQ(file->substr(36, 4), "data");
    EXPECT_EQ(Field(*file, 40, 4), 18u);
    EXPECT_EQ(file->substr(44), pcm.bytes);
    EXPECT_EQ(StepAt(pcm.bytes, 5), 4194304);
}

// A zero rate or zero channels gives no file, but a valid format with no samples still does.
TEST(WavFile, RefusesAFormatNoWavHolds) {
    EXPECT_FALSE(WavFile({0, 2}, {}));
    EXPECT_FALSE(WavFile({44100, 0}, {}));
    EXPECT_TRUE(WavFile({44100, 1}, {}));
}

}  // namespace
}  // namespace tivarno::testing
