// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/preview_attach.hpp"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <string>
#include <thread>

#include "ui/pictures/preview_picture.hpp"
#include "ui/pictures/preview_table_picture.hpp"
#include "ui/widgets/output_box.hpp"

namespace tivarno {
namespace {

// A picture that counts its readings and captions each with the length of the text it read.
class CountingPicture : public PreviewPicture {
  public:
    int readings = 0;

  protected:
    QString read(const std::string& text, bool& drawable) override {
        ++readings;
        drawable = false;
        return QString::number(text.size());
    }
    void paintDrawing(QPainter&, const QRectF&) const override {}
};

// Waits, events flowing, until typing's pause has run out and the picture has read.
void WaitForThePause(const PreviewPicture& picture) {
    const QTimer* pause = picture.findChild<QTimer*>(kTypingPauseName);
    ASSERT_NE(pause, nullptr);
    QElapsedTimer waited;
    waited.start();
    while (pause->isActive() && waited.elapsed() < 20 * kTypingPauseMs) QTest::qWait(10);
    QTest::qWait(1);
    EXPECT_FALSE(pause->isActive());
}

struct Fixture {
    OutputBox box;
    CountingPicture picture;
    Fixture() {
        FollowOutputBox(box, picture);
        box.show();
        box.setFocus();
    }
};

TEST(PreviewAttach, AMegabytePasteIsReadOnceTypingPauses) {
    Fixture f;
    ASSERT_EQ(f.picture.readings, 1) << "the empty box is read as it is attached";
    // A paste of a megabyte, then a burst of keys: nothing is read while they come.
    const QString line = QString("f  1  0  4096  -7  0  2  1  2  0\n");
    QString paste;
    while (paste.size() < (1 << 20)) paste += line;
    f.box.insertPlainText(paste);
    QTest::keyClicks(&f.box, "; x");
    EXPECT_EQ(f.picture.readings, 1);
    WaitForThePause(f.picture);
    EXPECT_EQ(f.picture.readings, 2);
    // The text read is the box's whole text, CR LF between its lines.
    EXPECT_EQ(f.picture.caption(), QString::number(f.box.text().toStdString().size()));
    EXPECT_EQ(f.picture.caption().toLongLong(), paste.size() + paste.count('\n') + 3);
}

TEST(PreviewAttach, EachKeyRestartsThePause) {
    Fixture f;
    // Five keys a third of the pause apart, longer in all than the pause: events are handled only
    // at the end, so the timer could have run out had a key not restarted it.
    for (int k = 0; k < 5; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kTypingPauseMs / 3));
        QTest::keyClick(&f.box, Qt::Key_1);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(f.picture.readings, 1) << "each key restarts the pause";
    WaitForThePause(f.picture);
    EXPECT_EQ(f.picture.readings, 2);
    EXPECT_EQ(f.picture.caption(), "5");
}

TEST(PreviewAttach, ThePauseCountsFromWhenAChangeWasHandled) {
    Fixture f;
    // A change that keeps the toolkit busier than the pause lasts, as a key in a line of
    // millions of characters does: the pause has not begun while the change was handled.
    QObject::connect(&f.box, &QPlainTextEdit::textChanged, [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kTypingPauseMs + 100));
    });
    QTest::keyClick(&f.box, Qt::Key_1);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.picture.readings, 1) << "read while the change was still being handled";
    WaitForThePause(f.picture);
    EXPECT_EQ(f.picture.readings, 2);
}

TEST(PreviewAttach, TheWindowsOwnWritingIsReadAtOnce) {
    Fixture f;
    QTest::keyClicks(&f.box, "abc");
    f.box.setText("f  1  0  8  7  0  8  1");
    EXPECT_EQ(f.picture.readings, 2) << "read as written, without waiting";
    EXPECT_EQ(f.picture.caption(), "22");
    // The pause the keys had started is over: nothing is read again.
    QTest::qWait(2 * kTypingPauseMs);
    EXPECT_EQ(f.picture.readings, 2);
}

TEST(PreviewAttach, ATableOfAMillionPointsTypedIsShownOnceTypingPauses) {
    OutputBox box;
    TablePreviewPicture picture;
    FollowOutputBox(box, picture);
    box.show();
    box.setFocus();
    const QString before = picture.caption();
    QTest::keyClicks(&box, "f 1 0 1048576 7 0 524288 1 524288 0");
    EXPECT_EQ(picture.caption(), before);
    WaitForThePause(picture);
    EXPECT_EQ(picture.caption().toStdString(),
              "Tabella 1: tutti i 1048576 punti coperti, normalizzata.");
}

}  // namespace
}  // namespace tivarno
