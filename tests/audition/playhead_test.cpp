// SPDX-License-Identifier: GPL-3.0-or-later
// The playhead over the main window's piano roll while "Ascolta" plays into a private PulseAudio
// null sink: the note it marks is the one the sink is playing, as the sink's own clock places it.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "audition/listening.hpp"
#include "renderer/render_supervisor.hpp"
#include "tests/support/private_sound_server.hpp"
#include "tests/support/sink_clock.hpp"
#include "ui/listening/listening_controls.hpp"
#include "ui/main/main_window.hpp"
#include "ui/pictures/playhead_overlay.hpp"
#include "ui/pictures/preview_passage_picture.hpp"
#include "ui/program.hpp"

namespace tivarno {
namespace {

using Clock = std::chrono::steady_clock;
using testing::PrivateSoundServer;
using testing::SinkClock;
using testing::TempFolder;
using testing::UseSoundServer;

// The passage: seven notes of 0.3 s in succession, so that each sounds long enough to be seen.
constexpr double kNoteSeconds = 0.3;
constexpr int kNotes = 7;
// The loose bound: the playhead within this of the sound, and no judging this near a note's
// start or end.
constexpr double kBound = 0.06;

void Click(QWidget& window, const char* name) {
    auto* button = window.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// What the playhead showed at one moment.
struct Sighting {
    Clock::time_point when;
    std::optional<double> shown;
    std::vector<std::size_t> marked;
};

TEST(Playhead, MarksTheNoteTheSinkPlaysAndDrawsItsLineThere) {
    TempFolder folder;
    PrivateSoundServer server(folder.path());
    ASSERT_TRUE(server.running()) << "could not start " << TIVARNO_PULSEAUDIO;
    UseSoundServer(folder.path(), server.address());
    std::string error;
    SinkClock sink("tivarno", testing::kSinkRate, testing::kSinkChannels, error);
    ASSERT_TRUE(sink.ready()) << error;

    Program program;
    MainWindow& main = program.mainWindow();
    main.findChild<QLineEdit*>("TbP3")->setText("0.3");
    Click(main, "CmAssegna");
    Click(main, "CmCmp");
    auto* playhead = main.findChild<PlayheadOverlay*>("PcCursore");
    ASSERT_NE(playhead, nullptr);
    auto* picture = main.findChild<PassagePreviewPicture*>();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->notes().size(), static_cast<std::size_t>(kNotes));
    EXPECT_TRUE(playhead->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(playhead->geometry(), picture->rect());

    // Where the sound's first sample that is not zero stands in the render.
    ListeningTexts texts;
    texts.passage = main.outputText().toStdString();
    texts.note = main.firstNote();
    std::vector<float> sound;
    ASSERT_FALSE(
        ListeningFailed(RenderToEnd(TIVARNO_RENDERER_BUILT, PlanListening(texts).csd, &sound)));
    std::size_t first = 0;
    while (first < sound.size() && sound[first] == 0.0f) ++first;
    const double firstSecond =
        static_cast<double>(first / testing::kSinkChannels) / kAuditionSampleRate;

    ListeningControls& listening = *main.findChild<ListeningControls*>();
    for (int round = 0; round < 2; ++round) {
        // The first round warms the server up.
        sink.reset();
        QSignalSpy finished(&listening, &ListeningControls::playbackFinished);
        std::vector<Sighting> sightings;
        std::optional<QImage> midway;
        Click(main, "CmAscolta");
        while (finished.count() == 0 && sightings.size() < 3000) {
            QTest::qWait(3);
            sightings.push_back({Clock::now(), playhead->shownTime(), playhead->markedNotes()});
            if (!midway && playhead->shownTime() && *playhead->shownTime() > 1.15) {
                midway = picture->grab().toImage();
            }
        }
        ASSERT_EQ(finished.count(), 1);
        if (round == 0) continue;
        EXPECT_FALSE(playhead->shownTime());
        EXPECT_TRUE(playhead->markedNotes().empty());

        const std::optional<Clock::time_point> heard = sink.firstSound();
        ASSERT_TRUE(heard);
        int judged = 0;
        for (const Sighting& sighting : sightings) {
            const double at =
                firstSecond + std::chrono::duration<double>(sighting.when - *heard).count();
            const double note = std::floor(at / kNoteSeconds);
            const double intoNote = at - note * kNoteSeconds;
            if (note < 0 || note >= kNotes || intoNote < kBound ||
                intoNote > kNoteSeconds - kBound) {
                continue;
            }
            ++judged;
            SCOPED_TRACE("the sink at " + std::to_string(at) + " s");
            ASSERT_TRUE(sighting.shown);
            EXPECT_NEAR(*sighting.shown, at, kBound);
            EXPECT_EQ(sighting.marked, std::vector<std::size_t>{static_cast<std::size_t>(note)});
        }
        EXPECT_GT(judged, 200);

        // Midway the red line stands where the roll puts the time it shows.
        ASSERT_TRUE(midway);
        const std::optional<PassageLayout> layout = picture->layout();
        ASSERT_TRUE(layout);
        const double x = layout->x(1.15);
        const double y = layout->plot.top() + 4;
        bool red = false;
        for (int dx = 0; dx < 40 && !red; ++dx) {
            const QColor pixel = midway->pixelColor(static_cast<int>(x) + dx, static_cast<int>(y));
            red = pixel.red() > 180 && pixel.green() < 40 && pixel.blue() < 40;
        }
        EXPECT_TRUE(red) << "no playhead line just after x = " << x;
    }
}

}  // namespace
}  // namespace tivarno
