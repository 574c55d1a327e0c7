// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/program_icon.hpp"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <algorithm>

#include "ui/widgets/icon_runs.hpp"

namespace tivarno {
namespace {

// The picture of `runs`, kept straight as the window system is given it, so that neither the
// pixmap nor the window's icon converts or copies it.
QPixmap ReadPicture(const IconRuns& runs) {
    QImage image(runs.size, runs.size, QImage::Format_ARGB32);
    auto* pixel = reinterpret_cast<std::uint32_t*>(image.bits());
    for (auto word = runs.words.begin(); word != runs.words.end();) {
        const std::uint32_t length = *word & ~kIconRunRepeated;
        if (*word++ & kIconRunRepeated) {
            pixel = std::fill_n(pixel, length, *word++);
        } else {
            pixel = std::copy_n(word, length, pixel);
            word += length;
        }
    }
    return QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
}

// Answers for its sizes alone, and reads every picture on the first request that needs one,
// keeping them until the event loop next runs: a window on X11 asks for each of its icon's sizes
// twice while it is made, and the six kept for good would hold 358 KB for the life of the program.
class ProgramIconEngine : public QIconEngine {
  public:
    ProgramIconEngine() = default;

    QIconEngine* clone() const override { return new ProgramIconEngine; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const IconRuns& runs : kIconRuns) sizes.append(QSize(runs.size, runs.size));
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().icon.actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // A size of its own, as a window system asks for, is handed out as it is: through the
        // icon it would also stay in the toolkit's pixmap cache for half a minute.
        if (mode == QIcon::Normal) {
            for (std::size_t k = 0; k < kIconRuns.size(); ++k) {
                if (size == QSize(kIconRuns[k].size, kIconRuns[k].size))
                    return loaded().pictures[k];
            }
        }
        return loaded().icon.pixmap(size, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        loaded().icon.paint(painter, rect, Qt::AlignCenter, mode, state);
    }

  private:
    struct Loaded {
        std::array<QPixmap, kIconRunSizes> pictures;
        QIcon icon;
    };

    const Loaded& loaded() {
        if (loaded_.icon.isNull()) {
            for (std::size_t k = 0; k < kIconRuns.size(); ++k) {
                loaded_.pictures[k] = ReadPicture(kIconRuns[k]);
                loaded_.icon.addPixmap(loaded_.pictures[k]);
            }
            // The pictures handed out stay valid: a pixmap shares its pixels.
            QTimer::singleShot(0, &keeper_, [this] { loaded_ = Loaded(); });
        }
        return loaded_;
    }

    Loaded loaded_;
    QObject keeper_;  // the timer's context, so that it never runs after the engine is gone
};

}  // namespace

QIcon ProgramIcon() {
    return QIcon(new ProgramIconEngine);
}

}  // namespace tivarno
