// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real Csound in a scratch folder and reads back the numbers it printed there.
#pragma once

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/csound_launch.hpp"
#include "tests/support/temp_folder.hpp"

namespace tivarno::testing {

// Writes `csd` to run.csd in `folder` and runs Csound on it without audio output or displays;
// Csound's messages go to log.txt. True when it exits with 0.
inline bool RunCsoundIn(const TempFolder& folder, const std::string& csd) {
    const std::filesystem::path csdPath = folder.path() / "run.csd";
    std::ofstream(csdPath) << csd;
    const CsoundExit exit = LaunchCsound({"-n", "-d", csdPath.string()});
    std::ofstream(folder.path() / "log.txt") << exit.output;
    return exit.exitStatus == 0;
}

// The numbers of a text file, one a line.
inline std::vector<double> ReadNumbers(const std::filesystem::path& path) {
    std::vector<double> numbers;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        double value = 0;
        std::from_chars(line.data(), line.data() + line.size(), value);
        numbers.push_back(value);
    }
    return numbers;
}

// Csound's messages of the last run in `folder`, to show when a comparison fails.
inline std::string CsoundLog(const TempFolder& folder) {
    std::ifstream in(folder.path() / "log.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace tivarno::testing
