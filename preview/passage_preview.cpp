// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/passage_preview.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "preview/csound_text.hpp"

namespace tivarno {

Preview<std::vector<PassageNote>> PreviewPassage(std::string_view text) {
    std::vector<PassageNote> notes;
    for (std::string_view line : StatementLines(text)) {
        const std::optional<std::vector<std::string_view>> fields = StatementFields(line, 'i');
        if (!fields) continue;
        auto read = ReadStatementValues(*fields);
        if (const std::string_view* bad = std::get_if<std::string_view>(&read)) {
            return Refusal{"Csound non legge " + Quoted(*bad) + " come numero nella riga " +
                           Quoted(line) + "."};
        }
        const std::vector<double>& p = std::get<StatementValues>(read).p;  // p[0] is p1
        auto field = [&](std::size_t index) { return index < p.size() ? p[index] : 0.0; };
        PassageNote note{field(1), field(2), field(3), field(4), std::nullopt, {}};
        if (p.size() > 5) note.pan = p[5];
        note.misread = std::move(std::get<StatementValues>(read).misread);
        notes.push_back(note);
    }
    if (notes.empty()) return std::monostate{};
    return notes;
}

std::vector<PassageBar> PassageBars(const std::vector<PassageNote>& notes) {
    std::vector<PassageBar> bars;
    for (const PassageNote& note : notes) {
        const auto same = std::find_if(bars.begin(), bars.end(), [&](const PassageBar& bar) {
            const PassageNote& held = bar.note;
            return held.start == note.start && held.duration == note.duration &&
                   held.frequency == note.frequency && held.amplitude == note.amplitude &&
                   held.pan == note.pan;
        });
        if (same != bars.end()) {
            ++same->count;
        } else {
            bars.push_back(PassageBar{note, 1});
        }
    }
    std::stable_sort(bars.begin(), bars.end(), [](const PassageBar& a, const PassageBar& b) {
        return std::fabs(a.note.amplitude) > std::fabs(b.note.amplitude);
    });
    return bars;
}

}  // namespace tivarno
