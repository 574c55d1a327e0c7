// SPDX-License-Identifier: GPL-3.0-or-later
// The program icon's pictures as runs of pixels, written from data/icons at build time
// (tools/icon_runs), so that showing the icon decodes no PNG. The pixels are straight ARGB, those
// the toolkit gives a window system for the files' pictures.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tivarno {

// A run is one word, its length with kIconRunRepeated set when the one pixel after it stands for
// all of it, then its pixel or its pixels; runs stop at the end of each row.
inline constexpr std::uint32_t kIconRunRepeated = 0x80000000u;

// One picture: its side in pixels and its runs.
struct IconRuns {
    int size;
    std::span<const std::uint32_t> words;
};

// 16, 32, 48, 64, 128 and 256 pixels.
inline constexpr std::size_t kIconRunSizes = 6;
extern const std::array<IconRuns, kIconRunSizes> kIconRuns;

}  // namespace tivarno
