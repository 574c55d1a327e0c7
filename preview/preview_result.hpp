// SPDX-License-Identifier: GPL-3.0-or-later
// What a preview reader finds in an output text: nothing to show, a picture's data, or a refusal.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace tivarno {

// Why the text cannot be drawn as Csound would build it: one Italian sentence for the caption.
struct Refusal {
    std::string message;

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

// A text quoted in a refusal: «text».
inline std::string Quoted(std::string_view text) {
    return "«" + std::string(text) + "»";
}

// std::monostate: the text holds nothing to read (empty, blanks or comments only), so the
// picture is empty. T: what Csound would build. Refusal: why it would not, or why it cannot be
// shown.
template <typename T>
using Preview = std::variant<std::monostate, T, Refusal>;

}  // namespace tivarno
