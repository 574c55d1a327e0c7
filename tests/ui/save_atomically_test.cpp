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
#include "tests/support/small_disk.hpp"
#include "ui/listening/save_dialog.hpp"

namespace tivarno {
namespace {

namespace fs = std::filesystem;
using tivarno::testing::Fill;
using tivarno::testing::PrintTo;
using tivarno::testing::SmallDisk;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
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
    const Attempt<> saved = SaveAtomically(QString::fromStdString(old.string()), csd);
    ASSERT_FALSE(saved.ok()) << "a write that did not fit was reported as saved";
    EXPECT_EQ(saved.failure().message.toStdString(),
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
    EXPECT_TRUE(SaveAtomically(QString::fromStdString(old.string()), csd).ok());
    EXPECT_EQ(Read(old), csd.toStdString());
}

TEST(SaveAtomically, AMissingFolderIsNamedInItalian) {
    SmallDisk disk;
    ASSERT_TRUE(disk.mounted()) << "cannot mount a tmpfs: " << disk.reason();
    const fs::path path = disk.folder() / "missing" / "new.csd";
    const Attempt<> saved = SaveAtomically(QString::fromStdString(path.string()), "x");
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.failure().message.toStdString(),
              "Il file «" + path.string() + "» non è stato salvato: la cartella non esiste.");
}

}  // namespace
}  // namespace tivarno
