// SPDX-License-Identifier: GPL-3.0-or-later
// Times the piano roll's re-read of a 1 MB pasted passage (reading the text and repainting the
// picture) against pasting the same text into a plain QPlainTextEdit and repainting it, offscreen.
// Each is timed on its own in interleaved rounds, each emptied before its round; the figures are
// medians. Prints both in microseconds and the ratio, whose goal is at most 1.2.
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/numeric_text.hpp"
#include "ui/application_setup.hpp"
#include "ui/pictures/preview_passage_picture.hpp"

namespace {

constexpr int kRounds = 9;
constexpr std::size_t kPasteBytes = 1 << 20;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A passage of about 1 MB as an output box holds it: short notes one after another over a
// minute, of changing pitch, amplitude and pan, lines parted by CR LF.
QString Passage() {
    std::string text;
    for (int k = 0; text.size() < kPasteBytes; ++k) {
        text += "i1  " + tivarno::FormatDouble(k * 0.002) + "  0.05  " +
                tivarno::FormatDouble(1000 + (k * 37) % 20000) + "  " +
                tivarno::FormatDouble(110 + (k * 53) % 1700) + "  " +
                tivarno::FormatDouble((k % 11) / 10.0) + "\r\n";
    }
    return QString::fromStdString(text);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tivarno::ConfigureApplication(app);
    const QString passage = Passage();

    QPlainTextEdit plain;
    plain.setLineWrapMode(QPlainTextEdit::NoWrap);
    plain.resize(480, 300);
    plain.show();
    tivarno::PassagePreviewPicture picture;
    picture.resize(480, 180);
    picture.show();
    QApplication::processEvents();

    std::vector<double> plainTimes;
    std::vector<double> pictureTimes;
    auto timed = [](const std::function<void()>& empty, const std::function<void()>& paste) {
        empty();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        paste();
        QApplication::processEvents();
        return static_cast<double>(timer.nsecsElapsed()) / 1000.0;
    };
    for (int round = 0; round < kRounds; ++round) {
        plainTimes.push_back(timed([&] { plain.clear(); },
                                   [&] {
                                       plain.setPlainText(passage);
                                       plain.viewport()->repaint();
                                   }));
        pictureTimes.push_back(timed([&] { picture.showText(QString()); },
                                     [&] {
                                         picture.showText(passage);
                                         picture.repaint();
                                     }));
    }
    const double plainUs = Median(plainTimes);
    const double pictureUs = Median(pictureTimes);
    std::printf(
        "passage paste %zu bytes: piano roll re-read %.0f us, plain box paste %.0f us, "
        "ratio %.2f (goal at most 1.2)\n",
        static_cast<std::size_t>(passage.size()), pictureUs, plainUs, pictureUs / plainUs);
    return 0;
}
