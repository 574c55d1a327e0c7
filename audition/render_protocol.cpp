// SPDX-License-Identifier: GPL-3.0-or-later
#include "audition/render_protocol.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/numeric_text.hpp"

namespace tivarno {
namespace {

// Fields of a record, one a line; a text field is last, so it may hold anything but a line break.
constexpr char kSeparator = '\n';

// Splits the payload into exactly `count` pieces: each but the last ends at a separator, and the
// last takes all that remains, further separators included. Too few separators give an empty
// vector, which the decoders take as a refusal. The pieces are views into `payload`, so they must
// not outlive it.
std::vector<std::string_view> Fields(std::string_view payload, std::size_t count) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (fields.size() + 1 < count) {
        const std::size_t end = payload.find(kSeparator, at);
        if (end == payload.npos) return {};
        fields.push_back(payload.substr(at, end - at));
        at = end + 1;
    }
    fields.push_back(payload.substr(at));
    return fields;
}

// The whole text must be one number that fits an int: "2" passes, while "", "+2", "2x" and an
// overflowing value give nothing.
std::optional<int> Integer(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
    return value;
}

// A double written by FormatDouble, non-finite values included.
std::optional<double> Number(std::string_view text) {
    // A peak may be infinite or not a number, so these spellings are matched before ParseValue
    // gets the text.
    if (text == "inf") return std::numeric_limits<double>::infinity();
    if (text == "-inf") return -std::numeric_limits<double>::infinity();
    if (text == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (text.empty()) return {};
    return ParseValue(text);
}

// A line break inside refusedCall would act as a separator and push its tail into firstErrorLine,
// so breaks become spaces.
std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

}  // namespace

std::string EncodeFrame(FrameKind kind, std::string_view payload) {
    std::string frame(kFrameHeaderSize, '\0');
    frame[0] = static_cast<char>(kind);
    const auto size = static_cast<std::uint32_t>(payload.size());
    // Lowest byte first, whatever the machine's order: a payload of 300 bytes (0x12C) gives 2C 01
    // 00 00.
    for (int k = 0; k < 4; ++k) frame[1 + k] = static_cast<char>((size >> (8 * k)) & 0xFF);
    frame.append(payload);
    return frame;
}

void FrameReader::feed(const char* bytes, std::size_t size) {
    if (broken_) return;
    // Drop what was already read before it piles up.
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
        // By now about half the buffer or more has been read, so the bytes moved down hardly
        // outnumber those dropped, and long streams don't pay for a move at every frame.
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(bytes, size);
}

// One feed may complete several frames, so call this until it returns nothing; broken() then tells
// a bad stream from one that needs more bytes.
std::optional<Frame> FrameReader::next() {
    if (broken_ || pending() < kFrameHeaderSize) return std::nullopt;
    // Unsigned, so that length bytes above 127 are not sign-extended when widened below.
    const auto* header = reinterpret_cast<const unsigned char*>(buffer_.data() + start_);
    // The range test relies on the kinds being contiguous from Text to Folder; a kind added past
    // Folder must move the upper bound.
    if (header[0] < static_cast<unsigned char>(FrameKind::Text) ||
        header[0] > static_cast<unsigned char>(FrameKind::Folder)) {
        broken_ = true;
        return std::nullopt;
    }
    std::uint32_t size = 0;
    for (int k = 0; k < 4; ++k) size |= static_cast<std::uint32_t>(header[1 + k]) << (8 * k);
    // Tested before waiting for the payload, otherwise a corrupt length could keep the reader
    // buffering up to 4 GiB.
    if (size > kLongestFramePayload) {
        broken_ = true;
        return std::nullopt;
    }
    // Nothing is consumed yet: the same header is read again on the next call.
    if (pending() < kFrameHeaderSize + size) return std::nullopt;
    Frame frame{static_cast<FrameKind>(header[0]), buffer_.substr(start_ + kFrameHeaderSize, size)};
    start_ += kFrameHeaderSize + size;
    return frame;
}

std::string EncodeFormat(const SoundBlockFormat& format) {
    return FormatDouble(format.sampleRate) + kSeparator + std::to_string(format.channels);
}

std::optional<SoundBlockFormat> DecodeFormat(std::string_view payload) {
    const std::vector<std::string_view> fields = Fields(payload, 2);
    if (fields.empty()) return {};
    const std::optional<double> rate = Number(fields[0]);
    const std::optional<int> channels = Integer(fields[1]);
    // Written as !(rate > 0) so that a NaN rate is refused too, which rate <= 0 would let through.
    if (!rate || !(*rate > 0) || !channels || *channels < 1 || *channels > 64) return {};
    return SoundBlockFormat{*rate, *channels};
}

// The order of the fields is the contract with DecodeOutcome, which reads them by index; change
// both together.
std::string EncodeOutcome(const RenderOutcomeRecord& outcome) {
    return std::to_string(static_cast<int>(outcome.end)) + kSeparator + FormatDouble(outcome.peak) +
           kSeparator + FormatDouble(outcome.seconds) + kSeparator +
           std::to_string(outcome.errorCount) + kSeparator + OneLine(outcome.refusedCall) +
           kSeparator + OneLine(outcome.firstErrorLine);
}

std::optional<RenderOutcomeRecord> DecodeOutcome(std::string_view payload) {
    const std::vector<std::string_view> fields = Fields(payload, 6);
    if (fields.empty()) return {};
    const std::optional<int> end = Integer(fields[0]);
    const std::optional<double> peak = Number(fields[1]);
    const std::optional<double> seconds = Number(fields[2]);
    const std::optional<int> errors = Integer(fields[3]);
    // The end is checked against Refused, the highest value, before it is cast to the enum. Peak
    // and seconds need only parse, so inf and nan pass.
    if (!end || *end < 0 || *end > static_cast<int>(RenderEnd::Refused) || !peak || !seconds ||
        !errors) {
        return {};
    }
    RenderOutcomeRecord outcome;
    outcome.end = static_cast<RenderEnd>(*end);
    outcome.peak = *peak;
    outcome.seconds = *seconds;
    outcome.errorCount = *errors;
    outcome.refusedCall = std::string(fields[4]);
    outcome.firstErrorLine = std::string(fields[5]);
    return outcome;
}

std::string EncodeBlock(const float* samples, std::size_t count) {
    return std::string(reinterpret_cast<const char*>(samples), count * sizeof(float));
}

std::optional<std::vector<float>> DecodeBlock(std::string_view payload) {
    if (payload.size() % sizeof(float) != 0) return {};
    std::vector<float> samples(payload.size() / sizeof(float));
    // Copied rather than read through a float pointer, since the payload's bytes need not be
    // aligned for floats.
    std::memcpy(samples.data(), payload.data(), payload.size());
    return samples;
}

}  // namespace tivarno
