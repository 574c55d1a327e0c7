// SPDX-License-Identifier: GPL-3.0-or-later
// What a preview reader finds in an output text: nothing to show, a picture's data, or a refusal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace tivarno {

// Why the text cannot be drawn as Csound would build it: one Italian sentence for the caption.
struct Refusal {
    std::string message;

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

// How many characters of a text a refusal quotes; a caption is one line under the picture.
inline constexpr std::size_t kQuotedCharacters = 60;

// A text quoted in a refusal: «text», or «its first kQuotedCharacters characters…» for a longer
// one, cut between UTF-8 characters. Bytes that are not UTF-8 are cut at four bytes a character.
inline std::string Quoted(std::string_view text) {
    constexpr std::size_t kQuotedBytes = 4 * kQuotedCharacters;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if ((starts && characters++ == kQuotedCharacters) || i == kQuotedBytes) {
            return "«" + std::string(text.substr(0, i)) + "…»";
        }
    }
    return "«" + std::string(text) + "»";
}

// std::monostate: the text holds nothing to read (empty, blanks or comments only), so the
// picture is empty. T: what Csound would build. Refusal: why it would not, or why it cannot be
// shown.
template <typename T>
using Preview = std::variant<std::monostate, T, Refusal>;

}  // namespace tivarno
