// SPDX-License-Identifier: GPL-3.0-or-later
#include "envelope/k1.hpp"

#include "core/numeric_text.hpp"

namespace tivarno {

namespace {

Overflow K1Overflow(std::string_view k1Text) {
    return Overflow{"K1", std::string(k1Text)};
}

}  // namespace

Result<float> ReadK1(std::string_view k1Text) {
    const std::optional<double> parsed = ParseValue(k1Text);
    if (!parsed) return K1Overflow(k1Text);
    const std::optional<float> single = ToSingle(*parsed);
    if (!single) return K1Overflow(k1Text);
    return *single;
}

Result<std::string> K1ProductText(float k1, float value, std::string_view k1Text) {
    // Two singles multiply exactly in double, so the only rounding is the one to single.
    const std::optional<float> product = ToSingle(static_cast<double>(k1) * value);
    if (!product) return K1Overflow(k1Text);
    return FormatSingle(*product);
}

}  // namespace tivarno
