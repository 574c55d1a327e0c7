// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any eight bytes as a double, the formatters against the C library.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/format_double_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto mismatch = tivarno::CheckFormatDouble(bytes)) {
        std::fprintf(stderr, "%s\n", mismatch->c_str());
        std::abort();
    }
    return 0;
}
