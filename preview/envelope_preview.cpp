// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/envelope_preview.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/numeric_text.hpp"
#include "preview/csound_text.hpp"
#include "preview/preview_caption.hpp"

namespace tivarno {
namespace {

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The arguments after the opcode, split at the commas outside parentheses.
std::vector<std::string_view> SplitArguments(std::string_view text) {
    std::vector<std::string_view> arguments;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || (text[i] == ',' && depth == 0)) {
            arguments.push_back(Trim(text.substr(start, i - start)));
            start = i + 1;
        } else if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')') {
            --depth;
        }
    }
    return arguments;
}

// linseg at k-rate: each segment lasts its duration × control rate periods rounded; the value
// moves by a fixed step, recomputed from what is left over the last nine periods of a segment. A
// segment of no periods jumps to its value and still takes one period.
std::vector<double> RunLinseg(double start, const std::vector<std::int32_t>& counts,
                              const std::vector<double>& targets, std::size_t periods) {
    std::vector<double> values;
    values.reserve(periods);
    double value = start;
    double step = 0;
    std::int32_t left = 0;                      // periods left in the current segment
    std::size_t remaining = counts.size() + 1;  // segments not yet finished, a null one first
    std::size_t segment = 0;                    // the current segment, 1-based after the null one
    for (std::size_t k = 0; k < periods; ++k) {
        values.push_back(value);
        if (remaining == 0) continue;
        if (--left <= 0) {
            if (--remaining == 0) {
                value = targets[segment - 1];
                continue;
            }
            ++segment;
            left = counts[segment - 1];
            if (left == 0) {
                value = targets[segment - 1];
                continue;
            }
            step = (targets[segment - 1] - value) / left;
            value += step;
            continue;
        }
        if (left < 10) step = (targets[segment - 1] - value) / left;
        value += step;
    }
    return values;
}

// expseg at k-rate: each segment starts at its own value and multiplies it every period by the
// ratio's root for duration × control rate (unrounded), for that number rounded of periods; the
// last segment never ends, so it carries on past its value.
std::vector<double> RunExpseg(const std::vector<double>& points, const std::vector<double>& spans,
                              std::size_t periods) {
    struct Segment {
        double value;
        double factor;
        std::int64_t left;  // wide enough to count down from any 32-bit count without overflow
    };
    std::vector<Segment> segments;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        segments.push_back({points[s], std::pow(points[s + 1] / points[s], 1.0 / spans[s]),
                            TruncateToCount(spans[s] + 0.5)});
    }
    segments.back().left = std::numeric_limits<std::int32_t>::max();

    std::vector<double> values;
    values.reserve(periods);
    std::size_t current = 0;
    for (std::size_t k = 0; k < periods; ++k) {
        while (--segments[current].left < 0) ++current;
        values.push_back(segments[current].value);
        segments[current].value *= segments[current].factor;
    }
    return values;
}

// The first statement line holding linseg or expseg: its opcode and the text after the opcode.
struct EnvelopeLine {
    CurveOpcode opcode;
    std::string_view arguments;
};

std::optional<EnvelopeLine> FindEnvelopeLine(const std::vector<std::string_view>& lines) {
    for (std::string_view line : lines) {
        for (const auto& [word, opcode] :
             {std::pair{std::string_view("linseg"), CurveOpcode::Linseg},
              std::pair{std::string_view("expseg"), CurveOpcode::Expseg}}) {
            const std::size_t at = FindWord(line, word);
            if (at != std::string_view::npos)
                return EnvelopeLine{opcode, line.substr(at + word.size())};
        }
    }
    return std::nullopt;
}

