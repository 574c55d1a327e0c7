// SPDX-License-Identifier: GPL-3.0-or-later
// The playhead over the passage picture marks the notes sounding at the time it is shown, draws
// its line where the picture puts that time, and repaints only the strips that change.
#include "ui/pictures/playhead_overlay.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QTest>
#include <vector>

#include "tests/support/case_table.hpp"
#include "ui/pictures/preview_passage_picture.hpp"

namespace tivarno {
namespace {

using testing::PrintTo;

// A chord of two notes from 0.5 s to 1.5 s, between a note before it (0 to 0.5 s) and one
// after it (1.5 s to 2 s), and one more starting with the chord but ending at 1 s.
constexpr const char* kPassage =
    "i1  0  0.5  5000  440  0.5\r\n"
    "i1  0.5  1  5000  550  0.5\r\n"
    "i1  0.5  1  3000  660  0.5\r\n"
    "i1  0.5  0.5  4000  770  0.5\r\n"
    "i1  1.5  0.5  5000  880  0.5";

struct MarkCase {
    const char* name;
    double seconds;
    std::vector<std::size_t> marked;
    bool line;
};

class PlayheadMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(PlayheadMarks, AreTheNotesSoundingThen) {
    PassagePreviewPicture picture;
    picture.resize(480, 300);
    picture.showText(kPassage);
    PlayheadOverlay playhead(picture);
    playhead.showTime(GetParam().seconds);
    EXPECT_EQ(playhead.markedNotes(), GetParam().marked);
    ASSERT_TRUE(playhead.shownTime());
    EXPECT_DOUBLE_EQ(*playhead.shownTime(), GetParam().seconds);

    // The red line stands where the picture puts the time, or nowhere outside the passage.
    picture.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picture));
    const QImage shown = picture.grab().toImage();
    const std::optional<PassageLayout> layout = picture.layout();
    ASSERT_TRUE(layout);
    const int x = static_cast<int>(layout->x(GetParam().seconds));
    const int y = static_cast<int>(layout->plot.top()) + 2;
    bool red = false;
    for (int dx = -1; dx <= 1; ++dx) {
        const QColor pixel = shown.pixelColor(x + dx, y);
        red = red || (pixel.red() > 180 && pixel.green() < 40 && pixel.blue() < 40);
    }
    EXPECT_EQ(red, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Times, PlayheadMarks,
    ::testing::Values(MarkCase{"before_the_passage", -0.1, {}, false},
                      MarkCase{"the_first_note", 0.25, {0}, true},
                      MarkCase{"a_note_ends_where_the_next_begins", 0.5, {1, 2, 3}, true},
                      MarkCase{"the_chord_and_the_shorter_note", 0.75, {1, 2, 3}, true},
                      MarkCase{"the_chord_once_the_shorter_note_ended", 1.25, {1, 2}, true},
                      MarkCase{"the_last_note", 1.75, {4}, true},
                      MarkCase{"after_the_passage", 2.5, {}, false}),
    testing::RowName());

// How many pixels each repaint of the picture covers.
class PaintRecorder : public QObject {
  public:
    std::vector<int> painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        int pixels = 0;
        for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
            pixels += rect.width() * rect.height();
        painted.push_back(pixels);
        return false;
    }
};

TEST(Playhead, RepaintsOnlyTheStripsItChanges) {
    PassagePreviewPicture picture;
    picture.resize(480, 300);
    picture.showText(kPassage);
    PlayheadOverlay playhead(picture);
    picture.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picture));
    QApplication::processEvents();
    PaintRecorder recorder;
    picture.installEventFilter(&recorder);
    for (double seconds = 0.1; seconds < 1.9; seconds += 0.01) {
        playhead.showTime(seconds);
        QApplication::processEvents();
    }
    ASSERT_FALSE(recorder.painted.empty());
    for (const int pixels : recorder.painted) {
        // Strips: the line's old and new places, the bars lit or put out, never the picture.
        EXPECT_LT(pixels, picture.width() * picture.height() / 8);
    }
    // The same time again changes nothing.
    recorder.painted.clear();
    playhead.showTime(1.0);
    QApplication::processEvents();
    const std::size_t once = recorder.painted.size();
    playhead.showTime(1.0);
    QApplication::processEvents();
    EXPECT_EQ(recorder.painted.size(), once);
    // Cleared, nothing is marked and no line is left.
    playhead.clear();
    QApplication::processEvents();
    EXPECT_FALSE(playhead.shownTime());
    EXPECT_TRUE(playhead.markedNotes().empty());
}

// A passage compiled while the one before still sounds: the picture draws the new one, whose
// notes are not those heard, so nothing is marked until the new one plays.
TEST(PlayheadFollow, MarksOnlyThePassageThePictureDraws) {
    PassagePreviewPicture picture;
    picture.resize(480, 300);
    picture.showText(kPassage);
    PlayheadOverlay playhead(picture);
    playhead.follow(0.7, kPassage);
    EXPECT_EQ(playhead.markedNotes(), (std::vector<std::size_t>{1, 2, 3}));
    playhead.follow(0.7, "i1  0  2  5000  440  0.5");
    EXPECT_FALSE(playhead.shownTime());
    EXPECT_TRUE(playhead.markedNotes().empty());
    picture.showText("i1  0  2  5000  440  0.5");
    playhead.follow(0.7, "i1  0  2  5000  440  0.5");
    EXPECT_EQ(playhead.markedNotes(), (std::vector<std::size_t>{0}));
}

}  // namespace
}  // namespace tivarno
