// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a typed text, ParseValue and the formatters against the reference.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/parse_value_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto mismatch = tivarno::CheckParseValue(text)) {
        std::fprintf(stderr, "%s\n", mismatch->c_str());
        std::abort();
    }
    return 0;
}
