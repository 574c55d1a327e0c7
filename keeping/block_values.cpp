// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/block_values.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace tivarno {

namespace {

// Turns numbers and strings into text and back without loss. Numbers go through to_chars and
// from_chars, which ignore the locale. Strings become quoted ASCII literals made from UTF-16
// units: QuoteBytes decodes UTF-8 into units and gives a byte outside any valid sequence a unit of
// its own, which UnquoteBytes turns back into that byte. The reading functions refuse a whole text
// rather than accept a part of it.
template <typename T>
std::string WriteShortest(T value) {
    std::array<char, 64> buffer{};
    // Without a precision to_chars writes the shortest text that reads back to the same value of
    // the same type. The single 0.1f gives "0.1", but widened to double first it would give
    // "0.10000000149011612".
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

template <typename T>
std::optional<T> ReadShortest(std::string_view text) {
    // from_chars takes no "+" and no blanks; "inf" and "nan" are refused below.
    T value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "1.5x" stops at the x and is refused. The error code covers
    // texts that are no number and those outside the type's range.
    if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

constexpr std::string_view kHex = "0123456789abcdef";

void AppendUnit(std::string& out, char16_t unit) {
    const bool plain = unit >= 0x20 && unit < 0x7f && unit != u'"' && unit != u'\\' &&
                       unit != u'<' && unit != u'>';
    if (plain) {
        out += static_cast<char>(unit);
        return;
    }
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xf];
}

// The code point of the UTF-8 sequence at `bytes[at]` and its length, or none when the bytes
// there are not one valid sequence (overlong, a surrogate, beyond U+10FFFF, cut).
struct Decoded {
    char32_t point;
    std::size_t length;
};
std::optional<Decoded> DecodeUtf8(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return Decoded{lead, 1};
    std::size_t length = 0;
    char32_t point = 0;
    char32_t least = 0;
    // Leads 0xc0 and 0xc1 could only begin overlong forms, and those above 0xf4 only points beyond
    // U+10FFFF, so they match no branch.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, point = lead & 0x1f, least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, point = lead & 0x0f, least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, point = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // Must come before the loop, which reads the continuation bytes without a bound of its own.
    if (at + length > bytes.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return std::nullopt;
        point = point << 6 | (byte(at + i) & 0x3f);
    }
    // `least` is the smallest point that needs this length: the bytes e0 80 80 decode to 0, below
    // 0x800, and are refused as overlong.
    if (point < least || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
        return std::nullopt;
    return Decoded{point, length};
}

// Checks nothing itself: the point must be at most U+10FFFF and no surrogate. UnquoteBytes sorts
// the surrogates out before it calls.
void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xc0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3f));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xe0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (point & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3f));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (point & 0x3f));
    }
}

void AppendPoint(std::u16string& out, char32_t point) {
    if (point < 0x10000) {
        out += static_cast<char16_t>(point);
        return;
    }
    // Splits the 20 bits left into two halves: U+1F600 becomes 0xf600, then the pair 0xd83d
    // 0xde00.
    point -= 0x10000;
    out += static_cast<char16_t>(0xd800 + (point >> 10));
    out += static_cast<char16_t>(0xdc00 + (point & 0x3ff));
}

// Needs at least four characters, which the caller ensures. All four must be hexadecimal digits,
// of either case.
std::optional<char16_t> HexUnit(std::string_view four) {
    unsigned value = 0;
    const auto result = std::from_chars(four.data(), four.data() + 4, value, 16);
    if (result.ec != std::errc() || result.ptr != four.data() + 4) return std::nullopt;
    return static_cast<char16_t>(value);
}

}  // namespace

std::string WriteDouble(double value) {
    return WriteShortest(value);
}

std::string WriteSingle(float value) {
    return WriteShortest(value);
}

std::optional<double> ReadDouble(std::string_view text) {
    return ReadShortest<double>(text);
}

std::optional<float> ReadSingle(std::string_view text) {
    return ReadShortest<float>(text);
}

