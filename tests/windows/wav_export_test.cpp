// SPDX-License-Identifier: GPL-3.0-or-later
// "Esporta WAV…" through the real windows: the file holds the csound command's samples of the
// saved .csd to one 24-bit step, read back by Python's wave module; "Annulla" leaves no file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/small_disk.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/windows/fixture.hpp"
#include "ui/listening/save_dialog.hpp"
#include "ui/listening/wav_export.hpp"
#include "ui/main/main_window.hpp"
#include "ui/program.hpp"
#include "ui/widgets/message_window.hpp"

namespace tivarno {
namespace {

namespace fs = std::filesystem;

// Runs `command` through the shell and gives what it printed; the exit status in `status`.
std::string Output(const std::string& command, int& status) {
    std::string said;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return said;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
    status = pclose(pipe);
    return said;
}

// The first note's succession, panned left to centre.
constexpr const char* kPassage =
    "click CmOn\n"
    "click CmLC\n"
    "click CmAssegna\n"
    "click CmCmp\n";

TEST(WavExport, HoldsTheCsoundCommandsSamplesOfTheSavedCsdToOneStep) {
    testing::TempFolder folder;
    soak::RunningProgram program;
    const fs::path wav = folder.path() / "passaggio.wav";
    const fs::path csd = folder.path() / "passaggio.csd";
    const std::string steps = std::string(kPassage) + "save MnEsportaWav \"" + wav.string() +
                              "\"\nsave MnSalvaCsd \"" + csd.string() + "\"\n";
    windows::Play(steps.c_str(), program.facts());
    ASSERT_TRUE(fs::exists(wav));

    const fs::path played = folder.path() / "csound.wav";
    int status = -1;
    const std::string log =
        Output(std::string("cd ") + folder.path().string() + " && " +
                   TIVARNO_CSOUND " -d -W -f -o " + played.string() + " " + csd.string(),
               status);
    ASSERT_EQ(status, 0) << log;
    const std::string compared =
        Output("/usr/bin/python3 " TIVARNO_WINDOW_TESTS "/compare_wav.py " + wav.string() + " " +
                   played.string(),
               status);
    ASSERT_EQ(status, 0) << compared;
    int channels = 0, rate = 0, difference = -1;
    long frames = 0;
    ASSERT_EQ(std::sscanf(compared.c_str(), "%d %d %ld %d", &channels, &rate, &frames, &difference),
              4)
        << compared;
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 44100);
    // The succession's seven notes of 0.1 s.
    EXPECT_NEAR(frames / 44100.0, 0.7, 0.01);
    EXPECT_LE(difference, 1) << compared;
}

TEST(WavExport, AnnullaLeavesNoFile) {
    testing::TempFolder folder;
    soak::RunningProgram program;
    windows::Play(kPassage, program.facts());
    const fs::path wav = folder.path() / "annullato.wav";
    auto* exporter = program.program().mainWindow().findChild<WavExport*>();
    ASSERT_NE(exporter, nullptr);
    QSignalSpy settled(exporter, &WavExport::exportSettled);
    SetSaveDialogAnswer(QString::fromStdString(wav.string()));
    program.program().exportWav();
    auto* progress = program.program().mainWindow().findChild<QProgressDialog*>("DlEsportaWav");
    ASSERT_NE(progress, nullptr);
    auto* annulla = progress->findChild<QPushButton*>();
    ASSERT_NE(annulla, nullptr);
    EXPECT_EQ(annulla->text(), "Annulla");
    annulla->click();
    ASSERT_TRUE(settled.count() == 1 || settled.wait(10000));
    QTest::qWait(200);
    EXPECT_FALSE(exporter->isBusy());
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

// Notes louder than the full scale are written clipped there, and the message says so.
TEST(WavExport, SaysThatAClippingPassageClips) {
    testing::TempFolder folder;
    soak::RunningProgram program;
    const fs::path wav = folder.path() / "forte.wav";
    const std::string steps = "set TbP4 \"40000\"\n" + std::string(kPassage) +
                              "save MnEsportaWav \"" + wav.string() + "\"\n";
    windows::Play(steps.c_str(), program.facts());
    ASSERT_TRUE(fs::exists(wav));
    const std::string said = program.program().messages().lastMessage().toStdString();
    EXPECT_TRUE(said.starts_with("Il suono supera il fondo scala: nel file «forte.wav» ")) << said;
    EXPECT_TRUE(said.ends_with(" campioni sono tagliati al fondo scala.")) << said;
}

// A WAV that does not fit on the disk: the old file keeps every byte, no temporary file is left,
// and the message says why.
TEST(WavExport, OnAFullDiskKeepsTheOldFileAndSaysWhy) {
    testing::SmallDisk disk;
    ASSERT_TRUE(disk.mounted()) << "cannot mount a tmpfs: " << disk.reason();
    const fs::path old = disk.folder() / "old.wav";
    std::ofstream(old, std::ios::binary) << "RIFF old";
    testing::Fill(disk.folder(), 0);
    soak::RunningProgram program;
    const std::string steps =
        std::string(kPassage) + "save MnEsportaWav \"" + old.string() + "\"\n";
    windows::Play(steps.c_str(), program.facts());
    std::ifstream in(old, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "RIFF old");
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(disk.folder()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"filler", "old.wav"}));
    EXPECT_EQ(program.program().messages().lastMessage().toStdString(),
              "Il file «" + old.string() + "» non è stato salvato: il disco è pieno.");
}

