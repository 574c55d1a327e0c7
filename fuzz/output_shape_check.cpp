// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/output_shape_check.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tivarno {

namespace {

// Checks that generated Csound texts (score passages, f statements, envelope and staccato texts)
// have exactly the expected shape. The checks split a text into lines or fields, or walk it with a
// Cursor, and compare the pieces with the tables of fixed texts here. Cursor::takeNumber finds
// where a number ends and IsNumberText judges how it is written, so the two are used as a pair.
// The envelope checks let the comment line select the statement forms to try on the second line.
// An empty optional means the text fits; otherwise the message says what did not, mostly with the
// text quoted.
constexpr std::string_view kLineBreak = "\r\n";

// Compares with the ASCII digits directly, so neither the locale nor a negative char value
// matters.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Empty text is refused. IsNumberText relies on this to reject "1." and ".5", and to read
// fraction.back() on a non-empty view.
bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (!IsDigit(c)) return false;
    }
    return !text.empty();
}

// A reading position in a text, for the fixed pieces and the numbers between them.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : rest_(text) {}

    bool done() const { return rest_.empty(); }
    std::string_view rest() const { return rest_; }

    // A failed take leaves the position alone, but earlier takes in the same && or || chain stay
    // consumed. Callers therefore give up after a failure or start again from another Cursor.
    bool take(std::string_view literal) {
        if (!rest_.starts_with(literal)) return false;
        rest_.remove_prefix(literal.size());
        return true;
    }

    // Takes the longest of `choices` that the text continues with, if any.
    std::optional<std::string_view> takeOneOf(const auto& choices) {
        std::optional<std::string_view> best;
        for (const std::string_view choice : choices) {
            // The longest match wins, so the order of the choices does not matter. A list that
            // holds "" always yields a value, since "" matches anywhere and loses to any longer
            // match.
            if (rest_.starts_with(choice) && (!best || choice.size() > best->size())) best = choice;
        }
        if (best) rest_.remove_prefix(best->size());
        return best;
    }

    // The longest run that has the grammar of a written number; whether it is one is for
    // IsNumberText to say. A sign or point that no digit follows is left in place.
    std::string_view takeNumber() {
        std::size_t end = 0;
        auto digits = [&] {
            while (end < rest_.size() && IsDigit(rest_[end])) ++end;
        };
        if (end < rest_.size() && rest_[end] == '-') ++end;
        digits();
        if (end < rest_.size() && rest_[end] == '.') {
            ++end;
            digits();
        }
        // The exponent is taken only when a sign and a digit follow the E: "1.5E-07)" gives
        // "1.5E-07", while "5E)" gives "5" and leaves "E)" for the next take to refuse.
        if (end + 2 < rest_.size() && rest_[end] == 'E' &&
            (rest_[end + 1] == '+' || rest_[end + 1] == '-') && IsDigit(rest_[end + 2])) {
            end += 2;
            digits();
        }
        const std::string_view number = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return number;
    }

  private:
    std::string_view rest_;
};

// Returns views into `text`, and at least one part even for empty text. Adjacent separators give
// an empty part: "1  0    5" split at two blanks is "1", "0", "", "5", which is how an unassigned
// note field shows.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        if (at == std::string_view::npos) break;
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    parts.push_back(text);
    return parts;
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 80;
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown) shown += "...";
    return "\"" + shown + "\"";
}

std::optional<std::string> Problem(std::string what, std::string_view where) {
    return what + " in " + Quoted(where);
}

// --- score passage -------------------------------------------------------------------------

constexpr std::array<std::string_view, 8> kHeads{
    "; DurIni = ", "; AmpIni = ", "; FrqIni = ", "; Pan(P6) = ",
    "; P7 = ",     "; P8 = ",     "; P9 = ",     "; P10 = "};
