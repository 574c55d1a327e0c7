// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/music_xml.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <set>

#include "core/numeric_text.hpp"

namespace tivarno {

namespace {

// Opening writes 4/4 as fixed text, so a change here needs one there too.
constexpr int kBeatsPerMeasure = 4;
// The finest plain value the fallback grid writes; finer remainders are tuplets of it.
constexpr std::int64_t kShortestWholeFraction = 128;

// With 480 ticks a quarter this allows 9999 × 4 × 480 = 19198080 ticks; PlacePassage leaves out a
// note that ends later.
constexpr std::int64_t kMostMeasures = 9999;

// Keys of the octaves 0..9 that MusicXML's <octave> allows, and a score that notation programs
// can still lay out.
constexpr ExportLimits kNotationLimits{12, 131, "delle ottave della notazione (0..9)",
                                       kMostMeasures* kBeatsPerMeasure* kTicksPerQuarter};

struct NoteValue {
    const char* type;
    // How many of this value fill a whole note.
    std::int64_t fractionOfWhole;
};

// Must stay ordered from longest to shortest, each fraction a multiple of the one before:
// SplitIntoValues takes the first that fits and stops at the first that does not divide.
constexpr std::array<NoteValue, 8> kNoteValues{{{"whole", 1},
                                                {"half", 2},
                                                {"quarter", 4},
                                                {"eighth", 8},
                                                {"16th", 16},
                                                {"32nd", 32},
                                                {"64th", 64},
                                                {"128th", 128}}};

// One written value: its type, dots, and the tuplet it belongs to (actual:normal, 0 for none).
struct WrittenValue {
    const char* type = "quarter";
    int dots = 0;
    // In divisions, with the dot and the tuplet already counted.
    std::int64_t duration = 0;
    // `actual` notes take the time of `normal` notes of the same type; 0 leaves out the
    // <time-modification>.
    std::int64_t actual = 0;
    std::int64_t normal = 0;
};

// `length` divisions as standard values, longest first, with dotted values where they fit.
std::vector<WrittenValue> SplitIntoValues(std::int64_t length, std::int64_t divisionsPerWhole) {
    std::vector<WrittenValue> values;
    // Each pass takes the longest value that fits and starts again with the rest. With 16
    // divisions a whole, a length of 7 becomes a dotted quarter (6) and a 16th (1).
    while (length > 0) {
        bool found = false;
        for (const NoteValue& value : kNoteValues) {
            // Once one fraction does not divide the whole evenly, no finer one can either.
            if (divisionsPerWhole % value.fractionOfWhole != 0) break;
            const std::int64_t plain = divisionsPerWhole / value.fractionOfWhole;
            // A dot adds half the value, which must be a whole number of divisions.
            const bool dottable = plain % 2 == 0;
            if (dottable && plain + plain / 2 <= length) {
                values.push_back({value.type, 1, plain + plain / 2});
            } else if (plain <= length) {
                values.push_back({value.type, 0, plain});
            } else {
                continue;
            }
            length -= values.back().duration;
            found = true;
            break;
        }
        if (!found) {
            // Only on the fallback grid: the rest of a 128th as a 128th of a tuplet.
            const std::int64_t shortest = divisionsPerWhole / kShortestWholeFraction;
            // With 1920 divisions a whole, a 128th lasts 15. A remainder of 10 has the common
            // divisor 5 and becomes one 128th at 3:2, since 15 × 2 / 3 = 10.
            const std::int64_t common = std::gcd(shortest, length);
            values.push_back({"128th", 0, length, shortest / common, length / common});
            length = 0;
        }
    }
    return values;
}

std::string Escaped(std::string_view text) {
    std::string out;
    // Works byte by byte: the bytes of a UTF-8 sequence are all 0x80 or above and pass unchanged.
    // The unsigned comparison matters for them, since as signed chars they would be negative and
    // turn into spaces.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // XML 1.0 has no place for control characters but tab.
                out += static_cast<unsigned char>(c) < 0x20 && c != '\t' ? ' ' : c;
        }
    }
    return out;
}

std::string Count(std::int64_t value) {
    return std::to_string(value);
}

// The alteration in semitones from thousandths: "0.466", "-0.03", "1.2".
std::string Alter(bool sharp, double cents) {
    // Rounding to whole thousandths first keeps binary fraction noise out of the text. A sharp at
    // -30 cents gives 1000 - 300 = 700, an alter of 0.7.
    const std::int64_t thousandths = (sharp ? 1000 : 0) + std::llround(cents * 10);
    return FormatDouble(static_cast<double>(thousandths) / 1000);
}

// Writes the score from left to right: Write cuts time into stretches in which the set of sounding
// notes does not change, Segment turns each stretch into a rest or chord, and Note writes one
// element of it. It needs a passage with at least one note and keeps only a reference, so the
// passage must outlive it.
class ScoreWriter {
  public:
    // On a sixteenth grid of 120 ticks a step this gives 4 divisions a quarter and 16 a measure.
    ScoreWriter(const PlacedPassage& passage) : passage_(passage) {
        divisionsPerQuarter_ = kTicksPerQuarter / passage.grid.ticksPerStep;
        measure_ = kBeatsPerMeasure * divisionsPerQuarter_;
    }