// Each argument's value on `note`, or the refusal of the first that Csound cannot evaluate.
std::variant<std::vector<double>, Refusal> EvaluateArguments(
    const std::vector<std::string_view>& texts, const NoteFields& note) {
    std::vector<double> values;
    for (std::string_view argument : texts) {
        const std::variant<double, ExpressionFault> value = EvaluateExpression(argument, note);
        if (const ExpressionFault* fault = std::get_if<ExpressionFault>(&value)) {
            if (*fault == ExpressionFault::DivisionByZero) {
                return Refusal{"Csound: divisione per zero in " + Quoted(argument) +
                               ", inviluppo non disegnato."};
            }
            if (*fault == ExpressionFault::TooDeep) {
                return Refusal{"L'anteprima non segue più di " + FormatDouble(kMaxNesting) +
                               " parentesi annidate in " + Quoted(argument) +
                               ": inviluppo non disegnato."};
            }
            return Refusal{"Csound non può leggere " + Quoted(argument) +
                           ": l'espressione è incompleta."};
        }
        values.push_back(std::get<double>(value));
    }
    return values;
}

// Csound's checks of the line's shape: a value after every duration and a positive first one.
std::optional<Refusal> CheckLineShape(const std::vector<double>& values,
                                      const std::vector<std::string_view>& texts) {
    if (values.size() < 3 || values.size() % 2 == 0) {
        return Refusal{"Csound rifiuta la riga: dopo l'ultima durata manca il valore."};
    }
    if (!(values[1] > 0)) {
        return Refusal{"Csound non avvia l'inviluppo: la prima durata " + Quoted(texts[1]) +
                       " non è positiva."};
    }
    return std::nullopt;
}

// The note's p3, p4 and p5 as the score writes them.
std::string NoteFieldsText(const NoteFields& note) {
    return "p3 = " + FormatDouble(note.p[2]) + ", p4 = " + FormatDouble(note.p[3]) +
           ", p5 = " + FormatDouble(note.p[4]);
}

// expseg's init error on note `index`: a breakpoint 0, or neighbours of opposite sign. Csound
// tests the product of neighbours, so a product too small for a double refuses the line too.
std::optional<std::string> ExpsegFault(const std::vector<double>& points,
                                       const std::vector<std::string_view>& texts,
                                       const NoteFields& note, std::size_t index) {
    for (std::size_t s = 0; s + 1 < points.size(); ++s) {
        if (points[s] * points[s + 1] > 0) continue;
        std::string why;
        if (points[s] == 0 || points[s + 1] == 0) {
            const std::size_t zero = points[s] == 0 ? s : s + 1;
            why = Quoted(texts[2 * zero]) + " vale 0";
        } else if ((points[s] > 0) != (points[s + 1] > 0)) {
            why = "da " + Quoted(texts[2 * s]) + " (" + FormatShort(points[s]) + ") a " +
                  Quoted(texts[2 * s + 2]) + " (" + FormatShort(points[s + 1]) +
                  ") il segno cambia";
        } else {
            why = Quoted(texts[2 * s]) + " per " + Quoted(texts[2 * s + 2]) +
                  " dà un prodotto troppo vicino a 0 per Csound";
        }
        return "Csound rifiuterà questo expseg: sulla nota " +
               FormatDouble(static_cast<double>(index + 1)) + " " + why +
               ", ma expseg non accetta valori 0 né cambi di segno (" + NoteFieldsText(note) + ").";
    }
    return std::nullopt;
}

// The breakpoints and durations of a line's arguments on `note`, or why Csound cannot start it.
struct LineValues {
    std::vector<double> points;
    std::vector<double> durations;
};

std::variant<LineValues, Refusal> EvaluateLine(const std::vector<std::string_view>& texts,
                                               const NoteFields& note) {
    std::variant<std::vector<double>, Refusal> evaluated = EvaluateArguments(texts, note);
    if (Refusal* refusal = std::get_if<Refusal>(&evaluated)) return std::move(*refusal);
    const std::vector<double>& values = std::get<std::vector<double>>(evaluated);
    if (std::optional<Refusal> refusal = CheckLineShape(values, texts)) return *refusal;
    LineValues line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        (i % 2 == 0 ? line.points : line.durations).push_back(values[i]);
    }
    return line;
}

