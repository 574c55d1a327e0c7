// SPDX-License-Identifier: GPL-3.0-or-later
// The frames the program and its renderer process exchange over pipes, and the records they carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tivarno {

// A frame is one kind byte, the payload's length (4 bytes, little-endian) and the payload.
enum class FrameKind : std::uint8_t {
    // Program to renderer: the whole .csd to render (without <CsOptions>).
    Text = 1,
    // Renderer to program, in this order: the sound's format (once, before the first block),
    Format = 2,
    // a block of interleaved float samples (native byte order, 1.0 = the orchestra's 0dbfs),
    Block = 3,
    // a piece of text Csound wrote, as it wrote it,
    Message = 4,
    // the outcome, sent as soon as Csound stops, ahead of the blocks still queued,
    Outcome = 5,
    // and the end: nothing follows.
    End = 6,
    // Program to renderer, before the Text when given: the folder to render in (relative
    // #includes resolve there, as for the csound command run in it).
    Folder = 7,
};

inline constexpr std::size_t kFrameHeaderSize = 5;
// A longer payload is a broken stream: no .csd a person writes comes near it.
inline constexpr std::size_t kLongestFramePayload = 64u << 20;

struct Frame {
    FrameKind kind = FrameKind::End;
    std::string payload;
};

// The header and payload of one frame.
std::string EncodeFrame(FrameKind kind, std::string_view payload);

// Cuts a byte stream into frames, however the bytes arrive.
class FrameReader {
  public:
    // Appends bytes read from the stream.
    void feed(const char* bytes, std::size_t size);
    // The next whole frame, or nothing until more bytes arrive or once the stream is broken.
    std::optional<Frame> next();
    // An unknown kind or a payload longer than kLongestFramePayload arrived: nothing more is read.
    bool broken() const { return broken_; }
    // Bytes held that do not yet make a whole frame.
    std::size_t pending() const { return buffer_.size() - start_; }

  private:
    std::string buffer_;
    std::size_t start_ = 0;
    bool broken_ = false;
};

// The sound's format as Csound set it up.
struct SoundBlockFormat {
    double sampleRate = 44100;
    int channels = 2;
};

// Why the renderer stopped.
enum class RenderEnd : std::uint8_t {
    // The score played to its end without an error.
    Finished = 0,
    // Csound refused the text (csoundCompileCsdText or csoundStart failed).
    CompileFailed = 1,
    // An error during the performance (an init error deletes a note), or csoundPerformKsmps failed.
    PerformanceFailed = 2,
    // Stopped at the longest sound listening plays.
    TooLong = 3,
    // The sandbox refused a call the text asked for (RenderOutcomeRecord::refusedCall says which).
    Refused = 4,
};

// What the renderer tells once Csound has stopped.
struct RenderOutcomeRecord {
    RenderEnd end = RenderEnd::Finished;
    // The largest magnitude of any sample, 1.0 being full scale (may be inf or nan).
    double peak = 0;
    // Seconds of sound made.
    double seconds = 0;
    // Csound's own count of errors during the performance.
    int errorCount = 0;
    // The first line Csound wrote about the failure that is not its echo of the statement.
    std::string firstErrorLine;
    // The system call the sandbox refused ("execve", "socket", "openat" ...); empty otherwise.
    std::string refusedCall;
};

std::string EncodeFormat(const SoundBlockFormat& format);
// Empty when the payload is not a format.
std::optional<SoundBlockFormat> DecodeFormat(std::string_view payload);

std::string EncodeOutcome(const RenderOutcomeRecord& outcome);
// Empty when the payload is not an outcome.
std::optional<RenderOutcomeRecord> DecodeOutcome(std::string_view payload);

std::string EncodeBlock(const float* samples, std::size_t count);
// Empty when the payload is not a whole number of samples.
std::optional<std::vector<float>> DecodeBlock(std::string_view payload);

}  // namespace tivarno
