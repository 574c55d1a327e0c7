// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' fixture files (tests/fixtures): expected output texts and tables of named lines.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tivarno::testing {

// The lines of fixture `name`, without their breaks: a file line ends at LF, and a CR before it
// is dropped, so a checkout with CR LF reads the same. A missing fixture fails the running test
// and gives no lines.
std::vector<std::string> FixtureLines(const std::string& name);

// The fixture's lines joined with CR LF, without a break after the last, as an output box holds
// them. A missing fixture fails the running test and gives a text no compile writes.
std::string ReadFixture(const std::string& name);

// The fixture's "name<TAB>text" lines: a case table kept as a file. A line without a tab is a
// name with an empty text.
std::vector<std::pair<std::string, std::string>> NamedLines(const std::string& name);

}  // namespace tivarno::testing