    std::string Write(std::string_view creator) {
        std::string out =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
            "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
            "\"http://www.musicxml.org/dtds/partwise.dtd\">\n"
            "<score-partwise version=\"4.0\">\n";
        // An untitled passage gets no <work> element instead of an empty one.
        if (!passage_.title.empty()) {
            out += "  <work>\n    <work-title>" + Escaped(passage_.title) +
                   "</work-title>\n  </work>\n";
        }
        const std::string who = Escaped(creator);
        out += "  <identification>\n    <creator type=\"software\">" + who +
               "</creator>\n    <encoding>\n      <software>" + who +
               "</software>\n    </encoding>\n  </identification>\n"
               "  <part-list>\n    <score-part id=\"P1\">\n      <part-name>Suoni</part-name>\n"
               "    </score-part>\n  </part-list>\n  <part id=\"P1\">\n";

        // Holds every start, end and barline, sorted and without duplicates. Between two
        // neighbours no note starts or stops and no barline falls, so each pair makes one segment.
        std::set<std::int64_t> bounds;
        std::int64_t last = 0;
        for (const PlacedNote& note : passage_.notes) {
            bounds.insert(Divisions(note.startTick));
            bounds.insert(Divisions(note.endTick));
            last = std::max(last, Divisions(note.endTick));
        }
        // Rounds up: with 16 divisions a measure, an end at 17 needs 2 measures and an end at 16
        // needs 1.
        const std::int64_t measures = (last + measure_ - 1) / measure_;
        // Bound 0 makes a passage that starts late open with rests; the bound after the last
        // measure fills that measure up with rests.
        for (std::int64_t m = 0; m <= measures; ++m) bounds.insert(m * measure_);

        // The last bound is the closing barline and begins no segment, so the loop stops one short
        // of the end.
        for (auto at = bounds.begin(); std::next(at) != bounds.end(); ++at) {
            const std::int64_t from = *at;
            const std::int64_t to = *std::next(at);
            // A segment that starts on a barline opens a measure, closing the one before it unless
            // it is the first.
            if (from % measure_ == 0) {
                if (from > 0) out += "    </measure>\n";
                out += "    <measure number=\"" + Count(from / measure_ + 1) + "\">\n";
                // Clef, time and tempo hold for the whole part, so they stand only in measure 1.
                if (from == 0) out += Opening();
            }
            out += Segment(from, to);
        }
        out += "    </measure>\n  </part>\n</score-partwise>\n";
        // Lines end in CR LF, as in the program's other files.
        std::string lines;
        // Converting the finished text in one place lets all the code above write plain "\n".
        for (char c : out) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return lines;
    }

  private:
    // Loses nothing: PlacePassage puts starts and ends on whole steps of the grid.
    std::int64_t Divisions(std::int64_t tick) const { return tick / passage_.grid.ticksPerStep; }

    std::string Opening() const {
        // Only the extremes choose the clef, not how many notes lie where: keys 48 to 71 add up to
        // 119, under 120, and give the bass clef.
        int lowest = passage_.notes.front().pitch.key;
        int highest = lowest;
        for (const PlacedNote& note : passage_.notes) {
            lowest = std::min(lowest, note.pitch.key);
            highest = std::max(highest, note.pitch.key);
        }
        // Middle C divides the staves: a passage centred below it reads in the bass clef.
        const bool treble = lowest + highest >= 2 * 60;
        // Written twice: <per-minute> is the printed mark, <sound> the tempo for playback.
        const std::string tempo = FormatDouble(QuartersPerMinute(passage_.grid));
        return "      <attributes>\n        <divisions>" + Count(divisionsPerQuarter_) +
               "</divisions>\n        <key>\n          <fifths>0</fifths>\n        </key>\n"
               "        <time>\n          <beats>4</beats>\n          <beat-type>4</beat-type>\n"
               "        </time>\n        <clef>\n          <sign>" +
               (treble ? "G" : "F") + "</sign>\n          <line>" + (treble ? "2" : "4") +
               "</line>\n        </clef>\n      </attributes>\n"
               "      <direction placement=\"above\">\n        <direction-type>\n"
               "          <metronome>\n            <beat-unit>quarter</beat-unit>\n"
               "            <per-minute>" +
               tempo +
               "</per-minute>\n          </metronome>\n        </direction-type>\n"
               "        <sound tempo=\"" +
               tempo + "\"/>\n      </direction>\n";
    }

