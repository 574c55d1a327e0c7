// Runs the real Csound on a small orchestra and score, and reads back the numbers it printed.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tivarno::testing {

inline constexpr const char* kCsound = "/usr/bin/csound";

inline bool CsoundAvailable() {
    return access(kCsound, X_OK) == 0;
}

// A fresh folder for one run's files, removed with the object.
class RunFolder {
  public:
    RunFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tivarno-preview-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~RunFolder() { std::filesystem::remove_all(path_); }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Writes `csd` to run.csd in `folder` and runs Csound on it without audio output or displays,
// with fixed arguments and no shell; Csound's messages go to log.txt. True when it exits with 0.
inline bool RunCsound(const RunFolder& folder, const std::string& csd) {
    const std::filesystem::path csdPath = folder.path() / "run.csd";
    const std::string logPath = (folder.path() / "log.txt").string();
    std::ofstream(csdPath) << csd;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
        }
        const std::string file = csdPath.string();
        execl(kCsound, kCsound, "-n", "-d", file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
inline std::string CsoundLog(const RunFolder& folder) {
    std::ifstream in(folder.path() / "log.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace tivarno::testing
