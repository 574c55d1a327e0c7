// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/render_supervisor.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>

// Runs a renderer as a child process and turns what it writes into queued samples, messages and an
// account of how it ended. Start() spawns the child with two pipes, send() accepts the text once,
// and repeated pump() calls write, read, decode frames through handle() and then apply the limits.
// The caller has to keep emptying the sample queue with take(), since reading pauses while it is
// full. The end comes from end-of-file on the output pipe or from kill(), and both reap the child
// before setting ended_.
extern char** environ;

namespace tivarno {
namespace {

// Csound's words when an #include names no file: it then spins for ever.
constexpr std::string_view kMissingInclude = "Cannot open #include'd file";

// The program's environment with Csound's language fixed to C and, for a sanitizer build of the
// renderer, the leak checker off (it needs ptrace and new threads the sandbox refuses).
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> variables;
    std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0";
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        // LC_ALL outranks LANG and the other LC_ variables, so those may stay. An inherited LC_ALL
        // has to go, or the list would hold two.
        if (entry.starts_with("LC_ALL=") || entry.starts_with("LANGUAGE=")) continue;
        if (entry.starts_with("ASAN_OPTIONS=")) {
            sanitizer = std::string(entry) + ":detect_leaks=0";
            continue;
        }
        variables.emplace_back(entry);
    }
    variables.push_back("LC_ALL=C");
    variables.push_back(std::move(sanitizer));
    return variables;
}

