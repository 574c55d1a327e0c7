// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's cage: once entered, the process may read files and compute, and nothing else.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tivarno {

// Resource limits of the caged process.
struct SandboxLimits {
    // Address space, in bytes; 0 leaves it unlimited (AddressSanitizer reserves far more than any
    // limit a render needs, so the sanitizer build leaves it to the supervisor's watch).
    std::size_t addressSpace = std::size_t{2} << 30;
    // Seconds of processor time: generous, an orchestra may render near real time.
    unsigned cpuSeconds = 600;
};

// Cuts the process off for good: no new privileges; a seccomp filter that refuses running a
// program (execve, execveat), a new process (fork, vfork, clone without CLONE_THREAD; clone3
// fails with ENOSYS so that glibc falls back to clone), every socket, and opening a file for
// writing, creating, renaming, linking or deleting one (open, openat with a write flag, creat,
// rename*, link*, symlink*, unlink*, mkdir*, rmdir, mknod*, truncate, chmod*, chown*, utime*,
// xattr writes); limits on file size (0), processor time and address space. A refused call is
// answered by a thread of
// the process through the filter's notifications: it fails with EPERM and its name is kept for
// RefusedCall(). Fails, giving the reason,
// when the kernel or libseccomp refuses to set any part of it.
std::optional<std::string> EnterSandbox(const SandboxLimits& limits);

// The first call the filter refused, or null: set by the answering thread, read anywhere.
const char* RefusedCall();

}  // namespace tivarno
