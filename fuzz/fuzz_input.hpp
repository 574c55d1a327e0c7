// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a fuzz input as a sequence of choices and box texts, the way a user fills the windows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tivarno {

// Texts a user may well type that sit at the edges of the number readings: beyond the double,
// single and 16-bit ranges, just inside them, hexadecimal and octal, blanks, commas, words,
// non-Latin letters and the ordinary values of the windows.
inline const std::array<std::string, 40>& HostileTexts() {
    static const std::array<std::string, 40> texts{
        "",
        " ",
        ",",
        "1E400",
        "-1E400",
        "1E39",
        "-1E39",
        "3.4E38",
        "3.5E38",
        "2E37",
        "&HFFFFFFFF",
        "&O77777777777",
        "40000",
        "32767.5",
        "-32768",
        "-32769",
        "1E308",
        "1.7976931348623157E308",
        "1E-400",
        "4.9E-324",
        std::string(10000, '7'),
        "1" + std::string(309, '0'),
        "\xce\xb1\xce\xb2\xce\xb3 \xe4\xb9\x90 \xd0\xb6",
        "\t",
        "nan",
        "inf",
        "1,5",
        "e",
        "-",
        ".",
        "0",
        "0.1",
        "0.47",
        "0.5",
        "1",
        "2",
        "8",
        "9",
        "-1",
        "2.5",
    };
    return texts;
}

// The bytes of a fuzz input taken one choice at a time; past the end every byte reads 0.
class FuzzInput {
  public:
    explicit FuzzInput(std::string_view bytes) : bytes_(bytes) {}

    bool done() const { return next_ >= bytes_.size(); }

    std::uint8_t byte() { return done() ? 0 : static_cast<std::uint8_t>(bytes_[next_++]); }

    // A choice among `count` (count > 0).
    int choice(int count) { return byte() % count; }

    // A box text: a byte below 128 picks one of HostileTexts(); otherwise the next byte gives a
    // length and that many bytes follow as typed. A line box holds no carriage return, so one
    // is read as a blank.
    std::string text() {
        const std::uint8_t pick = byte();
        const auto& hostile = HostileTexts();
        if (pick < 128) return hostile[pick % hostile.size()];
        std::string typed;
        for (int length = byte(); length > 0 && !done(); --length) {
            const char c = static_cast<char>(byte());
            typed += c == '\r' ? ' ' : c;
        }
        return typed;
    }

  private:
    std::string_view bytes_;
    std::size_t next_ = 0;
};

}  // namespace tivarno