// The k-rate values over the note's periods, from the breakpoints and durations (seconds).
std::vector<double> RunCurve(CurveOpcode opcode, const std::vector<double>& points,
                             const std::vector<double>& durations, double controlRate,
                             double noteDuration) {
    const double periodCount = std::floor(noteDuration * controlRate + 0.5);
    const std::size_t periods = periodCount > 0 ? static_cast<std::size_t>(periodCount) : 0;
    if (opcode == CurveOpcode::Linseg) {
        std::vector<std::int32_t> counts;
        for (double d : durations) {
            counts.push_back(std::max(TruncateToCount(d * controlRate + 0.5), std::int32_t{0}));
        }
        return RunLinseg(points.front(), counts,
                         std::vector<double>(points.begin() + 1, points.end()), periods);
    }
    std::vector<double> spans;
    for (double d : durations) spans.push_back(d * controlRate);
    return RunExpseg(points, spans, periods);
}

}  // namespace

Preview<EnvelopeCurve> PreviewEnvelope(std::string_view text, double controlRate,
                                       const NoteFields& note) {
    const std::vector<std::string_view> lines = StatementLines(text);
    if (lines.empty()) return std::monostate{};
    const std::optional<EnvelopeLine> line = FindEnvelopeLine(lines);
    if (!line) return Refusal{"Il testo non contiene una riga linseg o expseg."};

    const std::vector<std::string_view> texts = SplitArguments(line->arguments);
    std::variant<LineValues, Refusal> evaluated = EvaluateLine(texts, note);
    if (Refusal* refusal = std::get_if<Refusal>(&evaluated)) return std::move(*refusal);
    const auto& [points, durations] = std::get<LineValues>(evaluated);
    if (line->opcode == CurveOpcode::Expseg) {
        if (std::optional<std::string> fault = ExpsegFault(points, texts, note, 0)) {
            return Refusal{*fault};
        }
    }

    EnvelopeCurve curve;
    curve.opcode = line->opcode;
    curve.controlRate = controlRate;
    curve.noteDuration = note.p[2];
    for (double d : durations) curve.lineDuration += d;
    if (std::floor(note.p[2] * controlRate + 0.5) > kLongestPreviewNote * controlRate) {
        return Refusal{"La nota dura troppo per l'anteprima: p3 = " + FormatDouble(note.p[2]) +
                       " s."};
    }
    curve.values = RunCurve(curve.opcode, points, durations, controlRate, note.p[2]);
    for (double v : curve.values) {
        if (!std::isfinite(v)) {
            return Refusal{"L'inviluppo raggiunge valori infiniti: l'anteprima non lo disegna."};
        }
    }
    return curve;
}

std::optional<ExpsegRefusal> FindExpsegRefusal(std::string_view text,
                                               std::span<const NoteFields> notes) {
    const std::optional<EnvelopeLine> line = FindEnvelopeLine(StatementLines(text));
    if (!line || line->opcode != CurveOpcode::Expseg) return std::nullopt;
    const std::vector<std::string_view> texts = SplitArguments(line->arguments);
    if (texts.size() < 3 || texts.size() % 2 == 0) return std::nullopt;
    // Csound checks the breakpoints whatever the durations are, even a division by zero there;
    // but a duration it cannot read stops the whole orchestra.
    std::vector<std::string_view> breakpoints;
    for (std::size_t i = 0; i < texts.size(); i += 2) breakpoints.push_back(texts[i]);
    for (std::size_t i = 1; i < texts.size(); i += 2) {
        const std::variant<double, ExpressionFault> duration =
            EvaluateExpression(texts[i], NoteFields{});
        const ExpressionFault* fault = std::get_if<ExpressionFault>(&duration);
        if (fault != nullptr && *fault != ExpressionFault::DivisionByZero) return std::nullopt;
    }
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const std::variant<std::vector<double>, Refusal> points =
            EvaluateArguments(breakpoints, notes[i]);
        const auto* values = std::get_if<std::vector<double>>(&points);
        if (values == nullptr) continue;
        if (std::optional<std::string> fault = ExpsegFault(*values, texts, notes[i], i)) {
            return ExpsegRefusal{i, std::move(*fault)};
        }
    }
    return std::nullopt;
}

}  // namespace tivarno
