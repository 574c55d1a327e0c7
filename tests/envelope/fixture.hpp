// Expected output texts kept as small files, one output line per file line.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace tivarno::testing {

// The fixture's lines joined with CR LF, without a break after the last, as the output box holds
// them. An unreadable file gives a text no compile writes.
inline std::string ReadFixture(const std::string& name) {
    std::ifstream file(std::string(TIVARNO_FIXTURES) + "/" + name, std::ios::binary);
    if (!file) return "<missing fixture " + name + ">";
    std::stringstream content;
    content << file.rdbuf();
    std::string text = content.str();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::string joined;
    for (char c : text) {
        if (c == '\n') joined += '\r';
        joined += c;
    }
    return joined;
}

}  // namespace tivarno::testing
