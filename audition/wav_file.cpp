// SPDX-License-Identifier: GPL-3.0-or-later
#include "audition/wav_file.hpp"

#include <cmath>
#include <limits>

namespace tivarno {
namespace {

// 12 bytes of RIFF and WAVE tags with the size, 24 of the "fmt " chunk and 8 of the data chunk's
// head.
constexpr std::uint32_t kHeaderSize = 44;

// Writes the lowest `bytes` bytes of the value, low byte first, and drops the rest.
void Put(std::string& into, std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) into += static_cast<char>((value >> (8 * k)) & 0xFF);
}

}  // namespace

void AppendPcm24(const float* samples, std::size_t count, Pcm24& into) {
    into.bytes.reserve(into.bytes.size() + 3 * count);
    for (std::size_t k = 0; k < count; ++k) {
        const double scaled = static_cast<double>(samples[k]) * kPcm24FullScale;
        std::int32_t step = 0;
        // NaN fails every comparison, so without this test first it would reach lround.
        if (std::isnan(scaled)) {
            ++into.clipped;
        } else if (scaled >= kPcm24FullScale - 0.5) {
            // 1.0 itself has no step: the largest is one below.
            step = static_cast<std::int32_t>(kPcm24FullScale) - 1;
            // From 8388607.5 up, rounding would give 8388608, which 24 bits cannot hold. Exactly
            // 1.0 loses one step yet is not counted as clipped; -1.0 has a step of its own.
            if (scaled > kPcm24FullScale) ++into.clipped;
        } else if (scaled < -kPcm24FullScale) {
            step = -static_cast<std::int32_t>(kPcm24FullScale);
            ++into.clipped;
        } else {
            step = static_cast<std::int32_t>(std::lround(scaled));
        }
        // The dropped top byte only repeats the sign: -2 is FFFFFFFE and is stored as FE FF FF.
        Put(into.bytes, static_cast<std::uint32_t>(step), 3);
    }
}

std::optional<std::string> WavFile(const WavFormat& format, const Pcm24& pcm) {
    if (format.sampleRate < 1 || format.channels < 1 || format.channels > 0xFFFF) return {};
    // Worked out in 64 bits so that a large rate times many channels is compared with the limit
    // before it can wrap. Stereo at 44100 gives 6 and 264600.
    const std::uint64_t blockAlign = 3 * static_cast<std::uint64_t>(format.channels);
    const std::uint64_t byteRate = blockAlign * static_cast<std::uint64_t>(format.sampleRate);
    const std::uint64_t size = pcm.bytes.size();
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint32_t>::max();
    if (byteRate > kLargest || size + kHeaderSize - 8 > kLargest) return {};
    std::string file;
    file.reserve(kHeaderSize + size);
    file += "RIFF";
    // The RIFF size leaves out its own tag and size field, hence 8 less than the file's length.
    Put(file, static_cast<std::uint32_t>(size + kHeaderSize - 8), 4);
    file += "WAVEfmt ";
    Put(file, 16, 4);
    Put(file, 1, 2);  // PCM
    Put(file, static_cast<std::uint32_t>(format.channels), 2);
    Put(file, static_cast<std::uint32_t>(format.sampleRate), 4);
    Put(file, static_cast<std::uint32_t>(byteRate), 4);
    Put(file, static_cast<std::uint32_t>(blockAlign), 2);
    Put(file, 24, 2);
    file += "data";
    Put(file, static_cast<std::uint32_t>(size), 4);
    file += pcm.bytes;
    return file;
}

}  // namespace tivarno
