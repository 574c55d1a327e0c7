// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting the program's texts and Csound's output into lines, whatever their line breaks.
#pragma once

#include <string_view>
#include <vector>

namespace tivarno::testing {

// The lines of `text` without their breaks (LF or CR LF); a final break opens no further line.
// The views point into `text`.
inline std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace tivarno::testing
