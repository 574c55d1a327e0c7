// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a saved .csd, read for its kept session as "Apri…" reads it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/session_block_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto mismatch = tivarno::CheckSessionBlock(text)) {
        std::fprintf(stderr, "%s\n", mismatch->c_str());
        std::abort();
    }
    return 0;
}
