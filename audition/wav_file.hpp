// SPDX-License-Identifier: GPL-3.0-or-later
// A 24-bit PCM WAV file made from the renderer's float samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tivarno {

// The sound's rate and channels, as the render made it.
struct WavFormat {
    int sampleRate = 44100;
    int channels = 2;
};

// One 24-bit step is 1 / kPcm24FullScale of full scale.
inline constexpr double kPcm24FullScale = 8388608;

// The 24-bit samples of interleaved `samples` (1.0 = full scale), built block by block.
struct Pcm24 {
    // Three bytes a sample, little-endian two's complement.
    std::string bytes;
    // Samples beyond full scale, written at the largest step of their sign.
    std::size_t clipped = 0;
};

// Appends `count` samples to `into`: each rounded to the nearest step (halves away from zero),
// clipped to -8388608 .. 8388607; a NaN is written as 0 and counted as clipped.
void AppendPcm24(const float* samples, std::size_t count, Pcm24& into);

// The whole file: the 44-byte RIFF/WAVE header (format 1, 24 bits) and `pcm`'s bytes. None when
// the format is not one a WAV holds (a rate or channel count below 1) or the data passes the
// 4 GiB a RIFF size can say.
std::optional<std::string> WavFile(const WavFormat& format, const Pcm24& pcm);

}  // namespace tivarno
