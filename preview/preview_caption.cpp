// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/preview_caption.hpp"

#include <algorithm>
#include <cmath>

#include "core/numeric_text.hpp"

namespace tivarno {
namespace {

// Builds the captions from the previews. TableCaption, EnvelopeCaption and PassageCaption each
// return a refusal's own message first, then a fixed sentence for an empty box, and only then
// describe the data. Numbers go through FormatShort where four digits are enough, and through
// Written where the passage's digits must be kept. Table and passage captions open with
// MisreadCaption, which is empty when there is nothing to report.
std::string Count(std::int64_t count) {
    return FormatDouble(static_cast<double>(count));
}

// The range of `values` as "A–B", or "A" when all are equal, each as `format` writes it.
template <typename Values>
std::string Range(const Values& values, std::string (*format)(double) = &FormatShort) {
    // The iterators are dereferenced at once, so `values` must not be empty; callers check this or
    // know it.
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const std::string first = format(*low);
    const std::string last = format(*high);
    // The texts are compared, not the numbers: under FormatShort 0.99999 and 1 both read "1" and
    // give a single value.
    return first == last ? first : first + "–" + last;
}

// A passage's value as the passage writes it, every digit kept.
std::string Written(double value) {
    return FormatDouble(value);
}

}  // namespace

std::string MisreadCaption(const std::vector<MisreadField>& misread) {
    if (misread.empty()) return {};
    const MisreadField& first = misread.front();
    const std::string field = "p" + Count(static_cast<std::int64_t>(first.pField));
    std::string caption;
    // When the stop character is the field's first, as in "x", no part of the field was read and
    // there is no value to report. In "1,5" the stop is the comma, so the value read before it is
    // given.
    if (first.stop && first.token.front() == *first.stop) {
        caption = "Csound ignora la riga da " + field + " " + Quoted(first.token);
    } else {
        caption = "Csound legge " + field + " " + Quoted(first.token) + " come " +
                  FormatDouble(first.value);
    }
    if (first.stop) {
        caption += (first.token.front() == *first.stop ? "" : " e ignora il resto della riga");
        caption += ": " + Quoted("sread: unexpected char " + std::string(1, *first.stop));
    } else {
        caption +=
            " e avvisa: " + Quoted("swrite: … " + field + " has illegal number  " + first.token);
    }
    // The first field is already described, so two entries leave one other, in the singular, and
    // three give "altri 2 campi".
    if (misread.size() == 2) caption += " (e così un altro campo)";
    if (misread.size() > 2) {
        caption +=
            " (e così altri " + Count(static_cast<std::int64_t>(misread.size() - 1)) + " campi)";
    }
    // The trailing space lets the caller append its own sentence directly.
    return caption + ". ";
}

// Four significant digits are all a reader of a picture needs.
std::string FormatShort(double value) {
    // Zero must leave here, because its logarithm is minus infinity.
    if (value == 0 || !std::isfinite(value)) return "0";
    // The unit is the place of the fourth significant digit. For 44.1234 the logarithm's floor is
    // 1, the unit 0.01, and 4412.34 rounds to 4412, giving 44.12.
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(value))) - 3);
    return FormatDouble(std::round(value / unit) * unit);
}

std::string TableCaption(const Preview<TablePicture>& preview) {
    if (const Refusal* refusal = std::get_if<Refusal>(&preview)) return refusal->message;
    const TablePicture* table = std::get_if<TablePicture>(&preview);
    // Neither a refusal nor a table leaves only the empty alternative.
    if (table == nullptr) return "Nessuna tabella: il riquadro è vuoto.";
    const std::int64_t size = static_cast<std::int64_t>(table->points.size());
    std::string caption =
        MisreadCaption(table->misread) + "Tabella " + Count(table->tableNumber) + ": ";
    if (table->coveredCount < size) {
        caption += Count(table->coveredCount) + " punti su " + Count(size) + " coperti, " +
                   Count(size - table->coveredCount) + " a 0";
    } else {
        caption += "tutti i " + Count(size) + " punti coperti";
    }
    return caption + (table->normalised ? ", normalizzata." : ", non normalizzata.");
}

// The p-fields shown come from `note`, not from the curve, so the caller must pass the note the
// preview was evaluated on.
std::string EnvelopeCaption(const Preview<EnvelopeCurve>& preview, const NoteFields& note,
                            std::string_view noteName) {
    if (const Refusal* refusal = std::get_if<Refusal>(&preview)) return refusal->message;
    const EnvelopeCurve* curve = std::get_if<EnvelopeCurve>(&preview);
    if (curve == nullptr) return "Nessun inviluppo: il riquadro è vuoto.";
    // p is indexed from 0, so p[2] is p3.
    std::string caption = std::string(curve->opcode == CurveOpcode::Linseg ? "linseg" : "expseg") +
                          " su p3 = " + FormatShort(note.p[2]) +
                          ", p4 = " + FormatShort(note.p[3]) + ", p5 = " + FormatShort(note.p[4]);
    if (!noteName.empty()) caption += " (" + std::string(noteName) + ")";
    caption += ", kr " + FormatShort(curve->controlRate);
    // A very short note can have no control periods: 0.0001 s at 4410 rounds to 0 values, and
    // Range cannot take an empty list.
    if (!curve->values.empty()) caption += ": " + Range(curve->values);
    // The program's lines fill p3 exactly, up to the rounding of their fractions.
    const double tolerance = 1e-9 * curve->noteDuration;
    // With p3 = 1, durations adding up to 1.052 are reported as running past the note, while a
    // difference of 1e-12 passes in silence.
    if (curve->lineDuration > curve->noteDuration + tolerance) {
        caption += ", durate " + FormatShort(curve->lineDuration) + ": oltre la nota";
    } else if (curve->lineDuration < curve->noteDuration - tolerance) {
        caption += ", durate " + FormatShort(curve->lineDuration) + ": meno della nota";
    }
    return caption + ".";
}

std::string PassageCaption(const Preview<std::vector<PassageNote>>& preview) {
    if (const Refusal* refusal = std::get_if<Refusal>(&preview)) return refusal->message;
    const auto* notes = std::get_if<std::vector<PassageNote>>(&preview);
    if (notes == nullptr) return "Nessuna nota: il riquadro è vuoto.";
    std::vector<double> times, frequencies, amplitudes, pans;
    for (const PassageNote& note : *notes) {
        times.push_back(note.start);
        // Both ends of each note go in, so the range runs from the earliest to the latest: notes
        // at 0 and 1.5, each lasting 2, give "0–3.5 s".
        times.push_back(note.start + note.duration);
        frequencies.push_back(note.frequency);
        amplitudes.push_back(note.amplitude);
        if (note.pan) pans.push_back(*note.pan);
    }
    // Joined in note order, so the field MisreadCaption describes is the first in the passage and
    // its count covers all the notes.
    std::vector<MisreadField> misread;
    for (const PassageNote& note : *notes) {
        misread.insert(misread.end(), note.misread.begin(), note.misread.end());
    }
    // Range is given filled lists here because PreviewPassage returns the empty alternative, not
    // an empty vector, when there are no notes.
    std::string caption =
        MisreadCaption(misread) + Count(static_cast<std::int64_t>(notes->size())) +
        (notes->size() == 1 ? " nota, " : " note, ") + Range(times, Written) + " s, " +
        Range(frequencies, Written) + " Hz, ampiezze " + Range(amplitudes, Written);
    // Pans are gathered only from notes that carry one, so this list may be empty and needs its
    // own check.
    if (!pans.empty()) caption += ", pan " + Range(pans, Written);
    return caption + ".";
}

}  // namespace tivarno