constexpr std::array<std::string_view, 3> kOperationLabels{" [=] ", " [X] ", " [+] "};
// Recorded series labels, the compile's "A", the assignment's two, and never assigned.
constexpr std::array<std::string_view, 12> kSeriesLabels{" A ", " rA ",     " iA ",         " irA ",
                                                         " B ", " rB ",     " iB ",         " irB ",
                                                         "A",   "Costante", "Null o error", ""};
constexpr std::array<std::string_view, 12> kPanLabels{
    "C", "L", "R", "User", "L->C", "C->L", "C->R", "R->C", "L->R", "R->L", " C ", ""};
constexpr int kFirstFields = 3;  // P3, P4 and P5 are always written
constexpr int kPanField = 3;     // P6, whose comment also shows the pan label
constexpr int kNotes = 7;

std::optional<std::string> CheckFieldComment(std::string_view line, int field) {
    Cursor c(line);
    if (!c.take(kHeads[static_cast<std::size_t>(field)])) return Problem("wrong head", line);
    if (!IsNumberText(c.takeNumber())) return Problem("initial value not a number", line);
    if (!c.take(", Operatore -> ") || !c.takeOneOf(kOperationLabels)) {
        return Problem("no operation label", line);
    }
    if (!c.take(", Fat = ") || !IsNumberText(c.takeNumber())) return Problem("no factor", line);
    if (!c.take(", Serie ")) return Problem("no series", line);
    // The series labels end in a blank or a letter, and " Pan =" starts with a blank: try each
    // label against the whole rest of the line.
    const std::string_view rest = c.rest();
    // For the pan field, " A  Pan =L->C" matches the label " A ", leaving " Pan =L->C"; the six
    // characters of " Pan =" are dropped and "L->C" is looked up whole. In other fields the label
    // must end the line.
    for (const std::string_view label : kSeriesLabels) {
        if (!rest.starts_with(label)) continue;
        const std::string_view tail = rest.substr(label.size());
        if (field != kPanField && tail.empty()) return std::nullopt;
        if (field == kPanField && tail.starts_with(" Pan =")) {
            for (const std::string_view pan : kPanLabels) {
                if (tail.substr(6) == pan) return std::nullopt;
            }
        }
    }
    return Problem("wrong series or pan label", line);
}

std::optional<std::string> CheckNoteLine(std::string_view line, int fieldCount) {
    if (!line.starts_with("i")) return Problem("note line without \"i\"", line);
    // The instrument follows the "i" directly, so it is the first field and the start is the
    // second. Four field comments therefore call for six fields here.
    const std::vector<std::string_view> fields = Split(line.substr(1), "  ");
    if (static_cast<int>(fields.size()) != 2 + fieldCount) {
        return Problem("note line with " + std::to_string(fields.size()) + " fields, not " +
                           std::to_string(2 + fieldCount),
                       line);
    }
    for (std::size_t k = 0; k < fields.size(); ++k) {
        // The instrument and the start are always numbers; a field never assigned is empty.
        if (k < 2 ? !IsNumberText(fields[k]) : !fields[k].empty() && !IsNumberText(fields[k])) {
            return Problem("field " + std::to_string(k) + " not a number", line);
        }
    }
    return std::nullopt;
}

// --- f statement ---------------------------------------------------------------------------

// The step text for 1 to 8 segments and the sizes 512, 1024, 2048, 4096.
constexpr std::array<std::array<std::string_view, 4>, 8> kStepTexts{{
    {"64.", "128.", "256.", "512."},
    {"34.13", "68.27", "136.53", "273.07"},
    {"23.27", "46.55", "93.09", "186.18"},
    {"17.66", "35.31", "70.62", "141.24"},
    {"14.22", "28.44", "56.89", "113.78"},
    {"11.91", "23.81", "47.63", "95.26"},
    {"10.24", "20.48", "40.96", "81.92"},
    {"8.98", "17.96", "35.93", "71.86"},
}};
// The position of a size here is its column in kStepTexts, so both must keep the same order.
constexpr std::array<std::string_view, 4> kSizes{"512", "1024", "2048", "4096"};

