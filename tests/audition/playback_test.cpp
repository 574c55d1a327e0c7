// SPDX-License-Identifier: GPL-3.0-or-later
// "Ascolta" end to end through the real main window: played into a private PulseAudio with a
// null sink and captured from its monitor; and with no sound server at all. CTest runs each case
// in a process of its own, since the toolkit's audio backend keeps the first server it found.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "audition/listening.hpp"
#include "ui/listening/listening_controls.hpp"
#include "ui/listening/save_dialog.hpp"
#include "ui/main/main_window.hpp"
#include "ui/program.hpp"
#include "ui/widgets/message_window.hpp"

extern char** environ;

namespace tivarno {
namespace {

namespace fs = std::filesystem;

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "tivarno-pulse-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// A child process, ended with SIGTERM when it goes out of scope.
class Child {
  public:
    Child(const std::vector<std::string>& arguments, const fs::path& output) {
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { end(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    void end() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
};

// Tells libpulse, in this process and its children, to reach `server` and never start one.
void UseSoundServer(const fs::path& folder, const std::string& server) {
    const fs::path config = folder / "client.conf";
    std::ofstream(config) << "autospawn = no\n";
    setenv("PULSE_CLIENTCONFIG", config.c_str(), 1);
    setenv("PULSE_SERVER", server.c_str(), 1);
}

// A PulseAudio of the test's own: one null sink, reached through a socket in `folder`.
class PrivateSoundServer {
  public:
    explicit PrivateSoundServer(const fs::path& folder)
        : socket_(folder / "native"),
          server_({TIVARNO_PULSEAUDIO, "-n", "--daemonize=no", "--exit-idle-time=-1",
                   "--use-pid-file=no", "--system=no", "--log-level=error", "-L",
                   "module-native-protocol-unix socket=" + socket_.string() + " auth-anonymous=1",
                   "-L", "module-null-sink sink_name=tivarno rate=44100 channels=2"},
                  folder / "server.log") {
        for (int wait = 0; wait < 100 && !fs::exists(socket_); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    bool running() const { return server_.started() && fs::exists(socket_); }
    std::string address() const { return "unix:" + socket_.string(); }

  private:
    fs::path socket_;
    Child server_;
};

QPushButton* Button(QWidget& window, const char* name) {
    auto* button = window.findChild<QPushButton*>(name);
    EXPECT_NE(button, nullptr) << name;
    return button;
}

void Click(QWidget& window, const char* name) {
    if (QPushButton* button = Button(window, name)) QTest::mouseClick(button, Qt::LeftButton);
}

// The first and one past the last frame of `pcm` (interleaved stereo) louder than `threshold`.
std::pair<std::size_t, std::size_t> SoundingSpan(const std::vector<std::int16_t>& pcm,
                                                 int threshold) {
    std::size_t first = pcm.size(), last = 0;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        if (std::abs(pcm[i]) <= threshold) continue;
        first = std::min(first, i / 2);
        last = i / 2 + 1;
    }
    return {first, std::max(first, last)};
}

double Energy(const std::vector<std::int16_t>& pcm, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = 2 * from; i < 2 * to && i < pcm.size(); ++i) {
        sum += static_cast<double>(pcm[i]) * pcm[i];
    }
    return sum;
}

std::vector<std::int16_t> ReadRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    return pcm;
}

ListeningControls& MainListening(Program& program) {
    auto* controls = program.mainWindow().findChild<ListeningControls*>();
    EXPECT_NE(controls, nullptr);
    return *controls;
}

// Presses "Ascolta" with the monitor captured into `capture`, until the sound and its tail
// have been played.
void PlayAndCapture(Program& program, const fs::path& capture) {
    Child recorder({TIVARNO_PAREC, "-d", "tivarno.monitor", "--raw", "--format=s16le",
                    "--rate=44100", "--channels=2", "--latency-msec=10"},
                   capture);
    ASSERT_TRUE(recorder.started());
    QTest::qWait(400);  // the recording stream is connected
    ListeningControls& listening = MainListening(program);
    QSignalSpy finished(&listening, &ListeningControls::playbackFinished);
    Click(program.mainWindow(), "CmAscolta");
    ASSERT_TRUE(listening.isPlaying()) << listening.caption().toStdString();
    ASSERT_TRUE(finished.wait(20000));
    QTest::qWait(400);
    recorder.end();
}

TEST(Playback, TheMainWindowPlaysThePassageAsRendered) {
    TempFolder folder;
    PrivateSoundServer server(folder.path());
    ASSERT_TRUE(server.running()) << "could not start " << TIVARNO_PULSEAUDIO;
    UseSoundServer(folder.path(), server.address());

    Program program;
    MainWindow& main = program.mainWindow();
    // The passage as the window opens: seven notes of 0.1 s in succession.
    Click(main, "CmAssegna");
    Click(main, "CmCmp");
    ASSERT_FALSE(main.outputText().isEmpty());

    // The first capture after the server starts may lose its beginning.
    PlayAndCapture(program, folder.path() / "warm-up.raw");
    PlayAndCapture(program, folder.path() / "capture.raw");

    ListeningTexts texts;
    texts.passage = main.outputText().toStdString();
    texts.note = main.firstNote();
    const ListeningTake take = PrepareListening(texts, Render);
    ASSERT_FALSE(take.pcm.empty()) << take.caption;
    EXPECT_EQ(MainListening(program).caption().toStdString(), take.caption);

    const std::vector<std::int16_t> captured = ReadRaw(folder.path() / "capture.raw");
    constexpr int kThreshold = 16;
    const auto [playedFrom, playedTo] = SoundingSpan(take.pcm, kThreshold);
    const auto [heardFrom, heardTo] = SoundingSpan(captured, kThreshold);
    ASSERT_LT(heardFrom, heardTo) << "nothing was captured";
    const double played = static_cast<double>(playedTo - playedFrom) / kAuditionSampleRate;
    const double heard = static_cast<double>(heardTo - heardFrom) / kAuditionSampleRate;
    EXPECT_NEAR(heard, played, 0.01);
    EXPECT_GT(played, 0.69);
    const double ratio =
        Energy(captured, heardFrom, heardTo) / Energy(take.pcm, playedFrom, playedTo);
    EXPECT_NEAR(ratio, 1, 0.02);

    // Pressed again while it plays, "Ascolta" stops the sound: it never reaches its end.
    ListeningControls& listening = MainListening(program);
    QSignalSpy finished(&listening, &ListeningControls::playbackFinished);
    Click(main, "CmAscolta");
    ASSERT_TRUE(listening.isPlaying());
    Click(main, "CmAscolta");
    EXPECT_FALSE(listening.isPlaying());
    QTest::qWait(1500);
    EXPECT_EQ(finished.count(), 0);
}

TEST(Playback, WithoutASoundServerTheUserIsToldAndNothingElseChanges) {
    TempFolder folder;
    UseSoundServer(folder.path(), "unix:" + (folder.path() / "no-server").string());

    Program program;
    MainWindow& main = program.mainWindow();
    Click(main, "CmAssegna");
    Click(main, "CmCmp");
    const QString passage = main.outputText();

    ListeningControls& listening = MainListening(program);
    Click(main, "CmAscolta");
    EXPECT_EQ(listening.caption(), QString::fromUtf8(kNoAudioOutputMessage.data()));
    EXPECT_FALSE(listening.isPlaying());
    EXPECT_EQ(main.outputText(), passage);
    EXPECT_TRUE(program.messages().lastMessage().isEmpty());

    // Saving and copying still work.
    ListeningTexts texts;
    texts.passage = passage.toStdString();
    texts.note = main.firstNote();
    const QString csd = QString::fromStdString(ListeningCsd(texts).value());
    Click(main, "CmCopiaCsd");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), csd);
    const fs::path saved = folder.path() / "passaggio.csd";
    SetSaveDialogAnswer(QString::fromStdString(saved.string()));
    Click(main, "CmSalvaCsd");
    QFile file(QString::fromStdString(saved.string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The .csd, then the windows' kept session.
    const QString held = QString::fromUtf8(file.readAll());
    EXPECT_EQ(held.left(csd.size()), csd);
    EXPECT_TRUE(held.mid(csd.size()).contains("<TivarnoSession>\r\n"));
}

}  // namespace
}  // namespace tivarno
