// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/private_sound_server.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

// Runs a sound server and a recorder as child processes, and finds where sound begins and ends in
// the recorded samples. Child holds the one process that PrivateSoundServer and SinkRecorder each
// own, and their constructors poll the file system until a socket or enough bytes appear, or the
// wait runs out. The recorder finds its server through the environment, so UseSoundServer must be
// called with the server's address before a SinkRecorder is made.
extern char** environ;

namespace tivarno::testing {

namespace fs = std::filesystem;

Child::Child(const std::vector<std::string>& arguments, const fs::path& output) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating matters to SinkRecorder, which judges its start by the file's size: bytes of an
    // earlier run would count as new ones.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // After a failed spawn the pid is unspecified; -1 makes started() false and end() do nothing.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

Child::~Child() {
    end(SIGTERM);
}

void Child::end(int signal) {
    // kill() with a pid of 0 or -1 would signal a whole group of processes instead of one child.
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Forgetting the pid lets the destructor follow an earlier end() without signalling a process
    // that has since been given the same number.
    pid_ = -1;
}

void UseSoundServer(const fs::path& folder, const std::string& server) {
    const fs::path config = folder / "client.conf";
    std::ofstream(config) << "autospawn = no\n";
    setenv("PULSE_CLIENTCONFIG", config.c_str(), 1);
    setenv("PULSE_SERVER", server.c_str(), 1);
}

// The server's arguments use `socket_`, so it must stay declared before `server_`: members are
// initialised in the order of declaration.
PrivateSoundServer::PrivateSoundServer(const fs::path& folder)
    : socket_(folder / "native"),
      server_({TIVARNO_PULSEAUDIO, "-n", "--daemonize=no", "--exit-idle-time=-1",
               "--use-pid-file=no", "--system=no", "--log-level=error", "-L",
               "module-native-protocol-unix socket=" + socket_.string() + " auth-anonymous=1", "-L",
               "module-null-sink sink_name=tivarno format=float32le rate=" +
                   std::to_string(kSinkRate) + " channels=" + std::to_string(kSinkChannels)},
              folder / "server.log") {
    // Waits at most 100 times 50 ms, five seconds, and returns either way, so callers must ask
    // running().
    for (int wait = 0; wait < 100 && !fs::exists(socket_); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool PrivateSoundServer::running() const {
    return server_.started() && fs::exists(socket_);
}

std::string PrivateSoundServer::address() const {
    return "unix:" + socket_.string();
}

void PrivateSoundServer::kill() {
    server_.end(SIGKILL);
    // A killed server leaves its socket file behind, and a later server in this folder would seem
    // ready at once.
    fs::remove(socket_);
}

SinkRecorder::SinkRecorder(const fs::path& file)
    : file_(file),
      recorder_({TIVARNO_PAREC, "-d", "tivarno.monitor", "--raw", "--format=float32le",
                 "--rate=" + std::to_string(kSinkRate),
                 "--channels=" + std::to_string(kSinkChannels), "--latency-msec=10"},
                file) {
    // Recording has begun once a tenth of a second has arrived.
    const auto enough = static_cast<std::uintmax_t>(kSinkRate / 10 * kSinkChannels) * sizeof(float);
    // The size to reach is 44100 / 10 * 2 samples of 4 bytes, 35280 bytes.
    for (int wait = 0; wait < 500 && recorder_.started(); ++wait) {
        std::error_code error;
        if (fs::file_size(file_, error) >= enough) {
            recording_ = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::vector<float> SinkRecorder::finish() {
    // Gives sound still on its way time to reach the file before the recorder is stopped.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    recorder_.end(SIGTERM);
    std::ifstream in(file_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The division drops a sample cut off at the end: 10 bytes give 2 samples.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

std::size_t FirstSoundingFrame(const std::vector<float>& samples, int channels, float threshold) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Any channel can mark the frame: in stereo, sample 5 lies in frame 2.
        if (std::fabs(samples[i]) > threshold) return i / static_cast<std::size_t>(channels);
    }
    return samples.size() / static_cast<std::size_t>(channels);
}

std::size_t EndOfSound(const std::vector<float>& samples, int channels, float threshold) {
    for (std::size_t i = samples.size(); i > 0; --i) {
        if (std::fabs(samples[i - 1]) > threshold) {
            // In stereo, a last loud sample at index 5 gives 5 / 2 + 1 = 3, so with
            // FirstSoundingFrame this forms a half-open range of frames.
            return (i - 1) / static_cast<std::size_t>(channels) + 1;
        }
    }
    return 0;
}

}  // namespace tivarno::testing
