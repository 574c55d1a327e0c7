// SPDX-License-Identifier: GPL-3.0-or-later
// Reads any text as the three pictures' readers do: each gives an empty picture, a picture or a
// refusal with a one-line caption.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tivarno {

// The first byte of `input` chooses what the text begins with (nothing, an "i" statement, a
// GEN07 f statement or a linseg line) so that every reader's deeper paths are reached; the rest
// is the text. All three readers read it. Each caption must be non-empty, one line and short
// (a refusal quotes only the start of a long text), and a picture's values finite where its
// caption names them. Empty optional: all held; otherwise what did not.
std::optional<std::string> CheckPreviewText(std::string_view input);

}  // namespace tivarno
