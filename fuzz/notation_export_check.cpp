// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/notation_export_check.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <utility>
#include <variant>

#include "notation/midi_file.hpp"
#include "notation/music_xml.hpp"

namespace tivarno {
namespace {

// Builds a text from the fuzz input, runs both notation exports on it and checks the structure of
// what they return. CheckNotationExport passes each result to CheckResult, which accepts a refusal
// that has a message and hands a written file to its checker. MidiReader walks the MIDI bytes once
// from front to back, with at_ as the position its methods share, so the order of the reads is the
// layout of the file. CheckScore searches the MusicXML text for tags instead of parsing it. The
// first problem found ends the check.
constexpr std::array<std::string_view, 3> kBeginnings{"", "i1 0 ", "i1 0 1 1000 "};

// Reads the MIDI file's bytes from the front, failing with what it found wrong.
class MidiReader {
  public:
    explicit MidiReader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::string> Check() {
        if (Take(4) != "MThd" || Number(4) != 6) return "midi: no header chunk";
        // The reads consume bytes and || evaluates from left to right, so the three tests must
        // stay in file order. The message spells out 480 and has to follow kTicksPerQuarter.
        if (Number(2) != 1 || Number(2) != 2 || Number(2) != kTicksPerQuarter) {
            return "midi: header is not type 1, two tracks, 480 ticks a quarter";
        }
        for (int track = 0; track < 2; ++track) {
            if (Take(4) != "MTrk") return "midi: track " + std::to_string(track) + " missing";
            const std::uint64_t length = Number(4);
            // Comparing with what remains keeps at_ + length inside bytes_, so the `end` given to
            // Track is a real position.
            if (length > bytes_.size() - at_) return std::string("midi: track runs past the end");
            if (auto problem = Track(at_ + length)) return problem;
        }
        if (at_ != bytes_.size()) return std::string("midi: bytes after the last track");
        return std::nullopt;
    }

  private:
    // Reads events up to `end`. The reads are bounded by `end`, so on success at_ stands exactly
    // there and the next chunk follows. `sounding` counts per channel and key, which lets a key be
    // struck twice and then released twice.
    std::optional<std::string> Track(std::size_t end) {
        std::map<std::pair<int, int>, int> sounding;
        bool closed = false;
        while (at_ < end) {
            if (closed) return std::string("midi: events after the end of track");
            if (!VariableLength(end)) return std::string("midi: bad time difference");
            if (at_ >= end) return std::string("midi: time difference without event");
            const int status = Byte();
            if (status == 0xFF) {
                if (at_ >= end) return std::string("midi: cut meta event");
                const int type = Byte();
                const std::optional<std::uint64_t> size = VariableLength(end);
                if (!size || *size > end - at_) {
                    return std::string("midi: meta event runs past its track");
                }
                at_ += *size;
                if (type == 0x2F) closed = true;
                continue;
            }
            const int kind = status & 0xF0;
            // These four kinds carry two data bytes, which the reads below rely on. A byte below
            // 0x80 matches none of them, so running status, where an event omits its status byte,
            // is refused.
            if (kind != 0x80 && kind != 0x90 && kind != 0xB0 && kind != 0xE0) {
                return "midi: unexpected status " + std::to_string(status);
            }
            if (end - at_ < 2) return std::string("midi: cut channel message");
            const int first = Byte();
            const int second = Byte();
            if (first > 0x7F || second > 0x7F) return std::string("midi: data byte above 127");
            const std::pair<int, int> key{status & 0x0F, first};
            if (kind == 0x90) {
                if (second == 0) return std::string("midi: note-on of velocity 0");
                ++sounding[key];
            } else if (kind == 0x80 && --sounding[key] < 0) {
                // operator[] starts an unseen key at 0, so a note-off before its note-on brings
                // the count to -1.
                return std::string("midi: note-off of a note not sounding");
            }
        }
        if (!closed) return std::string("midi: track without its end");
        for (const auto& [key, count] : sounding) {
            if (count != 0) return "midi: key " + std::to_string(key.second) + " left sounding";
        }
        return std::nullopt;
    }