    // What sounds from `from` to `to` (divisions): a rest or one chord, as tied values.
    std::string Segment(std::int64_t from, std::int64_t to) const {
        std::vector<const PlacedNote*> sounding;
        for (const PlacedNote& note : passage_.notes) {
            // A note counts from its start up to but not including its end, so one that ends at
            // `from` is already out. Testing `from` alone is enough, since the bounds leave no
            // change inside the segment.
            if (Divisions(note.startTick) <= from && Divisions(note.endTick) > from) {
                sounding.push_back(&note);
            }
        }
        // Notes arrive by start time; sorting by key writes each chord, and the cents above it,
        // from the lowest note up.
        std::stable_sort(
            sounding.begin(), sounding.end(),
            [](const PlacedNote* a, const PlacedNote* b) { return a->pitch.key < b->pitch.key; });
        std::string out;
        for (const PlacedNote* note : sounding) {
            // Cents appear only where a note begins, not at its tied continuations. They go before
            // the chord because a direction takes the position reached so far in the measure.
            if (Divisions(note->startTick) == from) out += Cents(*note);
        }
        const std::vector<WrittenValue> values =
            SplitIntoValues(to - from, 4 * divisionsPerQuarter_);
        // When the segment needs several values, the whole chord is repeated for each and tied
        // together.
        for (std::size_t v = 0; v < values.size(); ++v) {
            // Rests are split in the same way but never tied.
            if (sounding.empty()) {
                out += Note(values[v], nullptr, false, false, false);
                continue;
            }
            for (std::size_t n = 0; n < sounding.size(); ++n) {
                const PlacedNote& note = *sounding[n];
                // A note from 0 to 20 with 16 divisions a measure becomes a whole with a tie
                // starting, then a quarter with a tie stopping. Ties therefore join the values of
                // one segment as well as neighbouring segments.
                const bool tiedFrom = v > 0 || Divisions(note.startTick) < from;
                const bool tiedTo = v + 1 < values.size() || Divisions(note.endTick) > to;
                out += Note(values[v], &note, n > 0, tiedFrom, tiedTo);
            }
        }
        return out;
    }

    std::string Cents(const PlacedNote& note) const {
        return "      <direction placement=\"above\">\n        <direction-type>\n"
               "          <words>" +
               FormatCents(note.pitch.cents) +
               " c</words>\n        </direction-type>\n      </direction>\n";
    }

    // One <note>: a rest when `note` is null, else the note, in a chord after the first.
    std::string Note(const WrittenValue& value, const PlacedNote* note, bool chord, bool tiedFrom,
                     bool tiedTo) const {
        // The child elements below follow the order that the MusicXML DTD fixes; moving one makes
        // the file invalid.
        std::string out = "      <note>\n";
        // <chord/> makes a note share the start of the one before it instead of moving time
        // forward.
        if (chord) out += "        <chord/>\n";
        if (note == nullptr) {
            out += "        <rest/>\n";
        } else {
            const NoteSpelling spelling = SpellNote(note->pitch.key);
            out += "        <pitch>\n          <step>" + std::string(1, spelling.step) +
                   "</step>\n          <alter>" + Alter(spelling.sharp, note->pitch.cents) +
                   "</alter>\n          <octave>" + Count(spelling.octave) +
                   "</octave>\n        </pitch>\n";
        }
        out += "        <duration>" + Count(value.duration) + "</duration>\n";
        // <tie> is the tie as heard and <tied> under <notations> the tie as drawn; both are
        // written. A value in the middle of a run has a stop and a start.
        if (tiedFrom) out += "        <tie type=\"stop\"/>\n";
        if (tiedTo) out += "        <tie type=\"start\"/>\n";
        out += "        <voice>1</voice>\n        <type>" + std::string(value.type) + "</type>\n";
        for (int d = 0; d < value.dots; ++d) out += "        <dot/>\n";
        // A tied continuation does not repeat the sharp sign, though its <alter> still carries the
        // pitch.
        if (note != nullptr && !tiedFrom && SpellNote(note->pitch.key).sharp) {
            out += "        <accidental>sharp</accidental>\n";
        }
        // Tells readers why the <duration> is shorter than the written type.
        if (value.actual != 0) {
            out += "        <time-modification>\n          <actual-notes>" + Count(value.actual) +
                   "</actual-notes>\n          <normal-notes>" + Count(value.normal) +
                   "</normal-notes>\n        </time-modification>\n";
        }
        // Skipped when there is no tie, so that no empty <notations> is written.
        if (tiedFrom || tiedTo) {
            out += "        <notations>\n";
            if (tiedFrom) out += "          <tied type=\"stop\"/>\n";
            if (tiedTo) out += "          <tied type=\"start\"/>\n";
            out += "        </notations>\n";
        }
        return out + "      </note>\n";
    }

    const PlacedPassage& passage_;
    std::int64_t divisionsPerQuarter_ = 4;
    std::int64_t measure_ = 16;
};

}  // namespace

// Notes outside the octaves or past the last measure allowed come back as notices, not as a
// failure. The writer refers into `placed`, which lives until the return.
ExportResult WriteMusicXml(std::string_view passageText, std::string_view creator) {
    const std::variant<PlacedPassage, Refusal> placed = PlacePassage(passageText, kNotationLimits);
    if (const Refusal* refusal = std::get_if<Refusal>(&placed)) return *refusal;
    const PlacedPassage& passage = std::get<PlacedPassage>(placed);
    return ExportedFile{ScoreWriter(passage).Write(creator), passage.notices};
}

}  // namespace tivarno