bool IsIntegerText(std::string_view text) {
    if (text.starts_with("-")) text.remove_prefix(1);
    // AllDigits comes first so that text[0] exists. The limit of five digits leaves out the sign.
    // "-0" passes here, which is why IsSegmentValue refuses it itself.
    return AllDigits(text) && (text.size() == 1 || text[0] != '0') && text.size() <= 5;
}

bool IsSegmentValue(std::string_view text) {
    if (!IsIntegerText(text) || text == "-0") return false;
    const bool negative = text.starts_with("-");
    int magnitude = 0;
    // IsIntegerText has limited the text to five digits, so the sum stays at 99999 or less and
    // cannot overflow.
    for (const char c : text.substr(negative ? 1 : 0)) magnitude = magnitude * 10 + (c - '0');
    return magnitude <= 21;
}

// --- envelope texts ------------------------------------------------------------------------

constexpr std::string_view kNoLevelText = "Devi scegliere tutte le opzioni prima di compilare!  ";
// The messages are compared whole, byte for byte, so accents, punctuation and blanks at either end
// count.
constexpr std::string_view kMultiplyText =
    "Non si possono avere in CSound valori di ampiezza o frequenza negativi, puoi però sommare "
    "numeri negativi alla frequenza iniziale per ottenere glissandi discendenti!";
constexpr std::string_view kAmplitudeText =
    "Non si possono avere in CSound valori di ampiezza negativi!";
constexpr std::string_view kFrequencyText =
    " Troppo complicato inserire una pausa dopo un inviluppo frequenziale! Forse in futuro.";

constexpr std::array<std::string_view, 21> kPatternLabels{
    "",     "AA",   "AB",   "BA",   "BB",   "AAAA", "AAAB", "AABA", "AABB", "ABAA", "ABAB",
    "ABBA", "ABBB", "BAAA", "BAAB", "BABA", "BABB", "BBAA", "BBAB", "BBBA", "BBBB"};
constexpr std::array<std::string_view, 2> kOperationTags{"<X>", "<+>"};

// One row per opcode and target: the comment word, the statement start and the closing.
struct StatementForm {
    std::string_view word;
    std::string_view start;
    std::string_view closing;
    bool frequency;
};
// The amplitude rows leave from and return to 0 or 0.001, since expseg cannot pass through zero;
// the frequency rows use p5 at both ends. Two rows share each comment word, so the word alone does
// not settle the row.
constexpr std::array<StatementForm, 4> kStatementForms{{
    {", Inviluppo lineare", "  linseg  0,(p3/", "),0", false},
    {", Inviluppo lineare", "  linseg  p5,(p3/", "),p5", true},
    {", Inviluppo esponenz.", "  expseg  0.001,(p3/", "),0.001", false},
    {", Inviluppo esponenz.", "  expseg  p5,(p3/", "),p5", true},
}};

// One row per separator family: after every breakpoint but the last, after the last, and how
// many breakpoints the family carries.
struct SeparatorForm {
    std::string_view between;
    std::string_view last;
    int breakpoints;
    bool frequency;
};
// `last` is the beginning of `between`, cut before "), (", because a closing such as "),0" comes
// next. The counts fit the divisors: 13 breakpoints lie between 14 durations of p3/14, and 26
// between 27 of p3/27.
constexpr std::array<SeparatorForm, 8> kSeparatorForms{{
    {"*(p4/21)), (p3/14), (", "*(p4/21)), (p3/14", 13, false},
    {"*(p4/42)), (p3/27), (", "*(p4/42)), (p3/27", 26, false},
    {"+(p4/21)), (p3/14), (", "+(p4/21)), (p3/14", 13, false},
    {"+(p4/42)), (p3/27), (", "+(p4/42)), (p3/27", 26, false},
    {"*p5), (p3/14), (", "*p5), (p3/14", 13, true},
    {"*p5), (p3/27), (", "*p5), (p3/27", 26, true},
    {"+p5), (p3/14), (", "+p5), (p3/14", 13, true},
    {"+p5), (p3/27), (", "+p5), (p3/27", 26, true},
}};

