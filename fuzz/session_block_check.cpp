// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/session_block_check.hpp"

#include <algorithm>
#include <variant>

#include "keeping/kept_session.hpp"

namespace tivarno {

// Reads a text with ReadKeptSession and checks whichever outcome it gives. A refusal must carry a
// one-line message and a line or version that fits its kind. A session is written with
// SessionBlock, read again behind a closing CsoundSynthesizer tag and written once more, and both
// the session and the block must come out equal.
std::optional<std::string> CheckSessionBlock(std::string_view input) {
    const auto read = ReadKeptSession(input);
    if (const auto* refusal = std::get_if<SessionRefusal>(&read)) {
        const std::string message = RefusalMessage(*refusal);
        if (message.empty() || message.find_first_of("\r\n") != std::string::npos)
            return "refusal message not one line: " + message;
        const int lines = 1 + static_cast<int>(std::count(input.begin(), input.end(), '\n'));
        if (refusal->kind == SessionRefusal::Kind::Damaged &&
            (refusal->line < 1 || refusal->line > lines + 1 || refusal->reason.empty()))
            return "damage at no line of the text: " + message;
        if (refusal->kind == SessionRefusal::Kind::Newer &&
            refusal->version <= kSessionFormatVersion)
            return "a known version refused as newer: " + message;
        return std::nullopt;
    }
    const KeptSession& session = std::get<KeptSession>(read);
    const std::string block = SessionBlock(session);
    const auto again = ReadKeptSession("</CsoundSynthesizer>\r\n" + block);
    const auto* back = std::get_if<KeptSession>(&again);
    if (back == nullptr) return "a session read does not read back once written:\n" + block;
    if (!(*back == session) || SessionBlock(*back) != block)
        return "a session read reads back changed:\n" + block;
    return std::nullopt;
}

}  // namespace tivarno
