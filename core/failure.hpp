// SPDX-License-Identifier: GPL-3.0-or-later
// The one failure every layer reports: a number beyond the range of where it must go.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace tivarno {

// Where the number beyond the range stands: in a box's own text, which correcting that box
// mends, or in a value computed from boxes and from values stored by an earlier click.
enum class OverflowSource { BoxText, Computed };

// What overflowed and in which box (or field): `box` is the name the user sees ("P4", "N.Tab",
// "K1"), `text` what stood there or what was computed.
struct Overflow {
    std::string box;
    std::string text;
    OverflowSource source = OverflowSource::BoxText;

    friend bool operator==(const Overflow&, const Overflow&) = default;
};

// The short Italian message a window shows for an overflow:
// "Numero fuori dall'intervallo ammesso: P4 = 1E400".
std::string OverflowMessage(const Overflow& overflow);

// A value or the failure that prevented it: in the logic layers an overflow, in the windows and
// the tools a failure record of their own. Callers must look before they take the value.
template <typename T, typename Failure = Overflow>
class Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(Failure failure) : state_(std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    const Failure& failure() const { return std::get<1>(state_); }

  private:
    std::variant<T, Failure> state_;
};

// The value of an operation that gives nothing but its success: Result<Done, ...>.
struct Done {};

}  // namespace tivarno