// Whether the comment line ends with ", Oper. ", an operation tag and `word`; the K1 text before
// it may be anything.
bool EndsWithWord(std::string_view line, std::string_view word) {
    // Only the end of the line is compared, because the free K1 text could hold the same words
    // earlier.
    for (const std::string_view tag : kOperationTags) {
        if (line.ends_with(", Oper. " + std::string(tag) + std::string(word))) return true;
    }
    return false;
}

// The statement after the name and start of `form`: segment count, breakpoints, closing.
bool IsEnvelopeBody(std::string_view body, const StatementForm& form) {
    Cursor c(body);
    if (!IsIntegerText(c.takeNumber()) || !c.take("), (")) return false;
    if (!IsNumberText(c.takeNumber())) return false;
    for (const SeparatorForm& separators : kSeparatorForms) {
        if (separators.frequency != form.frequency) continue;
        // Each family starts again just behind the first breakpoint, which is why `count` begins
        // at 1. In a text of 13 breakpoints `between` matches 12 times; it fails after the last
        // one, where the closing has no "(", and `last` then takes over.
        Cursor after = c;
        int count = 1;
        while (after.take(separators.between)) {
            if (!IsNumberText(after.takeNumber())) return false;
            ++count;
        }
        if (after.take(separators.last) && after.take(form.closing) && after.done()) {
            return count == separators.breakpoints;
        }
    }
    return false;
}

// The statement line: a name (anything), then a start of `form` and a body that fits it.
bool IsEnvelopeStatement(std::string_view line, const StatementForm& form, auto isBody) {
    // The free name may itself contain the start text, so a body that does not fit moves the
    // search to the next occurrence. The body must reach the end of the line.
    for (std::size_t at = line.find(form.start); at != std::string_view::npos;
         at = line.find(form.start, at + 1)) {
        if (isBody(line.substr(at + form.start.size()))) return true;
    }
    return false;
}

std::optional<std::pair<std::string_view, std::string_view>> TwoLines(std::string_view text) {
    const std::size_t at = text.find(kLineBreak);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view second = text.substr(at + kLineBreak.size());
    // Refuses a third line, and also a line break after the second.
    if (second.find('\r') != std::string_view::npos) return std::nullopt;
    return std::pair{text.substr(0, at), second};
}

// The staccato statement after its start: 7 attack and 6 decay breakpoints between durations
// of p3 times a fraction (the same fraction all along each part, empty before a choice), then
// the return to the start value and the pause.
bool IsStaccatoBody(std::string_view body, std::string_view startValue) {
    constexpr std::array<std::string_view, 2> kSeparators{"*(p4/21)), (p3*", "+(p4/21)), (p3*"};
    constexpr std::array<std::string_view, 4> kAttackFractions{"", "0.057", "0.036", "0.014"};
    constexpr std::array<std::string_view, 4> kDecayFractions{"", "0.066", "0.042", "0.016"};
    constexpr int kAttackValues = 7;
    constexpr int kDecayValues = 6;
    // The whole body is read again for each separator, so a text that mixes "*" and "+" fits
    // neither.
    for (const std::string_view separator : kSeparators) {
        Cursor c(body);
        // The empty fraction matches any text, so an unknown one such as "0.099" is taken as ""
        // and refused by the take of "), (" that follows.
        const auto attack = c.takeOneOf(kAttackFractions);
        if (!attack || !c.take("), (")) return false;
        bool fits = true;
        std::optional<std::string_view> decay;
        // Values 0 to 6 are the attack and 7 to 12 the decay. Each is a number, the separator and
        // the fraction of the next duration. After value 12 comes "), " without the bracket,
        // because the start value follows instead of another bracketed breakpoint.
        for (int k = 0; fits && k < kAttackValues + kDecayValues; ++k) {
            fits = IsNumberText(c.takeNumber()) && c.take(separator);
            if (!fits) break;
            if (k < kAttackValues) {
                fits = c.take(*attack) && c.take("), (");
            } else {
                const auto fraction = c.takeOneOf(kDecayFractions);
                // `decay` is optional because the empty fraction is a valid choice, different from
                // none read yet. The first decay value sets it and the others must repeat it.
                fits = fraction && (!decay || *decay == *fraction);
                decay = fraction;
                if (fits) fits = c.take(k + 1 < kAttackValues + kDecayValues ? "), (" : "), ");
            }
        }
        if (!fits) continue;
        // The start value stands twice, before and after the pause, so the level is held through
        // it.
        if (!c.take(startValue) || !c.take(", (p3/")) return false;
        if (!IsNumberText(c.takeNumber()) || !c.take("),") || !c.take(startValue)) return false;
        return c.done();
    }
    return false;
}

}  // namespace

