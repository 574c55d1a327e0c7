// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/program_icon.hpp"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <array>

namespace tivarno {
namespace {

constexpr std::array<int, 6> kIconSizes{16, 32, 48, 64, 128, 256};

// Answers for its sizes alone and reads every picture, by the known format with format detection
// off (so that no image plugin is probed or loaded: PNG is built into the toolkit), on the first
// request that needs one.
class ProgramIconEngine : public QIconEngine {
  public:
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }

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
            for (int size : kIconSizes) {
                QImageReader reader(QString(":/icons/tivarno-%1.png").arg(size), "png");
                reader.setAutoDetectImageFormat(false);
                icon_.addPixmap(QPixmap::fromImage(reader.read()));
            }
        }
        return icon_;
    }

    QIcon icon_;
};

}  // namespace

QIcon ProgramIcon() {
    return QIcon(new ProgramIconEngine);
}

}  // namespace tivarno
