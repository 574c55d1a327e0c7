// SPDX-License-Identifier: GPL-3.0-or-later
#include "audition/csd_composition.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numeric_text.hpp"
#include "preview/csound_text.hpp"
#include "preview/envelope_preview.hpp"
#include "preview/passage_preview.hpp"

namespace tivarno {
namespace {

// Builds a playable .csd from the texts of the windows, and answers questions about what that text
// will play. Small finders look for the first statement that matters in each text, and their
// answers choose between the user's material and a fallback: a sine for the table, p4 and p5 for
// the envelope, one note for the passage. CsdLines then writes the sections in order, open()
// first, the instruments next, close() last. The query functions make the same
// passage-or-first-note choice through FindPassageInstrument, so a change to that test shifts the
// composed text and the answers together. Each added text ends with this break.
constexpr std::string_view kBreak = "\r\n";

// The first line of the instrument section: who wrote the text, and why its full scale is not 1.
constexpr std::string_view kFullScaleComment =
    "; Scritto da TIVARNO " TIVARNO_VERSION
    ". 0dbfs = 32768: le ampiezze della partitura (p4, 5000 di norma) sono scritte per questa "
    "scala, come nelle partiture Csound di sempre.";

constexpr std::string_view kOptionsOpen = "<CsOptions>";
constexpr std::string_view kOptionsClose = "</CsOptions>";

// A .csd written line by line, each line ending in CR LF.
class CsdLines {
  public:
    void add(std::string_view text) {
        csd_ += text;
        csd_ += kBreak;
    }
    // Up to the instrument section's opening: "csound tivarno.csd" plays it, and a -o on the
    // command line still renders to a file.
    void open() {
        add("<CsoundSynthesizer>");
        add(kOptionsOpen);
        add("-odac");
        add(kOptionsClose);
        add("<CsInstruments>");
    }
    // From the instrument section's end: the score, `table` when it holds an f statement, then
    // `notes`.
    std::string close(std::string_view table, bool holdsTable, std::string_view notes) && {
        add("</CsInstruments>");
        add("<CsScore>");
        if (holdsTable) add(table);
        add(notes);
        add("</CsScore>");
        add("</CsoundSynthesizer>");
        // The text is moved out, so the object is spent after close(). The && qualifier makes
        // callers acknowledge that by writing std::move(csd).close(...).
        return std::move(csd_);
    }

