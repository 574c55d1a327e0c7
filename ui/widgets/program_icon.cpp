// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/program_icon.hpp"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <array>

namespace tivarno {
namespace {

constexpr std::array<int, 6> kIconSizes{16, 32, 48, 64, 128, 256};

// The picture of one of the sizes, read by the known format with format detection off (so that no
// image plugin is probed or loaded: PNG is built into the toolkit).
QPixmap ReadPicture(int size) {
    QImageReader reader(QString(":/icons/tivarno-%1.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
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
        for (int size : kIconSizes) sizes.append(QSize(size, size));
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().pixmap(size, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

  private:
    const QIcon& loaded() {
        if (icon_.isNull()) {
            for (int size : kIconSizes) icon_.addPixmap(ReadPicture(size));
            // The pictures handed out stay valid: a pixmap shares its pixels.
            QTimer::singleShot(0, &keeper_, [this] { icon_ = QIcon(); });
        }
        return icon_;
    }

    QIcon icon_;
    QObject keeper_;  // the timer's context, so that it never runs after the engine is gone
};

}  // namespace

QIcon ProgramIcon() {
    return QIcon(new ProgramIconEngine);
}

}  // namespace tivarno
