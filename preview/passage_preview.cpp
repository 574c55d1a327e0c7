#include "preview/passage_preview.hpp"

#include <string>

#include "preview/csound_text.hpp"

namespace tivarno {

Preview<std::vector<PassageNote>> PreviewPassage(std::string_view text) {
    std::vector<PassageNote> notes;
    for (std::string_view line : StatementLines(text)) {
        std::vector<std::string_view> fields = SplitFields(line);
        if (fields.front().front() != 'i') continue;
        // "i1" and "i 1" both name instrument 1.
        if (fields.front().size() > 1) {
            fields.front().remove_prefix(1);
        } else {
            fields.erase(fields.begin());
        }
        std::vector<double> p;  // p[0] is p1
        for (std::string_view field : fields) {
            const std::optional<double> value = ReadCsoundNumber(field);
            if (!value) {
                return Refusal{"Csound non legge «" + std::string(field) +
                               "» come numero nella riga «" + std::string(line) + "»."};
            }
            p.push_back(*value);
        }
        auto field = [&](std::size_t index) { return index < p.size() ? p[index] : 0.0; };
        PassageNote note{field(1), field(2), field(3), field(4), std::nullopt};
        if (p.size() > 5) note.pan = p[5];
        notes.push_back(note);
    }
    if (notes.empty()) return std::monostate{};
    return notes;
}

}  // namespace tivarno
