// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a .csd over an old one on a small tmpfs with no room, or too little: the user is told
// why in Italian, the old file keeps every byte and no temporary file is left.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/case_table.hpp"
#include "ui/listening/save_dialog.hpp"

namespace tivarno {
namespace {

namespace fs = std::filesystem;
using tivarno::testing::PrintTo;

// A tmpfs of 256 KiB mounted on a folder of its own; the test needs the right to mount (root).
class SmallDisk {
  public:
    SmallDisk() {
        std::string pattern = (fs::temp_directory_path() / "tivarno-disk-XXXXXX").string();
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
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    const fs::path& folder() const { return folder_; }

  private:
    fs::path folder_;
    bool mounted_ = false;
    std::string reason_;
};

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Fills the disk with one file until only about `left` bytes are free.
void Fill(const fs::path& folder, std::uintmax_t left) {
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (fs::space(folder).available > left) filler.write(block.data(), block.size());
    filler.flush();
}

struct FullDiskCase {
    const char* name;
    // Bytes left free before the save.
    std::uintmax_t free;
    // Bytes of the new text: below Qt's buffer of 16 KiB, a buffered write failed only when the
    // file was committed.
    qsizetype size;
};

class SaveOnAFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(SaveOnAFullDisk, SaysWhyKeepsTheOldFileAndLeavesNoTemporaryFile) {
    SmallDisk disk;
    ASSERT_TRUE(disk.mounted()) << "cannot mount a tmpfs: " << disk.reason();
    const fs::path old = disk.folder() / "old.csd";
    const std::string before = "<CsoundSynthesizer>\n" + std::string(3000, ';') + "\n";
    std::ofstream(old, std::ios::binary) << before;
    Fill(disk.folder(), GetParam().free);

    const QByteArray csd(GetParam().size, 'i');
    const std::optional<QString> failure =
        SaveAtomically(QString::fromStdString(old.string()), csd);
    ASSERT_TRUE(failure.has_value()) << "a write that did not fit was reported as saved";
    EXPECT_EQ(failure->toStdString(),
              "Il file «" + old.string() + "» non è stato salvato: il disco è pieno.");
    EXPECT_EQ(Read(old), before);
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(disk.folder())) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"filler", "old.csd"}));
}

INSTANTIATE_TEST_SUITE_P(Room, SaveOnAFullDisk,
                         ::testing::Values(FullDiskCase{"Full", 0, 6000},
                                           FullDiskCase{"FullLongText", 0, 40000},
                                           FullDiskCase{"NearlyFull", 8192, 12000},
                                           FullDiskCase{"NearlyFullLongText", 16384, 40000}),
                         testing::RowName());

TEST(SaveAtomically, WithRoomTheNewTextReplacesTheOld) {
    SmallDisk disk;
    ASSERT_TRUE(disk.mounted()) << "cannot mount a tmpfs: " << disk.reason();
    const fs::path old = disk.folder() / "old.csd";
    std::ofstream(old, std::ios::binary) << "old";
    const QByteArray csd(40000, 'i');
    EXPECT_EQ(SaveAtomically(QString::fromStdString(old.string()), csd), std::nullopt);
    EXPECT_EQ(Read(old), csd.toStdString());
}

TEST(SaveAtomically, AMissingFolderIsNamedInItalian) {
    SmallDisk disk;
    ASSERT_TRUE(disk.mounted()) << "cannot mount a tmpfs: " << disk.reason();
    const fs::path path = disk.folder() / "missing" / "new.csd";
    const std::optional<QString> failure =
        SaveAtomically(QString::fromStdString(path.string()), "x");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->toStdString(),
              "Il file «" + path.string() + "» non è stato salvato: la cartella non esiste.");
}

}  // namespace
}  // namespace tivarno
