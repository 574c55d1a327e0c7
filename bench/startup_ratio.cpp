// Times whole processes side by side: runs a command and a baseline in turn, N times each, and
// prints the median wall time and peak resident memory of each and their ratios.
//
//   startup_ratio RUNS BASELINE COMMAND [COMMAND2]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Sample {
    double seconds;
    long peakKiB;
};

Sample RunOnce(const char* path) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // The toolkit's notes on stderr would only blur the timings.
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(path, path, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", path, status);
        std::exit(1);
    }
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

template <typename T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS BASELINE COMMAND [COMMAND2]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int commands = argc - 2;
    std::vector<std::vector<double>> seconds(static_cast<std::size_t>(commands));
    std::vector<std::vector<long>> memory(static_cast<std::size_t>(commands));
    for (int c = 0; c < commands; ++c) RunOnce(argv[2 + c]);  // warm-up
    for (int r = 0; r < runs; ++r) {
        for (int c = 0; c < commands; ++c) {
            const Sample s = RunOnce(argv[2 + c]);
            seconds[static_cast<std::size_t>(c)].push_back(s.seconds);
            memory[static_cast<std::size_t>(c)].push_back(s.peakKiB);
        }
    }
    const double baseTime = Median(seconds[0]);
    const long baseMemory = Median(memory[0]);
    std::printf("%-28s %12s %10s %12s %10s\n", "command", "median ms", "ratio", "peak KiB",
                "ratio");
    for (int c = 0; c < commands; ++c) {
        const double t = Median(seconds[static_cast<std::size_t>(c)]);
        const long m = Median(memory[static_cast<std::size_t>(c)]);
        std::string name = argv[2 + c];
        name = name.substr(name.find_last_of('/') + 1);
        std::printf("%-28s %12.1f %10.2f %12ld %10.2f\n", name.c_str(), t * 1000, t / baseTime, m,
                    static_cast<double>(m) / static_cast<double>(baseMemory));
    }
    return 0;
}
