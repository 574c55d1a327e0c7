// SPDX-License-Identifier: GPL-3.0-or-later
// Times whole processes side by side: runs a baseline and one or more commands in turn, N times
// each, interleaved, and prints for each the median time from process start to first paint, the
// median processor time used by then (steadier than the wall time on a busy machine), the median
// peak resident memory, and their ratios to the baseline's; and what its windows' backing stores
// take, the part of the memory that the windows' sizes fix.
//
//   startup_ratio RUNS BASELINE COMMAND [COMMAND...]
//
// Each command must write on its standard output the steady-clock time in nanoseconds at which
// it was first painted, the processor time in microseconds it had used by then and its windows'
// backing stores in KiB (the probes do), then end with status 0.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Sample {
    double paintSeconds;  // process start to first paint
    double cpuSeconds;    // processor time used by the first paint
    long peakKiB;
    long pixelsKiB;  // the windows' backing stores
};

Sample RunOnce(const char* path) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // The toolkit's notes on stderr would only blur the timings.
        int null = open("/dev/null", O_WRONLY);
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        close(pipeEnds[0]);
        execl(path, path, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    std::int64_t paintNs = 0;
    std::int64_t cpuUs = 0;
    long pixelsKiB = 0;
    const char* const last = said.data() + said.size();
    const auto [afterPaint, paintError] = std::from_chars(said.data(), last, paintNs);
    const char* cpuStart = afterPaint == last ? last : afterPaint + 1;
    const auto [afterCpu, cpuError] = std::from_chars(cpuStart, last, cpuUs);
    const char* pixelsStart = afterCpu == last ? last : afterCpu + 1;
    const auto [afterPixels, pixelsError] = std::from_chars(pixelsStart, last, pixelsKiB);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || paintError != std::errc{} ||
        cpuError != std::errc{} || pixelsError != std::errc{}) {
        std::fprintf(stderr, "%s failed (status %d, output \"%s\")\n", path, status, said.c_str());
        std::exit(1);
    }
    const std::int64_t startNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    return {static_cast<double>(paintNs - startNs) * 1e-9, static_cast<double>(cpuUs) * 1e-6,
            usage.ru_maxrss, pixelsKiB};
}

template <typename T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS BASELINE COMMAND [COMMAND...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const auto commands = static_cast<std::size_t>(argc - 2);
    std::vector<std::vector<double>> seconds(commands);
    std::vector<std::vector<double>> cpu(commands);
    std::vector<std::vector<long>> memory(commands);
    std::vector<long> pixels(commands);
    for (std::size_t c = 0; c < commands; ++c) RunOnce(argv[2 + c]);  // warm-up
    for (int r = 0; r < runs; ++r) {
        for (std::size_t c = 0; c < commands; ++c) {
            const Sample s = RunOnce(argv[2 + c]);
            seconds[c].push_back(s.paintSeconds);
            cpu[c].push_back(s.cpuSeconds);
            memory[c].push_back(s.peakKiB);
            pixels[c] = s.pixelsKiB;
        }
    }
    const double baseTime = Median(seconds[0]);
    const double baseCpu = Median(cpu[0]);
    const long baseMemory = Median(memory[0]);
    std::printf("%d interleaved runs each, medians\n", runs);
    std::printf("%-16s %14s %7s %12s %7s %10s %7s %11s\n", "command", "first paint ms", "ratio",
                "CPU ms", "ratio", "peak KiB", "ratio", "pixels KiB");
    for (std::size_t c = 0; c < commands; ++c) {
        const double t = Median(seconds[c]);
        const double u = Median(cpu[c]);
        const long m = Median(memory[c]);
        std::string name = argv[2 + c];
        name = name.substr(name.find_last_of('/') + 1);
        std::printf("%-16s %14.1f %7.2f %12.1f %7.2f %10ld %7.2f %11ld\n", name.c_str(), t * 1000,
                    t / baseTime, u * 1000, u / baseCpu, m,
                    static_cast<double>(m) / static_cast<double>(baseMemory), pixels[c]);
    }
    return 0;
}
