// SPDX-License-Identifier: GPL-3.0-or-later
#include "audition/csound_messages.hpp"

namespace tivarno {

std::string FirstErrorLine(std::string_view messages) {
    std::size_t at = 0;
    while (at < messages.size()) {
        std::size_t end = messages.find_first_of("\r\n", at);
        if (end == messages.npos) end = messages.size();
        const std::string_view line = messages.substr(at, end - at);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != line.npos) {
            const std::size_t last = line.find_last_not_of(" \t");
            return std::string(line.substr(first, last - first + 1));
        }
        at = end + 1;
    }
    return {};
}

std::string_view AfterFirstLine(std::string_view text) {
    const std::size_t end = text.find('\n');
    return end == text.npos ? std::string_view() : text.substr(end + 1);
}

}  // namespace tivarno