    // A variable-length number of at most four bytes that ends before `end`.
    std::optional<std::uint64_t> VariableLength(std::size_t end) {
        std::uint64_t value = 0;
        // Seven bits a byte, with the high bit set while more follow: 0x83 0x60 gives 3 * 128 + 96
        // = 480.
        for (int groups = 1; groups <= 4 && at_ < end; ++groups) {
            const int byte = Byte();
            value = value << 7 | static_cast<std::uint64_t>(byte & 0x7F);
            if ((byte & 0x80) == 0) return value;
        }
        return std::nullopt;
    }

    // When fewer than `count` bytes remain, moves to the end and returns an empty view, so Number
    // gives 0. A cut track length therefore reads as an empty track, which Track refuses for
    // lacking its end.
    std::string_view Take(std::size_t count) {
        if (bytes_.size() - at_ < count) {
            at_ = bytes_.size();
            return {};
        }
        const std::string_view taken = bytes_.substr(at_, count);
        at_ += count;
        return taken;
    }
    std::uint64_t Number(std::size_t count) {
        std::uint64_t value = 0;
        for (char c : Take(count)) value = value << 8 | static_cast<unsigned char>(c);
        return value;
    }
    int Byte() { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : 0; }

    std::string_view bytes_;
    std::size_t at_ = 0;
};

// The integer between `open` and the next "<" after `from`, or -1.
std::int64_t ElementNumber(std::string_view text, std::string_view open, std::size_t from) {
    const std::size_t at = text.find(open, from);
    if (at == text.npos) return -1;
    std::int64_t value = -1;
    const char* begin = text.data() + at + open.size();
    // from_chars leaves `value` alone when no integer can be read, so the -1 stands.
    std::from_chars(begin, text.data() + text.size(), value);
    return value;
}

std::optional<std::string> CheckScore(std::string_view score) {
    for (std::size_t at = score.find('\n'); at != score.npos; at = score.find('\n', at + 1)) {
        if (at == 0 || score[at - 1] != '\r')
            return std::string("musicxml: a line not ended by CR LF");
    }
    const std::int64_t divisions = ElementNumber(score, "<divisions>", 0);
    if (divisions <= 0) return std::string("musicxml: no divisions");
    // Every measure's notes that are not chord members add up to the 4/4 measure.
    for (std::size_t measure = score.find("<measure "); measure != score.npos;) {
        // Without a next measure the body runs to the end of the score, and npos then ends the
        // loop.
        const std::size_t next = score.find("<measure ", measure + 1);
        const std::string_view body =
            score.substr(measure, next == score.npos ? score.npos : next - measure);
        std::int64_t filled = 0;
        for (std::size_t note = body.find("<note>"); note != body.npos;
             note = body.find("<note>", note + 1)) {
            const std::size_t close = body.find("</note>", note);
            const std::string_view element = body.substr(note, close - note);
            // A chord member sounds together with the note before it: three notes of 480 in a
            // chord fill 480, not 1440.
            if (element.find("<chord/>") != element.npos) continue;
            const std::int64_t duration = ElementNumber(element, "<duration>", 0);
            if (duration <= 0) return std::string("musicxml: a note without a duration");
            filled += duration;
        }
        if (filled != 4 * divisions) {
            return "musicxml: a measure of " + std::to_string(filled) + " divisions, not " +
                   std::to_string(4 * divisions);
        }
        measure = next;
    }
    return std::nullopt;
}

std::optional<std::string> CheckResult(std::string_view format, const ExportResult& result,
                                       std::optional<std::string> (*check)(std::string_view)) {
    if (const auto* refusal = std::get_if<Refusal>(&result)) {
        if (refusal->message.empty()) return std::string(format) + ": empty refusal";
        return std::nullopt;
    }
    return check(std::get<ExportedFile>(result).bytes);
}

}  // namespace

std::optional<std::string> CheckNotationExport(std::string_view input) {
    // There is no first byte to choose a beginning with.
    if (input.empty()) return std::nullopt;
    // The cast keeps bytes from 0x80 up from giving a negative index. "a4 60" starts with byte 97,
    // and 97 % 3 is 1, so the text becomes "i1 0 4 60".
    const std::string text = std::string(kBeginnings[static_cast<unsigned char>(input[0]) % 3]) +
                             std::string(input.substr(1));
    if (auto problem = CheckResult("midi", WriteMidiFile(text), [](std::string_view bytes) {
            return MidiReader(bytes).Check();
        })) {
        return problem;
    }
    return CheckResult("musicxml", WriteMusicXml(text, "TIVARNO"), CheckScore);
}

}  // namespace tivarno