// The file's whole text.
std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// "Esporta tutto" from one name, its suffix dropped: the .csd becomes the file in play, and the
// MIDI, MusicXML and WAV agree with its score.
TEST(ExportAll, WritesFourFilesThatAgreeWithTheCsd) {
    testing::TempFolder folder;
    soak::RunningProgram program;
    const fs::path chosen = folder.path() / "passaggio.wav";
    const std::string steps =
        std::string(kPassage) + "save MnEsportaTutto \"" + chosen.string() + "\"\n";
    windows::Play(steps.c_str(), program.facts());
    const std::string base = (folder.path() / "passaggio").string();
    int status = -1;
    const std::string checked =
        Output("/usr/bin/python3 " TIVARNO_WINDOW_TESTS "/check_export_all.py " + base +
                   " " TIVARNO_NOTATION_READERS,
               status);
    EXPECT_EQ(status, 0) << checked;
    EXPECT_EQ(checked, "agree 7\n");
    EXPECT_TRUE(program.program().mainWindow().windowTitle().contains("passaggio.csd"))
        << program.program().mainWindow().windowTitle().toStdString();
    EXPECT_EQ(program.program().messages().lastMessage().toStdString(),
              "Scritti: «passaggio.csd», «passaggio.mid», «passaggio.musicxml», "
              "«passaggio.wav».");
}

// An existing file is replaced only once the question is answered "Sostituisci"; "Annulla"
// writes none of the four.
TEST(ExportAll, ReplacesAnExistingFileOnlyWhenAnsweredSostituisci) {
    testing::TempFolder folder;
    soak::RunningProgram program;
    const fs::path old = folder.path() / "vecchio.mid";
    std::ofstream(old, std::ios::binary) << "MThd old";
    const std::string cancelled = std::string(kPassage) +
                                  "answer \"Annulla\"\nsave MnEsportaTutto \"" +
                                  (folder.path() / "vecchio").string() + "\"\n";
    windows::Play(cancelled.c_str(), program.facts());
    EXPECT_EQ(Contents(old), "MThd old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    const std::string replaced = "answer \"Sostituisci\"\nsave MnEsportaTutto \"" +
                                 (folder.path() / "vecchio").string() + "\"\n";
    windows::Play(replaced.c_str(), program.facts());
    EXPECT_TRUE(Contents(old).starts_with("MThd")) << Contents(old);
    EXPECT_NE(Contents(old), "MThd old");
    for (const char* suffix : {".csd", ".wav", ".musicxml"})
        EXPECT_TRUE(fs::exists(folder.path() / (std::string("vecchio") + suffix))) << suffix;
}

// A file that cannot be written (a folder holds its name) is said with why, and the other three
// are written.
TEST(ExportAll, SaysWhyAFileFailedAndWritesTheOthers) {
    testing::TempFolder folder;
    soak::RunningProgram program;
    fs::create_directory(folder.path() / "parziale.mid");
    const std::string steps = std::string(kPassage) +
                              "answer \"Sostituisci\"\nsave MnEsportaTutto \"" +
                              (folder.path() / "parziale").string() + "\"\n";
    windows::Play(steps.c_str(), program.facts());
    for (const char* suffix : {".csd", ".wav", ".musicxml"})
        EXPECT_TRUE(fs::exists(folder.path() / (std::string("parziale") + suffix))) << suffix;
    const std::string said = program.program().messages().lastMessage().toStdString();
    EXPECT_TRUE(
        said.starts_with("Scritti: «parziale.csd», «parziale.musicxml», «parziale.wav».\n"
                         "«parziale.mid» non è stato scritto: "))
        << said;
}

}  // namespace
}  // namespace tivarno