  private:
    std::string csd_;
};

// The envelope line of an envelope text: the variable it assigns and what it drives.
struct EnvelopeLine {
    std::string variable;
    // True when p5 appears among the opcode's arguments; otherwise the line shapes the amplitude.
    bool drivesFrequency = false;
};

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == text.npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The first line with either opcode wins, and what stands left of the opcode is taken as the
// variable. "kEnv linseg 0, p3, p4" gives "kEnv" driving amplitude; "kFreq expseg p5, p3, p5*2"
// gives "kFreq" driving frequency.
std::optional<EnvelopeLine> FindEnvelopeLine(std::string_view envelope) {
    for (std::string_view line : StatementLines(envelope)) {
        for (std::string_view opcode : {std::string_view("linseg"), std::string_view("expseg")}) {
            const std::size_t at = FindWord(line, opcode);
            if (at == line.npos) continue;
            const std::string_view arguments = line.substr(at + opcode.size());
            return EnvelopeLine{std::string(Trimmed(line.substr(0, at))),
                                FindWord(arguments, std::string_view("p5")) != line.npos};
        }
    }
    return std::nullopt;
}

// The number of the table the first f statement of `table` builds; none when there is no f
// statement or it builds no table (a number below 1).
std::optional<double> FindTableNumber(std::string_view table) {
    for (std::string_view line : StatementLines(table)) {
        const auto fields = StatementFields(line, 'f');
        if (!fields) continue;
        // Only the table's number matters here: Csound reads the rest, and says what it cannot.
        if (fields->empty()) return std::nullopt;
        const std::optional<double> number = ReadCsoundNumber((*fields)[0]);
        // Written as a negated >= so that a NaN is refused too. For "f 0 30" the number is 0: the
        // answer is none, even if a later f statement builds a table.
        if (!number || !(*number >= 1)) return std::nullopt;
        return std::trunc(*number);
    }
    return std::nullopt;
}

// p1 of the passage's first "i" statement, when it has one; 0 for a p1 that is not a number.
std::optional<double> FindPassageInstrument(std::string_view passage) {
    for (std::string_view line : StatementLines(passage)) {
        const auto fields = StatementFields(line, 'i');
        if (!fields) continue;
        // An "i" statement whose p1 is absent or unreadable still yields a value, because callers
        // use has_value() to learn that a passage exists. Returning none here would make them play
        // the first note instead.
        if (fields->empty()) return 0.0;
        const std::optional<double> p1 = ReadCsoundNumber((*fields)[0]);
        return p1 ? *p1 : 0.0;
    }
    return std::nullopt;
}

// One note with a pan is enough, since all notes share one instrument and its output line. A
// passage the preview cannot read counts as having none.
bool WritesPan(std::string_view passage) {
    const auto preview = PreviewPassage(passage);
    const auto* notes = std::get_if<std::vector<PassageNote>>(&preview);
    return notes != nullptr &&
           std::any_of(notes->begin(), notes->end(), [](const PassageNote& n) { return n.pan; });
}

// The start is a literal 0, and p[1] is not read. The default first note gives "i1  0  0.1  5000
// 640".
std::string OneNoteScore(const NoteFields& note) {
    return "i" + FormatDouble(note.p[0]) + "  0  " + FormatDouble(note.p[2]) + "  " +
           FormatDouble(note.p[3]) + "  " + FormatDouble(note.p[4]);
}

}  // namespace

Result<NoteFields> FirstNoteFields(const FirstNote& note) {
    NoteFields fields;
    // Each text is paired with its zero-based place in p, so p1 is index 0 and p5 is index 4.
    // Index 1, the start, has no box and is set after the loop.
    const std::pair<const std::string*, std::size_t> boxes[] = {{&note.instrumentText, 0},
                                                                {&note.durationText, 2},
                                                                {&note.amplitudeText, 3},
                                                                {&note.frequencyText, 4}};
    // Runs parallel to boxes: entry i names the box of entry i there. Keep both in the same order,
    // or an overflow will be blamed on the wrong box.
    constexpr std::string_view kNames[] = {"Strumento", "P3", "P4", "P5"};
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        const std::optional<double> value = ParseValue(*boxes[i].first);
        if (!value) return Overflow{std::string(kNames[i]), *boxes[i].first};
        fields.p[boxes[i].second] = *value;
    }
    fields.p[1] = 0;
    return fields;
}

