// SPDX-License-Identifier: GPL-3.0-or-later
// Named rows of data-driven tests: each row prints as its `name` and names its test instance.
#pragma once

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace tivarno::testing {

// A row type of a case table: it has a `name` that converts to a string.
template <typename Row>
concept NamedRow = requires(const Row& row) {
    std::string(row.name);
};

// GoogleTest prints a row by its name ("where GetParam() = fits_exactly"). GoogleTest finds it
// by the row's namespace: bring it there with `using tivarno::testing::PrintTo;`.
template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// Names each instance after its row, as the last argument of INSTANTIATE_TEST_SUITE_P. The
// names must be unique and made of letters, digits and underscores, or GoogleTest refuses them.
struct RowName {
    template <NamedRow Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace tivarno::testing
