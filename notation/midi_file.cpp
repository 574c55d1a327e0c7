// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/midi_file.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/numeric_text.hpp"

namespace tivarno {

namespace {

// Channels 1..16 counted from 0; 9 is channel 10, the percussion channel.
constexpr int kChannels = 16;
constexpr int kPercussionChannel = 9;
// BendRange announces this range and PitchBend divides by it, so both change together.
constexpr int kBendRangeSemitones = 2;
constexpr int kBendCentre = 8192;
constexpr int kPanController = 10;

// Messages sent at one tick, in order: `order` keeps note-offs before what starts at the same
// tick.
struct TrackEvent {
    // Absolute time in ticks; Track turns it into the distance from the message before.
    std::int64_t tick = 0;
    // 0 sets a channel up, 1 ends notes, 2 starts them.
    int order = 0;
    std::vector<std::string> messages;
};

// Seven bits a byte, highest group first, with the top bit set on all bytes but the last. 480
// splits into the groups 0x60 and 0x03 and is written as 0x83 0x60. Ten groups hold any 64-bit
// value.
void AppendVariableLength(std::string& out, std::uint64_t value) {
    std::array<unsigned char, 10> groups{};
    std::size_t count = 0;
    // The test comes last so that 0 still writes one byte.
    do {
        groups[count++] = static_cast<unsigned char>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(static_cast<char>(groups[--count] | 0x80));
    out.push_back(static_cast<char>(groups[0]));
}

void AppendBigEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// Both data bytes must lie in 0..127, since a set top bit marks a status byte. The braces build
// the string from a list of characters, so zero bytes stay in it.
std::string Message(int status, int first, int second) {
    return {static_cast<char>(status), static_cast<char>(first), static_cast<char>(second)};
}

std::string MetaEvent(int type, const std::string& data) {
    std::string out{'\xFF', static_cast<char>(type)};
    AppendVariableLength(out, data.size());
    return out + data;
}

// `name` must have at least four characters; the length counts only the data after it.
std::string Chunk(const char* name, const std::string& data) {
    std::string out(name, 4);
    AppendBigEndian(out, data.size(), 4);
    return out + data;
}

// A track's chunk from events in time order, closed by the end-of-track event.
std::string Track(std::vector<TrackEvent> events) {
    // The sort is stable, so events with equal tick and order stay as they were added.
    std::stable_sort(events.begin(), events.end(), [](const TrackEvent& a, const TrackEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string data;
    std::int64_t now = 0;
    for (const TrackEvent& event : events) {
        for (const std::string& message : event.messages) {
            // Only the first message of an event carries the time since the previous one; the
            // others follow at distance 0, because `now` has caught up.
            AppendVariableLength(data, static_cast<std::uint64_t>(event.tick - now));
            now = event.tick;
            data += message;
        }
    }
    AppendVariableLength(data, 0);
    data += MetaEvent(0x2F, {});
    return Chunk("MTrk", data);
}

// RPN 0 (pitch bend sensitivity) set to ±2 semitones, then the null RPN so that later data
// entries change nothing.
std::vector<std::string> BendRange(int channel) {
    const int control = 0xB0 | channel;
    return {Message(control, 101, 0),
            Message(control, 100, 0),
            Message(control, 6, kBendRangeSemitones),
            Message(control, 38, 0),
            Message(control, 101, 127),
            Message(control, 100, 127)};
}

// The bend is a 14-bit number sent low seven bits first. 46.6 cents give 8192 + 46.6 / 200 × 8192
// = 10101, sent as 117 and 78. A full +200 cents would give 16384, one too many, hence the clamp.
std::string PitchBend(int channel, double cents) {
    const double bend = kBendCentre + cents / (100.0 * kBendRangeSemitones) * kBendCentre;
    const int value = std::clamp(static_cast<int>(std::lround(bend)), 0, 16383);
    return Message(0xE0 | channel, value & 0x7F, value >> 7);
}

// p6 runs against the controller: 1 gives 0 (left), 0 gives 127 (right), 0.5 gives 64.
int PanValue(double pan) {
    return std::clamp(static_cast<int>(std::lround((1 - pan) * 127)), 0, 127);
}

}  // namespace

// PlacePassage supplies notes in order of start, which the channel search below needs: it looks
// only at when each channel's last note ends. Setup, start and end events are collected in any
// order and Track sorts them.
ExportResult WriteMidiFile(std::string_view passageText) {
    std::variant<PlacedPassage, Refusal> placed = PlacePassage(passageText, ExportLimits{});
    if (Refusal* refusal = std::get_if<Refusal>(&placed)) return std::move(*refusal);
    PlacedPassage& passage = std::get<PlacedPassage>(placed);

    std::vector<TrackEvent> events;
    // When each channel's last note ends; -1 for a channel not used yet.
    std::array<std::int64_t, kChannels> freeAt;
    // -1 lies before every start tick, so an unused channel counts as free; it also marks the
    // channels that still need their bend range.
    freeAt.fill(-1);
    for (const PlacedNote& note : passage.notes) {
        int channel = -1;
        for (int c = 0; c < kChannels; ++c) {
            // A channel is free again at the very tick its note ends, because note-offs sort
            // before starts there.
            if (c != kPercussionChannel && freeAt[c] <= note.startTick) {
                channel = c;
                break;
            }
        }
        const bool shared = channel < 0;
        if (shared) {
            // Every channel sounds: the one that frees first carries this note too.
            channel = 0;
            // On a tie the lowest channel stays chosen.
            for (int c = 1; c < kChannels; ++c) {
                if (c != kPercussionChannel && freeAt[c] < freeAt[channel]) channel = c;
            }
            passage.notices.push_back("Suono " + std::to_string(note.number) +
                                      " senza la sua deviazione (" + FormatCents(note.pitch.cents) +
                                      " c): più di 15 suoni insieme, condivide il canale " +
                                      std::to_string(channel + 1) + ".");
        }
        // Must run before freeAt changes, so that a channel is set up once, at tick 0, ahead of
        // its notes.
        if (freeAt[channel] < 0) events.push_back({0, 0, BendRange(channel)});
        // A shared channel may hold a longer note: with one ending at 960 and a new one at 720, it
        // stays busy until 960.
        freeAt[channel] = std::max(freeAt[channel], note.endTick);

        std::vector<std::string> start;
        if (note.pan) start.push_back(Message(0xB0 | channel, kPanController, PanValue(*note.pan)));
        // A bend acts on the whole channel, so bending for a shared note would retune the notes
        // already sounding there. The bend precedes the note-on so that the note starts in tune.
        if (!shared) start.push_back(PitchBend(channel, note.exactCents));
        start.push_back(Message(0x90 | channel, note.pitch.key, note.velocity));
        events.push_back({note.startTick, 2, std::move(start)});
        events.push_back({note.endTick, 1, {Message(0x80 | channel, note.pitch.key, 64)}});
    }

    std::string header;
    AppendBigEndian(header, 1, 2);  // type 1
    AppendBigEndian(header, 2, 2);  // the tempo track and the passage
    AppendBigEndian(header, kTicksPerQuarter, 2);

    std::string tempo;
    AppendBigEndian(tempo, static_cast<std::uint64_t>(passage.grid.microsecondsPerQuarter), 3);
    // The time signature's second byte is a power of two: 4 and 2 mean 4/4. Then come 24 MIDI
    // clocks a click and 8 thirty-seconds a quarter.
    std::vector<TrackEvent> conductor{
        {0, 0, {MetaEvent(0x58, std::string{4, 2, 24, 8}), MetaEvent(0x51, tempo)}},  // 4/4
    };
    // The name goes to the front of the track's only event, ahead of the time signature and the
    // tempo.
    if (!passage.title.empty()) {
        conductor.front().messages.insert(conductor.front().messages.begin(),
                                          MetaEvent(0x03, passage.title));
    }

    return ExportedFile{
        Chunk("MThd", header) + Track(std::move(conductor)) + Track(std::move(events)),
        std::move(passage.notices)};
}

}  // namespace tivarno
