// SPDX-License-Identifier: GPL-3.0-or-later
// The windows keep answering while "Ascolta" renders a long passage: the render runs in the
// renderer process, and the window's thread only reads what arrives.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>

#include "audition/listening.hpp"
#include "tests/support/private_sound_server.hpp"
#include "ui/listening/listening_controls.hpp"
#include "ui/main/main_window.hpp"
#include "ui/program.hpp"
#include "ui/widgets/output_box.hpp"

namespace tivarno {
namespace {

// 300 notes of 170 s, all starting within half a second: Csound takes seconds over it.
QString LongPassage() {
    QString passage;
    for (int k = 0; k < 300; ++k) {
        passage += QString("i1  %1  %2  30  %3\r\n").arg(k * 0.5 / 300).arg(170).arg(200 + k);
    }
    return passage.trimmed();
}

TEST(LongRender, TheWindowAnswersWithinAFractionOfASecondThroughoutA170SecondRender) {
    testing::TempFolder folder;
    // No sound server: the render runs at Csound's full speed, for the verdict alone.
    testing::UseSoundServer(folder.path(), "unix:" + (folder.path() / "no-server").string());
    Program program;
    MainWindow& main = program.mainWindow();
    auto* output = main.findChild<OutputBox*>("TbOut");
    ASSERT_NE(output, nullptr);
    output->setText(LongPassage());
    auto* listening = main.findChild<ListeningControls*>();
    ASSERT_NE(listening, nullptr);

    QElapsedTimer clock;
    qint64 last = 0, longestGap = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - last);
        last = now;
    });
    clock.start();
    tick.start();
    QTest::mouseClick(main.findChild<QPushButton*>("CmAscolta"), Qt::LeftButton);
    const qint64 afterPress = clock.elapsed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listening->isBusy(); }, 240000));
    const qint64 rendered = clock.elapsed();
    tick.stop();
    EXPECT_LT(afterPress, 500) << "the press itself waited";
    // Loose: the old in-process render froze the windows for 20 s.
    EXPECT_LT(longestGap, 500) << "the render took " << rendered << " ms";
    EXPECT_EQ(listening->caption().toStdString(),
              NoAudioOutputMessage(ListeningWindow::Main) +
                  " Suono di 170.5 s, picco a -38.7 dB dal fondo scala.");
    EXPECT_EQ(output->text(), LongPassage());
}

}  // namespace
}  // namespace tivarno
