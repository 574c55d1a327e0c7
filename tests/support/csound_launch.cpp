// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/csound_launch.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Starts a child program with posix_spawn, gathers its output through one pipe and then collects
// its exit status. LaunchCsound only supplies the program's path; LaunchProgram does the work and
// hands the child this process's environment.
extern char** environ;

namespace tivarno::testing {

namespace {

// Reads the child's merged stdout and stderr to the end.
std::string Drain(int fd) {
    std::string output;
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is tried again; end of file or another error ends the
        // loop and keeps what came so far.
        if (n > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    return output;
}

}  // namespace

const std::string& CsoundProgram() {
    static const std::string program = TIVARNO_CSOUND;
    return program;
}

bool CsoundAvailable() {
    return access(CsoundProgram().c_str(), X_OK) == 0;
}

CsoundExit LaunchCsound(const std::vector<std::string>& arguments) {
    return LaunchProgram(CsoundProgram(), arguments);
}

CsoundExit LaunchProgram(const std::string& program, const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    // Both pipe ends close on exec, so the child keeps only the copies made by dup2 below.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {-1, "could not open a pipe"};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);

    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into `words`, which must not change or go away before the spawn.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this write end stays open, Drain would never see end of file.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return {-1, program + " could not be started: " + std::strerror(spawned)};
    }

    CsoundExit exit;
    // Draining comes before waitpid, since a child facing a full pipe would block and never exit.
    exit.output = Drain(pipeEnds[0]);
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit with 3 gives 3; death by a signal gives -1, with the output kept.
    exit.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exit;
}

}  // namespace tivarno::testing