// Accepts one spelling per value: an optional "-", a whole part without extra leading zeros, a
// fraction that does not end in 0, and an exponent with its sign. "12.5", "0.001" and "1.5E-07"
// pass; "+1", "1.50", ".5" and the empty text do not.
bool IsNumberText(std::string_view text) {
    constexpr std::size_t kMostDigits = 15;
    const bool negative = text.starts_with("-");
    if (negative) text.remove_prefix(1);
    std::string_view mantissa = text;
    std::string_view exponent;
    if (const std::size_t e = text.find('E'); e != std::string_view::npos) {
        mantissa = text.substr(0, e);
        exponent = text.substr(e + 1);
        // The size includes the sign, so the exponent has two or three digits: "E+5" is too short.
        if (exponent.size() < 3 || (exponent[0] != '+' && exponent[0] != '-') ||
            !AllDigits(exponent.substr(1)) || exponent.size() > 4) {
            return false;
        }
    }
    std::string_view whole = mantissa;
    std::string_view fraction;
    const std::size_t point = mantissa.find('.');
    if (point != std::string_view::npos) {
        whole = mantissa.substr(0, point);
        fraction = mantissa.substr(point + 1);
        if (!AllDigits(fraction) || fraction.back() == '0') return false;
    }
    if (!AllDigits(whole) || (whole.size() > 1 && whole[0] == '0')) return false;
    // With an exponent, one digit other than 0 stands before the point: "1.2E+20" passes, "12E+19"
    // and "0.5E-07" do not.
    if (!exponent.empty() && (whole.size() != 1 || whole == "0")) return false;
    // Significant digits: the leading zeros of "0.000123" do not count.
    std::string digits = std::string(whole) + std::string(fraction);
    // "0.000123" gives the digits "0000123" and then "123", three significant ones. If all are
    // zeros the whole string goes, and the empty result marks the value zero below. Zeros at the
    // end of a whole number do count.
    digits.erase(0, digits.find_first_not_of('0') == std::string::npos
                        ? digits.size()
                        : digits.find_first_not_of('0'));
    if (digits.size() > kMostDigits) return false;
    // Zero is written "0", never "-0".
    if (digits.empty() && (negative || text != "0")) return false;
    return true;
}