Result<std::string> ComposeCsd(std::string_view passage, std::string_view table,
                               std::string_view envelope, const FirstNote& note) {
    // Checked before anything else, so an overflowing first note fails the composition even when a
    // passage would have played in its place.
    const Result<NoteFields> first = FirstNoteFields(note);
    if (!first) return first.failure();

    const std::optional<double> passageInstrument = FindPassageInstrument(passage);
    const std::optional<double> tableNumber = FindTableNumber(table);
    const std::optional<EnvelopeLine> line = FindEnvelopeLine(envelope);
    const bool pan = passageInstrument && WritesPan(passage);
    // Csound uses the fraction of p1 to tell instances of one instrument apart, so notes written
    // as i1.2 need "instr 1".
    const double instrument = std::trunc(passageInstrument ? *passageInstrument : first->p[0]);

    CsdLines csd;
    const auto add = [&csd](std::string_view text) { csd.add(text); };
    csd.open();
    add(kFullScaleComment);
    add("sr = " + FormatDouble(kAuditionSampleRate));
    add("ksmps = " + FormatDouble(kAuditionControlPeriod));
    add("nchnls = 2");
    add("0dbfs = " + FormatDouble(kAuditionFullScale));
    // Written only when no table was found, in step with the oscili line below, which then names
    // giSeno. Table number 0 lets Csound pick a free one, so it cannot clash with a fixed number.
    if (!tableNumber) add("giSeno  ftgen  0, 0, 16384, 10, 1");
    add("");
    add("instr " + FormatDouble(instrument));
    // The envelope goes in before the lines that read its variable, as the instrument runs from
    // top to bottom.
    if (line) add(envelope);
    // Three cases: an amplitude line supplies kAmpiezza and leaves p5 as the frequency; a
    // frequency line supplies kFrequenza and leaves the amplitude to linen; with no line, linen
    // and p5 serve.
    if (line && !line->drivesFrequency) {
        add("kAmpiezza = " + line->variable);
    } else {
        // Attack and release together never take more than half of a positive duration. A note of
        // 0.02 s gets ramps of 0.005 s, one of 1 s gets 0.01 s, and both branches give 0.01 at
        // 0.04 s.
        add("iRampa = (p3 < 0.04 ? p3/4 : 0.01)");
        add("kAmpiezza  linen  p4, iRampa, p3, iRampa");
    }
    add("kFrequenza = " + (line && line->drivesFrequency ? line->variable : std::string("p5")));
    add("aSuono  oscili  kAmpiezza, kFrequenza, " +
        (tableNumber ? FormatDouble(*tableNumber) : std::string("giSeno")));
    // With p6 = 1 all the sound is on the left, with 0 on the right. At 0.5 it equals the fixed
    // centre used without a pan.
    add(pan ? "outs  aSuono*p6, aSuono*(1-p6)" : "outs  aSuono*0.5, aSuono*0.5");
    add("endin");
    // The conditional yields a string_view, which may look into the temporary string from
    // OneNoteScore. That string lives until the end of this statement, long enough for close() to
    // copy it; storing the view in a variable first would leave it dangling.
    return std::move(csd).close(table, tableNumber.has_value(),
                                passageInstrument ? passage : OneNoteScore(*first));
}

Result<std::string> ComposeOrchestraCsd(std::string_view instruments, std::string_view passage,
                                        std::string_view table, const FirstNote& note) {
    const Result<NoteFields> first = FirstNoteFields(note);
    if (!first) return first.failure();
    CsdLines csd;
    csd.open();
    // The orchestra's lines as written, ending in CR LF like the rest of the file.
    for (std::size_t at = 0; at < instruments.size();) {
        // A line may end in CR, LF or CR LF, and the last one may have no ending at all.
        std::size_t end = instruments.find_first_of("\r\n", at);
        if (end == instruments.npos) end = instruments.size();
        csd.add(instruments.substr(at, end - at));
        // CR LF must count as one break, or every line would be followed by an extra blank one. In
        // "instr 1\r\nendin" the CR is at 7, end moves to 8, and the next line starts at 9.
        if (instruments.substr(end, 2) == "\r\n") ++end;
        at = end + 1;
    }
    return std::move(csd).close(table, FindTableNumber(table).has_value(),
                                FindPassageInstrument(passage) ? passage : OneNoteScore(*first));
}

std::vector<double> PlayedInstruments(std::string_view passage, const FirstNote& note) {
    std::vector<double> numbers;
    const auto addNumber = [&numbers](double number) {
        // A linear search keeps the order of first appearance, which a set would lose. p1 values
        // 3, 1.1, 1.2 and 3 give 3, 1.
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end())
            numbers.push_back(number);
    };
    if (!FindPassageInstrument(passage)) {
        // An overflowing note adds nothing, so the result is empty.
        if (const Result<NoteFields> first = FirstNoteFields(note))
            addNumber(std::trunc(first->p[0]));
        return numbers;
    }
    for (std::string_view line : StatementLines(passage)) {
        const auto fields = StatementFields(line, 'i');
        if (!fields) continue;
        const std::optional<double> p1 =
            fields->empty() ? std::nullopt : ReadCsoundNumber((*fields)[0]);
        // A carried or computed p1 is Csound's to read.
        if (p1) addNumber(std::trunc(*p1));
    }
    return numbers;
}

