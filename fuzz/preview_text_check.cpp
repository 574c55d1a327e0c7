// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/preview_text_check.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <variant>

#include "preview/envelope_preview.hpp"
#include "preview/passage_preview.hpp"
#include "preview/preview_caption.hpp"
#include "preview/table_preview.hpp"

namespace tivarno {
namespace {

// Feeds one text to PreviewPassage, PreviewTable, PreviewEnvelope and FindExpsegRefusal and
// reports the first caption or picture that breaks a rule. The first input byte, modulo 4, picks
// one of these beginnings and the rest follows it, so byte 2 gives a text starting with "f1 0 16
// -7 ". The text goes to each reader whichever beginning was picked, so they also meet statements
// of another kind.
constexpr std::array<std::string_view, 4> kBeginnings{"", "i1 0 ", "f1 0 16 -7 ", "k1 linseg "};

// Room for the longest fixed sentence (the expseg warning, with its note's fields) with two
// quoted texts of at most 240 bytes each.
constexpr std::size_t kLongestCaption = 800;

std::optional<std::string> CheckCaption(std::string_view reader, const std::string& caption) {
    if (caption.empty()) return std::string(reader) + ": empty caption";
    if (caption.find_first_of("\r\n") != std::string::npos) {
        return std::string(reader) + ": caption of more than one line: " + caption;
    }
    if (caption.size() > kLongestCaption) {
        return std::string(reader) + ": caption of " + std::to_string(caption.size()) +
               " bytes: " + caption.substr(0, kLongestCaption);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckPreviewText(std::string_view input) {
    // Without a first byte there is nothing to choose the beginning by.
    if (input.empty()) return std::nullopt;
    // The cast keeps the index in 0..3: where char is signed, a byte above 0x7f would be negative
    // and so could its remainder be.
    const std::string text = std::string(kBeginnings[static_cast<unsigned char>(input[0]) % 4]) +
                             std::string(input.substr(1));

    const auto passage = PreviewPassage(text);
    if (auto problem = CheckCaption("passage", PassageCaption(passage))) return problem;

    const auto table = PreviewTable(text);
    if (auto problem = CheckCaption("table", TableCaption(table))) return problem;
    if (const auto* picture = std::get_if<TablePicture>(&table)) {
        if (picture->coveredCount < 0 ||
            picture->coveredCount > static_cast<std::int32_t>(picture->points.size())) {
            return "table: " + std::to_string(picture->coveredCount) + " points covered of " +
                   std::to_string(picture->points.size());
        }
    }

    const NoteFields note;
    const auto envelope = PreviewEnvelope(text, kPreviewControlRate, note);
    if (auto problem = CheckCaption("envelope", EnvelopeCaption(envelope, note))) return problem;
    if (const auto* curve = std::get_if<EnvelopeCurve>(&envelope)) {
        for (double value : curve->values) {
            if (!std::isfinite(value)) return std::string("envelope: a value not finite drawn");
        }
    }
    // Besides the default note, one with zeros and enormous values of both signs, since the expseg
    // message may carry the note's fields and must still fit the limit.
    const NoteFields notes[] = {note, NoteFields{{1, 0, 1e300, -1e300, 0}}};
    if (const auto refused = FindExpsegRefusal(text, notes)) {
        if (auto problem = CheckCaption("expseg", refused->message)) return problem;
    }
    return std::nullopt;
}

}  // namespace tivarno