// statm counts in pages: 25600 resident pages of 4096 bytes give 104857600 bytes. An unreadable
// file gives 0, which cannot exceed the memory limit.
std::size_t ResidentBytes(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    std::size_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

std::unique_ptr<RenderProcess> RenderProcess::Start(const std::string& program, std::string& error,
                                                    const SupervisionLimits& limits) {
    // A renderer that dies while it is sent the text must not take the program with it.
    static std::once_flag quietPipes;
    std::call_once(quietPipes, [] { signal(SIGPIPE, SIG_IGN); });

    int toChild[2], fromChild[2];
    // Close-on-exec keeps these descriptors out of other spawned programs; a stray copy of
    // fromChild's write end would hold back the end-of-file that read() relies on. The dup2
    // actions below give the child copies without that flag.
    if (pipe2(toChild, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        close(toChild[0]);
        close(toChild[1]);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    std::vector<std::string> variables = ChildEnvironment();
    // These pointers reach into `variables`, which must stay alive and unchanged until posix_spawn
    // returns.
    std::vector<char*> environment;
    for (std::string& v : variables) environment.push_back(v.data());
    environment.push_back(nullptr);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies. With fromChild[1] still open here, the child's exit would not
    // show as end-of-file.
    close(toChild[0]);
    close(fromChild[1]);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (spawned != 0) {
        error = std::strerror(spawned);
        close(toChild[1]);
        close(fromChild[0]);
        return nullptr;
    }
    // The two ends of a pipe have separate status flags, so the child's ends stay blocking.
    fcntl(toChild[1], F_SETFL, O_NONBLOCK);
    fcntl(fromChild[0], F_SETFL, O_NONBLOCK);
    return std::unique_ptr<RenderProcess>(new RenderProcess(pid, toChild[1], fromChild[0], limits));
}

RenderProcess::RenderProcess(pid_t pid, int input, int output, const SupervisionLimits& limits)
    : pid_(pid),
      input_(input),
      output_(output),
      limits_(limits),
      lastProgress_(std::chrono::steady_clock::now()) {}

// An unreaped child still owns its pid, so the signal cannot reach another process; the wait
// leaves no zombie.
RenderProcess::~RenderProcess() {
    if (!exited_) {
        ::kill(pid_, SIGKILL);
        reap(true);
    }
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
}

void RenderProcess::send(std::string_view csd, std::string_view folder) {
    if (sent_) return;
    sent_ = true;
    // The folder goes first because the renderer stops reading its request at the Text frame.
    text_ = folder.empty() ? std::string() : EncodeFrame(FrameKind::Folder, folder);
    text_ += EncodeFrame(FrameKind::Text, csd);
    lastProgress_ = std::chrono::steady_clock::now();
    pump();
}

// `count` is in samples, not frames, and `into` needs room for that many. An empty queue gives 0.
std::size_t RenderProcess::take(float* into, std::size_t count) {
    const std::size_t taken = std::min(count, samples_.size());
    std::copy_n(samples_.begin(), taken, into);
    samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(taken));
    return taken;
}

// The first cause stands: once ended_ is set, later calls change nothing. The blocking reap relies
// on SIGKILL, which a process cannot catch or ignore.
void RenderProcess::kill(SupervisorStop why) {
    if (ended_) return;
    ::kill(pid_, SIGKILL);
    reap(true);
    ended_ = true;
    end_.stop = why;
    if (output_ >= 0) close(output_);
    output_ = -1;
}

void RenderProcess::reap(bool wait) {
    if (exited_) return;
    int status = 0;
    pid_t done = 0;
    do {
        done = waitpid(pid_, &status, wait ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    // When not waiting, 0 means the child still runs, so exited_ stays false and a later call can
    // try again.
    if (done != pid_) return;
    exited_ = true;
    if (WIFSIGNALED(status) && end_.signal == 0 && end_.stop == SupervisorStop::None) {
        end_.signal = WTERMSIG(status);
    }
}

void RenderProcess::handle(Frame frame) {
    switch (frame.kind) {
        case FrameKind::Format:
            format_ = DecodeFormat(frame.payload);
            break;
        case FrameKind::Block:
            if (std::optional<std::vector<float>> block = DecodeBlock(frame.payload)) {
                samples_.insert(samples_.end(), block->begin(), block->end());
            }
            break;
        case FrameKind::Message: {
            // Searching from one phrase length before the new text finds a phrase split over two
            // messages. The phrase has 27 characters, so with 100 already held the search starts
            // at 73.
            const std::size_t from = end_.messages.size() > kMissingInclude.size()
                                         ? end_.messages.size() - kMissingInclude.size()
                                         : 0;
            end_.messages += frame.payload;
            const std::size_t at = end_.messages.find(kMissingInclude, from);
            if (at != std::string::npos && !end_.outcome) {
                const std::size_t lineEnd = end_.messages.find('\n', at);
                end_.stopLine = end_.messages.substr(
                    at, lineEnd == std::string::npos ? std::string::npos : lineEnd - at);
                kill(SupervisorStop::MissingInclude);
            }
            break;
        }
        case FrameKind::Outcome:
            end_.outcome = DecodeOutcome(frame.payload);
            if (!end_.outcome) kill(SupervisorStop::BrokenStream);
            break;
        // The End frame changes nothing here: read() takes the end from end-of-file.
        case FrameKind::End:
        case FrameKind::Text:
        case FrameKind::Folder:
            break;
    }
}

void RenderProcess::read() {
    char bytes[65536];
    // Stereo at 44100 Hz gives 88200 samples a second, so the default 3 seconds is full at 264600.
    // Before the format is known the rate is 0 and the queue does not count as full. The test runs
    // between reads, so the queue can pass the mark by what one read completes.
    const auto full = [this] {
        const double rate = format_ ? format_->sampleRate * format_->channels : 0;
        return rate > 0 && static_cast<double>(samples_.size()) >= limits_.aheadSeconds * rate;
    };
    while (!ended_ && !full()) {
        const ssize_t got = ::read(output_, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return;
        if (got == 0) {
            // The renderer closed its end: it exited, or died.
            reap(true);
            ended_ = true;
            close(output_);
            output_ = -1;
            // An outcome received earlier makes this end-of-file a normal end.
            if (!end_.outcome && end_.stop == SupervisorStop::None)
                end_.stop = SupervisorStop::Died;
            return;
        }
        lastProgress_ = std::chrono::steady_clock::now();
        reader_.feed(bytes, static_cast<std::size_t>(got));
        // One read may complete several frames or none, and handle() may kill the renderer midway,
        // hence the test of ended_.
        while (!ended_) {
            std::optional<Frame> frame = reader_.next();
            if (!frame) break;
            handle(std::move(*frame));
        }
        if (reader_.broken()) kill(SupervisorStop::BrokenStream);
    }
    // Holding back on purpose is no silence of the renderer's.
    if (full()) lastProgress_ = std::chrono::steady_clock::now();
}

void RenderProcess::pump() {
    if (ended_) return;
    // When the pipe is full, the rest of the text waits for the next pump().
    while (sent_ && textWritten_ < text_.size()) {
        const ssize_t done =
            write(input_, text_.data() + textWritten_, text_.size() - textWritten_);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0 && errno == EAGAIN) break;
        if (done < 0) {
            // The renderer has gone: read() finds out how.
            textWritten_ = text_.size();
            break;
        }
        textWritten_ += static_cast<std::size_t>(done);
        lastProgress_ = std::chrono::steady_clock::now();
    }
    // The swap frees the text's memory, which clear() need not do. textWritten_ keeps its old
    // value, so the loop above does not run again on the emptied text.
    if (sent_ && textWritten_ == text_.size() && input_ >= 0) {
        close(input_);
        input_ = -1;
        std::string().swap(text_);
    }
    read();
    // Before send() a renderer may sit idle as long as needed: no limit applies to it.
    if (ended_ || !sent_) return;
    resident_ = ResidentBytes(pid_);
    if (resident_ > limits_.residentBytes) {
        kill(SupervisorStop::MemoryLimit);
        return;
    }
    // After the outcome only the memory limit still applies; silence no longer counts.
    if (end_.outcome) return;
    const auto silence = std::chrono::steady_clock::now() - lastProgress_;
    // The format frame arrives once compiling has succeeded, so it marks which limit holds. With
    // the defaults, 5 seconds of silence is accepted before it and is a hang after it.
    if (!format_ && silence > limits_.compileSilence) {
        kill(SupervisorStop::CompileHang);
    } else if (format_ && silence > limits_.performanceSilence) {
        kill(SupervisorStop::PerformanceHang);
    }
}

}  // namespace tivarno

namespace tivarno {

RenderAccount RenderToEnd(const std::string& program, std::string_view csd,
                          std::vector<float>* sound, const SupervisionLimits& limits,
                          std::string_view folder) {
    std::string error;
    std::unique_ptr<RenderProcess> process = RenderProcess::Start(program, error, limits);
    if (!process) {
        RenderAccount account;
        account.stop = SupervisorStop::NotStarted;
        account.stopLine = error;
        return account;
    }
    process->send(csd, folder);
    std::vector<float> block(8192);
    for (;;) {
        process->pump();
        // Emptying the queue even when `sound` is null keeps read() from pausing, and doing it
        // before the test of ended() saves the last samples.
        while (process->queuedSamples() > 0) {
            const std::size_t taken = process->take(block.data(), block.size());
            if (sound != nullptr) sound->insert(sound->end(), block.begin(), block.begin() + taken);
        }
        if (process->ended()) break;
        pollfd output{process->outputDescriptor(), POLLIN, 0};
        // The 100 ms timeout brings pump() back even when the renderer is silent, so hangs are
        // noticed and unsent text goes on.
        poll(&output, 1, 100);
    }
    return process->end();
}

}  // namespace tivarno