// Removes the first block only. If either tag is missing, the text comes back whole, so a
// half-open block never takes the rest of the file with it.
std::string WithoutCsOptions(std::string_view csd) {
    const std::size_t open = csd.find(kOptionsOpen);
    if (open == csd.npos) return std::string(csd);
    const std::size_t close = csd.find(kOptionsClose, open);
    if (close == csd.npos) return std::string(csd);
    std::size_t end = close + kOptionsClose.size();
    // Only a CR LF directly after the closing tag is removed, which is the break CsdLines writes.
    // substr accepts end equal to the size, so a text ending at the tag is fine.
    if (csd.substr(end, kBreak.size()) == kBreak) end += kBreak.size();
    return std::string(csd.substr(0, open)) + std::string(csd.substr(end));
}

bool HoldsEnvelopeLine(std::string_view envelope) {
    return FindEnvelopeLine(envelope).has_value();
}

bool HoldsPassage(std::string_view passage) {
    return FindPassageInstrument(passage).has_value();
}

double ScoreLength(std::string_view passage, const FirstNote& note) {
    if (!FindPassageInstrument(passage)) {
        const Result<NoteFields> first = FirstNoteFields(note);
        return first ? first->p[2] : 0;
    }
    const auto preview = PreviewPassage(passage);
    const auto* notes = std::get_if<std::vector<PassageNote>>(&preview);
    // The maximum is needed because the last note written need not end last: a note from 0 lasting
    // 5 and one from 2 lasting 1 give 5, not 3. An unreadable passage leaves 0.
    double end = 0;
    if (notes != nullptr) {
        for (const PassageNote& n : *notes) end = std::max(end, n.start + n.duration);
    }
    return end;
}

std::vector<NoteFields> PlayedNotes(std::string_view passage, const FirstNote& note) {
    std::vector<NoteFields> notes;
    if (FindPassageInstrument(passage)) {
        const auto preview = PreviewPassage(passage);
        // A passage that has an "i" statement but cannot be read gives an empty list; it does not
        // fall back to the first note.
        if (const auto* read = std::get_if<std::vector<PassageNote>>(&preview)) {
            for (const PassageNote& n : *read) {
                // p1 is filled with 0 here, so these fields do not tell the instrument.
                // PlayedInstruments does that.
                notes.push_back(NoteFields{{0, n.start, n.duration, n.amplitude, n.frequency}});
            }
        }
    } else if (const Result<NoteFields> first = FirstNoteFields(note)) {
        notes.push_back(*first);
    }
    return notes;
}

std::optional<double> FrequencyAboveNyquist(std::string_view passage, std::string_view envelope,
                                            const FirstNote& note) {
    const std::vector<NoteFields> notes = PlayedNotes(passage, note);
    const std::optional<EnvelopeLine> line = FindEnvelopeLine(envelope);
    double highest = 0;
    for (const NoteFields& n : notes) {
        // Magnitudes are compared, because a negative frequency folds back just as a positive one
        // does.
        highest = std::max(highest, std::fabs(n.p[4]));
        if (!line || !line->drivesFrequency) continue;
        // Both constants are integers and divide exactly: 44100 / 10 = 4410 control periods per
        // second. The curve depends on the note's p-fields, so it is evaluated again for each
        // note. One that cannot be evaluated adds nothing.
        const auto curve =
            PreviewEnvelope(envelope, kAuditionSampleRate / kAuditionControlPeriod, n);
        if (const auto* values = std::get_if<EnvelopeCurve>(&curve)) {
            for (double v : values->values) highest = std::max(highest, std::fabs(v));
        }
    }
    // The comparison is strict: exactly 22050 Hz gives none.
    if (highest > kAuditionSampleRate / 2.0) return highest;
    return std::nullopt;
}

}  // namespace tivarno