// Checks from the top down: the dashes, the mode line, three to eight field comments, seven note
// lines and the end line. An expectation left empty is not checked.
std::optional<std::string> CheckScorePassage(std::string_view text,
                                             const PassageExpectation& expected) {
    const std::vector<std::string_view> lines = Split(text, kLineBreak);
    for (const std::string_view line : lines) {
        if (line.find_first_of("\r\n") != std::string_view::npos) {
            return Problem("a lone CR or LF", line);
        }
    }
    // At least 2 + 3 + 7 + 1 = 13 lines. The loop over the field comments relies on this: its
    // highest index is 2 + 7 = 9.
    if (lines.size() < 2 + kFirstFields + kNotes + 1) {
        return "only " + std::to_string(lines.size()) + " lines";
    }
    if (lines[0] != ";" + std::string(64, '-')) return Problem("wrong first line", lines[0]);

    Cursor mode(lines[1]);
    const bool chord = mode.take("; Accordo di 7 suoni, Strumento = ");
    if (!chord && !mode.take("; Successione di 7 suoni, Strumento = ")) {
        return Problem("wrong mode line", lines[1]);
    }
    if (!IsNumberText(mode.rest())) return Problem("instrument not a number", lines[1]);
    if (expected.chordMode && *expected.chordMode != chord) return Problem("wrong mode", lines[1]);

    // Counts the heads that follow in table order and stops at the first line that is not the next
    // one. If P7 is skipped, the P8 comment is left over and the line count below comes out one
    // too high.
    int fieldCount = 0;
    while (fieldCount < static_cast<int>(kHeads.size()) &&
           lines[static_cast<std::size_t>(2 + fieldCount)].starts_with(
               kHeads[static_cast<std::size_t>(fieldCount)])) {
        if (auto problem =
                CheckFieldComment(lines[static_cast<std::size_t>(2 + fieldCount)], fieldCount)) {
            return problem;
        }
        ++fieldCount;
    }
    if (fieldCount < kFirstFields) return "only " + std::to_string(fieldCount) + " field comments";
    if (expected.fieldCount && *expected.fieldCount != fieldCount) {
        return std::to_string(fieldCount) + " fields written, not " +
               std::to_string(*expected.fieldCount);
    }
    // With four fields this is 2 + 4 + 7 + 1 = 14. The exact match makes the note indices below
    // valid and leaves the last line for the end line.
    const std::size_t wanted = static_cast<std::size_t>(2 + fieldCount + kNotes + 1);
    if (lines.size() != wanted) {
        return std::to_string(lines.size()) + " lines, not " + std::to_string(wanted);
    }
    for (int k = 0; k < kNotes; ++k) {
        if (auto problem =
                CheckNoteLine(lines[static_cast<std::size_t>(2 + fieldCount + k)], fieldCount)) {
            return problem;
        }
    }
    Cursor end(lines.back());
    if (!end.take(";l'ultimo suono temina a ") || !IsNumberText(end.takeNumber()) ||
        !end.take(" secondi.") || !end.done()) {
        return Problem("wrong end line", lines.back());
    }
    return std::nullopt;
}

std::optional<std::string> CheckTableStatement(std::string_view text,
                                               std::optional<int> plannedCount) {
    const std::vector<std::string_view> fields = Split(text, "  ");
    constexpr std::size_t kHead = 6;
    if (fields.size() < kHead || fields[0] != "f" || !IsIntegerText(fields[1]) ||
        fields[2] != "0" || !IsIntegerText(fields[4]) || fields[5] != "0") {
        return Problem("wrong head", text);
    }
    // One past the last column stands for "not found", and must be refused before it is used as an
    // index.
    std::size_t size = kSizes.size();
    for (std::size_t s = 0; s < kSizes.size(); ++s) {
        if (fields[3] == kSizes[s]) size = s;
    }
    if (size == kSizes.size()) return Problem("wrong size", text);
    const std::size_t pairs = (fields.size() - kHead) / 2;
    if ((fields.size() - kHead) % 2 != 0) return Problem("a step without its value", text);
    // 21 pairs give 3 segments. The division drops a remainder, so 22 pairs also give 3, and the
    // next test refuses them because 3 * 7 is 21. No pairs give 0, refused before count - 1
    // becomes an index.
    const int count = pairs == 8 ? 1 : static_cast<int>(pairs / kNotes);
    if (count < 1 || count > 8 || (count > 1 && pairs != static_cast<std::size_t>(count * 7))) {
        return Problem(std::to_string(pairs) + " pairs", text);
    }
    if (plannedCount && *plannedCount != count) {
        return Problem(std::to_string(count) + " segments, not " + std::to_string(*plannedCount),
                       text);
    }
    // The table holds the size divided by 7 * count + 1, to two decimals: 1024 and 2 segments give
    // 1024 / 15 = 68.27. Steps are compared as text because "64." with its bare point would fail
    // IsNumberText.
    const std::string_view step = kStepTexts[static_cast<std::size_t>(count - 1)][size];
    for (std::size_t k = kHead; k < fields.size(); k += 2) {
        if (fields[k] != step)
            return Problem("step " + Quoted(fields[k]) + " not " + Quoted(step), text);
        if (!IsSegmentValue(fields[k + 1])) return Problem("value " + Quoted(fields[k + 1]), text);
    }
    if (count == 1 && fields.back() != "0") return Problem("one segment not closed at 0", text);
    return std::nullopt;
}

