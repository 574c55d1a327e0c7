// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/sandbox.hpp"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include <sched.h>

namespace tivarno {
namespace {

std::atomic<const char*> refusedCall{nullptr};

// The calls refused whatever their arguments; open, openat and clone are refused by argument.
constexpr const char* kRefusedCalls[] = {
    "execve",
    "execveat",
    "fork",
    "vfork",
    "socket",
    "socketpair",
    "creat",
    "rename",
    "renameat",
    "renameat2",
    "link",
    "linkat",
    "symlink",
    "symlinkat",
    "unlink",
    "unlinkat",
    "mkdir",
    "mkdirat",
    "rmdir",
    "mknod",
    "mknodat",
    "truncate",
    "chmod",
    "fchmodat",
    "chown",
    "lchown",
    "fchownat",
    "utime",
    "utimes",
    "utimensat",
    "futimesat",
    "setxattr",
    "lsetxattr",
    "removexattr",
    "lremovexattr",
    "ptrace",
    "process_vm_writev",
    "open_by_handle_at",
    "name_to_handle_at",
    "mount",
    "pivot_root",
    "bpf",
    "io_uring_setup",
};
// Calls whose arguments the filter cannot read: they fail as if the kernel lacked them, and
// the C library falls back to a call the filter can read.
constexpr const char* kUnknownCalls[] = {"clone3", "openat2"};

constexpr scmp_datum_t kWriteFlags[] = {O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND};

// Answers the filter's notifications: each refused call fails with EPERM, and the first one's
// name is kept. A signal (SECCOMP_RET_TRAP) would not do: glibc blocks every signal around the
// clone of posix_spawn and system(), and a blocked trap signal kills the process unnamed.
void Answer(int listener) {
    seccomp_notif* request = nullptr;
    seccomp_notif_resp* response = nullptr;
    if (seccomp_notify_alloc(&request, &response) != 0) return;
    for (;;) {
        if (seccomp_notify_receive(listener, request) != 0) {
            if (errno == EINTR || errno == ENOENT) continue;
            return;
        }
        const char* name = seccomp_syscall_resolve_num_arch(request->data.arch, request->data.nr);
        const char* expected = nullptr;
        refusedCall.compare_exchange_strong(expected, name != nullptr ? name : "?");
        response->id = request->id;
        response->val = 0;
        response->error = -EPERM;
        response->flags = 0;
        seccomp_notify_respond(listener, response);
    }
}

std::optional<std::string> Limit(int resource, rlim_t value, const char* name) {
    const rlimit limit{value, value};
    if (setrlimit(resource, &limit) != 0) return std::string(name) + ": " + std::strerror(errno);
    return std::nullopt;
}

class Filter {
  public:
    Filter() : context_(seccomp_init(SCMP_ACT_ALLOW)) {}
    ~Filter() {
        if (context_ != nullptr) seccomp_release(context_);
    }
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    scmp_filter_ctx get() const { return context_; }

  private:
    scmp_filter_ctx context_;
};

std::optional<std::string> Rule(int result, const char* what) {
    if (result == 0) return std::nullopt;
    return std::string("seccomp, ") + what + ": " + std::strerror(-result);
}

}  // namespace

const char* RefusedCall() {
    return refusedCall.load();
}

std::optional<std::string> EnterSandbox(const SandboxLimits& limits) {
    // A write past the file size limit fails with EFBIG rather than ending the process.
    signal(SIGXFSZ, SIG_IGN);

    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return std::string("PR_SET_NO_NEW_PRIVS: ") + std::strerror(errno);
    }
    if (auto failure = Limit(RLIMIT_FSIZE, 0, "RLIMIT_FSIZE")) return failure;
    if (auto failure = Limit(RLIMIT_CPU, limits.cpuSeconds, "RLIMIT_CPU")) return failure;
    if (limits.addressSpace != 0) {
        if (auto failure = Limit(RLIMIT_AS, limits.addressSpace, "RLIMIT_AS")) return failure;
    }

    Filter filter;
    if (filter.get() == nullptr) return std::string("seccomp_init");
    scmp_filter_ctx context = filter.get();
    for (const char* name : kRefusedCalls) {
        const int number = seccomp_syscall_resolve_name(name);
        // A call this architecture lacks (fork on aarch64) needs no rule.
        if (number == __NR_SCMP_ERROR) continue;
        if (auto failure = Rule(seccomp_rule_add(context, SCMP_ACT_NOTIFY, number, 0), name)) {
            return failure;
        }
    }
    for (const char* name : kUnknownCalls) {
        const int number = seccomp_syscall_resolve_name(name);
        if (number == __NR_SCMP_ERROR) continue;
        if (auto failure =
                Rule(seccomp_rule_add(context, SCMP_ACT_ERRNO(ENOSYS), number, 0), name)) {
            return failure;
        }
    }
    // Trapped when any write flag is set (one rule a flag: a filter compares, it does not "or").
    for (const scmp_datum_t flag : kWriteFlags) {
        const int open = seccomp_syscall_resolve_name("open");
        if (open != __NR_SCMP_ERROR) {
            if (auto failure =
                    Rule(seccomp_rule_add(context, SCMP_ACT_NOTIFY, open, 1,
                                          scmp_arg_cmp{1, SCMP_CMP_MASKED_EQ, flag, flag}),
                         "open")) {
                return failure;
            }
        }
        if (auto failure = Rule(seccomp_rule_add(context, SCMP_ACT_NOTIFY, SCMP_SYS(openat), 1,
                                                 scmp_arg_cmp{2, SCMP_CMP_MASKED_EQ, flag, flag}),
                                "openat")) {
            return failure;
        }
    }
    if (auto failure = Rule(seccomp_rule_add(context, SCMP_ACT_NOTIFY, SCMP_SYS(clone), 1,
                                             scmp_arg_cmp{0, SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0}),
                            "clone")) {
        return failure;
    }
    // Loaded by hand for its listener: libseccomp 2.5.4 gives no notification descriptor here.
    int program[2];
    if (pipe(program) != 0) return std::string("pipe: ") + std::strerror(errno);
    const int exported = seccomp_export_bpf(context, program[1]);
    close(program[1]);
    std::vector<char> code(65536);
    const ssize_t size = exported == 0 ? read(program[0], code.data(), code.size()) : -1;
    close(program[0]);
    if (size <= 0 || size % static_cast<ssize_t>(sizeof(sock_filter)) != 0) {
        return std::string("seccomp_export_bpf");
    }
    sock_fprog filterProgram{static_cast<unsigned short>(size / sizeof(sock_filter)),
                             reinterpret_cast<sock_filter*>(code.data())};
    const long listener = syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                                  SECCOMP_FILTER_FLAG_NEW_LISTENER, &filterProgram);
    if (listener < 0) return std::string("seccomp: ") + std::strerror(errno);
    // A thread of this process, caged like the rest: it only reads and answers notifications.
    std::thread(&Answer, static_cast<int>(listener)).detach();
    return std::nullopt;
}

}  // namespace tivarno