std::optional<long long> ReadWhole(std::string_view text) {
    // The longest text within the bounds is "-1000000000000000", 17 characters. Longer ones are
    // refused even if they are only padded with zeros.
    if (text.empty() || text.size() > 17) return std::nullopt;
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    if (value > 1'000'000'000'000'000 || value < -1'000'000'000'000'000) return std::nullopt;
    return value;
}

std::string QuoteUnits(std::u16string_view units) {
    std::string out = "\"";
    for (const char16_t unit : units) AppendUnit(out, unit);
    return out + "\"";
}

std::string QuoteBytes(std::string_view bytes) {
    std::u16string units;
    for (std::size_t at = 0; at < bytes.size();) {
        if (const auto decoded = DecodeUtf8(bytes, at)) {
            AppendPoint(units, decoded->point);
            at += decoded->length;
        } else {
            // A byte 0xff becomes the lone unit 0xdcff. Bytes below 0x80 always decode, so these
            // units lie in 0xdc80..0xdcff, and valid UTF-8 cannot produce a lone surrogate, so the
            // two never mix. Only one byte is passed over, and the next is tried as a new start.
            units += static_cast<char16_t>(0xdc00 + static_cast<unsigned char>(bytes[at]));
            ++at;
        }
    }
    return QuoteUnits(units);
}

std::optional<std::u16string> UnquoteUnits(std::string_view literal) {
    if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"') return std::nullopt;
    const std::string_view body = literal.substr(1, literal.size() - 2);
    std::u16string units;
    for (std::size_t at = 0; at < body.size();) {
        const char c = body[at];
        // A bare quote inside the body would mean that the literal ended earlier.
        if (c == '"') return std::nullopt;
        if (c != '\\') {
            // Unescaped characters outside ASCII are accepted, though QuoteUnits never writes
            // them; control characters must be escaped.
            const auto decoded = DecodeUtf8(body, at);
            if (!decoded || decoded->point < 0x20 || decoded->point == 0x7f) return std::nullopt;
            AppendPoint(units, decoded->point);
            at += decoded->length;
            continue;
        }
        if (at + 1 >= body.size()) return std::nullopt;
        const char escape = body[at + 1];
        // Steps past the backslash and the letter, so for "u" the position is now that of the
        // first hexadecimal digit.
        at += 2;
        constexpr std::string_view kShort = "\"\\/bfnrt";
        constexpr std::u16string_view kMeaning = u"\"\\/\b\f\n\r\t";
        // The two strings match by position, so an addition to one needs its partner at the same
        // place in the other.
        if (const auto found = kShort.find(escape); found != std::string_view::npos) {
            units += kMeaning[found];
            continue;
        }
        if (escape != 'u' || at + 4 > body.size()) return std::nullopt;
        const auto unit = HexUnit(body.substr(at, 4));
        if (!unit) return std::nullopt;
        units += *unit;
        at += 4;
    }
    return units;
}

std::optional<std::string> UnquoteBytes(std::string_view literal) {
    const auto units = UnquoteUnits(literal);
    if (!units) return std::nullopt;
    std::string bytes;
    for (std::size_t at = 0; at < units->size(); ++at) {
        const char16_t unit = (*units)[at];
        if (unit >= 0xd800 && unit <= 0xdbff) {
            if (at + 1 >= units->size()) return std::nullopt;
            const char16_t low = (*units)[at + 1];
            if (low < 0xdc00 || low > 0xdfff) return std::nullopt;
            // Joins a pair again: 0xd83d 0xde00 gives 0x10000 + 0xf400 + 0x200, which is U+1F600.
            AppendUtf8(bytes, 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00));
            ++at;
        } else if (unit >= 0xdc80 && unit <= 0xdcff) {
            bytes += static_cast<char>(unit - 0xdc00);
        } else if (unit >= 0xdc00 && unit <= 0xdfff) {
            // Any other low surrogate without a high one before it stands for no byte and no
            // character.
            return std::nullopt;
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

}  // namespace tivarno
