// SPDX-License-Identifier: GPL-3.0-or-later
// A small tmpfs of a test's own, to fill until a write no longer fits.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace tivarno::testing {

// A tmpfs of 256 KiB mounted on a folder of its own; the test needs the right to mount (root).
class SmallDisk {
  public:
    SmallDisk() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tivarno-disk-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        if (mount("tivarno", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") == 0) {
            mounted_ = true;
        } else {
            reason_ = std::strerror(errno);
        }
    }
    ~SmallDisk() {
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string reason_;
};

// Fills the disk with one file until only about `left` bytes are free.
inline void Fill(const std::filesystem::path& folder, std::uintmax_t left) {
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (std::filesystem::space(folder).available > left)
        filler.write(block.data(), block.size());
    filler.flush();
}

}  // namespace tivarno::testing