// Accepts one of three fixed messages, or a comment line and a statement line. The statement must
// fit a form that the end of the comment names, so a linear comment over an expseg line is
// refused.
std::optional<std::string> CheckEnvelopeText(std::string_view text) {
    if (text == kNoLevelText || text == kMultiplyText || text == kAmplitudeText) {
        return std::nullopt;
    }
    const auto lines = TwoLines(text);
    if (!lines) return Problem("not one message and not two lines", text);
    const auto [comment, statement] = *lines;
    bool labelFits = false;
    for (const std::string_view label : kPatternLabels) {
        // The comma after the label keeps "AA" from matching a line that says "AAAB".
        labelFits = labelFits || comment.starts_with(";Serie " + std::string(label) + ", k1 = ");
    }
    if (!labelFits) return Problem("wrong comment start", comment);
    for (const StatementForm& form : kStatementForms) {
        // On a matching word whose body does not fit, the loop goes on, since the amplitude and
        // the frequency row have the same word.
        if (!EndsWithWord(comment, form.word)) continue;
        if (IsEnvelopeStatement(statement, form, [&form](std::string_view body) {
                return IsEnvelopeBody(body, form);
            })) {
            return std::nullopt;
        }
    }
    return Problem("no statement that fits its comment", statement);
}

std::optional<std::string> CheckStaccatoText(std::string_view text) {
    if (text == kFrequencyText) return std::nullopt;
    const auto lines = TwoLines(text);
    if (!lines) return Problem("not the message and not two lines", text);
    const auto [comment, statement] = *lines;
    bool labelsFit = false;
    for (const std::string_view attack : {"", "A", "B"}) {
        for (const std::string_view decay : {"", "-rA", "-rB"}) {
            for (const std::string_view pause : {"", " 20%", " 50%", " 80%"}) {
                // The three parts combine freely, 3 * 3 * 4 = 36 beginnings, such as ";Serie A-rB,
                // stac. del 20%, k1 = ".
                labelsFit = labelsFit || comment.starts_with(";Serie " + std::string(attack) +
                                                             std::string(decay) + ", stac. del" +
                                                             std::string(pause) + ", k1 = ");
            }
        }
    }
    if (!labelsFit) return Problem("wrong comment start", comment);
    const struct {
        std::string_view word;
        std::string_view start;
        std::string_view startValue;
    } forms[] = {
        {", Invil.lin.", "  linseg  0, (p3*", "0"},
        {", Invil.esp.", "  expseg  0.001, (p3*", "0.001"},
    };
    for (const auto& form : forms) {
        if (!EndsWithWord(comment, form.word)) continue;
        // IsEnvelopeStatement uses only the start of the shape. The closing stays empty because
        // IsStaccatoBody checks the end itself, with the start value.
        const StatementForm shape{form.word, form.start, {}, false};
        if (IsEnvelopeStatement(statement, shape, [&form](std::string_view body) {
                return IsStaccatoBody(body, form.startValue);
            })) {
            return std::nullopt;
        }
    }
    return Problem("no statement that fits its comment", statement);
}

// Accepts a text that fits either check, without being told which kind it should be. When neither
// fits, the envelope check's message is returned, so for a faulty staccato text it names the
// envelope rule that failed.
std::optional<std::string> CheckEnvelopeBoxText(std::string_view text) {
    const auto asEnvelope = CheckEnvelopeText(text);
    if (!asEnvelope) return std::nullopt;
    if (!CheckStaccatoText(text)) return std::nullopt;
    return asEnvelope;
}

}  // namespace tivarno
