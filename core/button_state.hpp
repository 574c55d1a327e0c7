// SPDX-License-Identifier: GPL-3.0-or-later
// What a coloured push button shows: whether it can be pressed and its background colour.
#pragma once

namespace tivarno {

// A background colour by its red, green and blue components, 0..255 each.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;

    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour as the 24-bit value whose bytes are, from high to low, blue, green and red.
constexpr int ToBgr(Rgb colour) {
    return colour.b << 16 | colour.g << 8 | colour.r;
}

inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kGrey{128, 128, 128};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kLightRed{255, 192, 192};
inline constexpr Rgb kLightGrey{192, 192, 192};
inline constexpr Rgb kRed{255, 128, 128};
inline constexpr Rgb kLightGreen{192, 255, 192};
inline constexpr Rgb kDarkGreen{0, 128, 0};
inline constexpr Rgb kCyan{0, 255, 255};

// Enabled state and colour of one button; the window copies both onto the control.
struct ButtonState {
    bool enabled = false;
    Rgb colour;

    friend constexpr bool operator==(const ButtonState&, const ButtonState&) = default;
};

}  // namespace tivarno
