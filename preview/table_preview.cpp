// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/table_preview.hpp"

#include <bit>
#include <cmath>
#include <optional>
#include <string>

#include "preview/csound_text.hpp"

namespace tivarno {
namespace {

// Csound rounds the number, size and GEN fields to the nearest whole number, halves away from 0.
std::optional<std::int32_t> RoundField(double value) {
    const double rounded = std::round(value);
    if (!(std::fabs(rounded) < 2147483648.0)) return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

// The points GEN07 writes from the value and length fields (p5 on) into a zeroed table of
// `length` points plus the guard point; returns how many points the segments wrote. The lengths
// are known not to be negative.
std::int32_t FillSegments(const std::vector<double>& fields, std::vector<double>& table) {
    const std::size_t length = table.size() - 1;
    const std::size_t segments = fields.empty() ? 0 : (fields.size() - 1) / 2;
    std::size_t written = 0;
    double value = 0;
    for (std::size_t s = 0; s < segments; ++s) {
        value = fields[2 * s];
        std::int32_t count = TruncateToCount(fields[2 * s + 1]);
        if (count == 0) continue;
        const double step = (fields[2 * s + 2] - value) / count;
        while (count-- > 0) {
            table[written++] = value;
            value += step;
            // The segments may reach the guard point, never beyond it.
            if (written > length) return static_cast<std::int32_t>(written);
        }
    }
    // Segments that fill the table exactly carry on into the guard point.
    if (written == length) table[length] = value;
    return static_cast<std::int32_t>(written);
}

}  // namespace

Preview<TablePicture> PreviewTable(std::string_view text) {
    const std::vector<std::string_view> lines = StatementLines(text);
    if (lines.empty()) return std::monostate{};
    const std::optional<std::vector<std::string_view>> fields = StatementFields(lines.front(), 'f');
    if (!fields) return Refusal{"Il testo non è un'istruzione f di Csound."};
    const std::vector<std::string_view>& tokens = *fields;
    auto read = ReadStatementValues(tokens);
    if (const std::string_view* bad = std::get_if<std::string_view>(&read)) {
        return Refusal{"Csound non legge " + Quoted(*bad) + " come numero."};
    }
    const std::vector<double>& p = std::get<StatementValues>(read).p;  // p[0] is p1
    if (p.size() <= 4) return Refusal{"Csound rifiuta la tabella: mancano dei campi."};

    const std::optional<std::int32_t> number = RoundField(p[0]);
    if (!number || *number <= 0) {
        return Refusal{"Con il numero " + Quoted(tokens[0]) +
                       " Csound non costruisce una tabella."};
    }
    const std::optional<std::int32_t> generator = RoundField(p[3]);
    if (!generator || (*generator != 7 && *generator != -7)) {
        return Refusal{"L'anteprima disegna solo le tabelle GEN07, non GEN " + Quoted(tokens[3]) +
                       "."};
    }

    const std::optional<std::int32_t> size = RoundField(p[2]);
    if (!size || *size == 0) {
        return Refusal{"Csound rifiuta la dimensione " + Quoted(tokens[2]) + " per GEN07."};
    }
    // An odd, negative or non-power-of-two size asks for the guard point to extend the table;
    // otherwise it repeats the first point. An odd size loses its last point to the guard.
    std::int64_t length = *size;
    bool extendedGuard = false;
    if (length < 0) {
        extendedGuard = true;
        length = -length;
    } else {
        extendedGuard = (length & 1) != 0;
        length &= ~std::int64_t{1};
    }
    if (length <= 0) return Refusal{"Csound rifiuta la dimensione " + Quoted(tokens[2]) + "."};
    if (length > kLargestPreviewTable) {
        return Refusal{"La tabella di " + std::string(tokens[2]) +
                       " punti è troppo grande per l'anteprima."};
    }
    if (!std::has_single_bit(static_cast<std::uint64_t>(length))) extendedGuard = true;

    const std::vector<double> segmentFields(p.begin() + 4, p.end());
    for (std::size_t k = 1; k + 1 < segmentFields.size(); k += 2) {
        if (TruncateToCount(segmentFields[k]) < 0) {
            return Refusal{"Csound rifiuta la tabella: la lunghezza " + Quoted(tokens[4 + k]) +
                           " è negativa."};
        }
    }

    std::vector<double> table(static_cast<std::size_t>(length) + 1, 0.0);
    const std::int32_t written = FillSegments(segmentFields, table);
    if (!extendedGuard) table.back() = table.front();

    TablePicture picture;
    picture.tableNumber = *number;
    picture.normalised = *generator > 0;
    if (picture.normalised) {
        double largest = 0;
        for (double v : table) largest = std::fmax(largest, std::fabs(v));
        // Csound multiplies by the reciprocal, which can differ from a division in the last bit.
        if (largest != 0 && largest != 1) {
            const double scale = 1 / largest;
            for (double& v : table) v *= scale;
        }
    }
    table.pop_back();
    picture.points = std::move(table);
    picture.coveredCount = std::min(written, static_cast<std::int32_t>(length));
    picture.misread = std::move(std::get<StatementValues>(read).misread);
    return picture;
}

}  // namespace tivarno
