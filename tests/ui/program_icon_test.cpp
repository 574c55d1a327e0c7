// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window icon, made at build time from the PNG files, which the tests hold as
// resources to compare it with.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QString>

#include "ui/widgets/program_icon.hpp"

namespace tivarno {
namespace {

TEST(ProgramIcon, EverySizeIsInTheResources) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QString path = QStringLiteral(":/icons/tivarno-%1.png").arg(size);
        ASSERT_TRUE(QFile::exists(path));
        const QPixmap picture(path, "png");
        EXPECT_EQ(picture.width(), size);
        EXPECT_EQ(picture.height(), size);
    }
}

TEST(ProgramIcon, IsTheApplicationsWindowIcon) {
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.pixmap(48, 48).isNull());
    EXPECT_EQ(icon.availableSizes().size(), ProgramIcon().availableSizes().size());
}

// Read at 16 bits a channel they took five times as long to decode, on X11 at every window's
// creation, for the same pixels once the pixmap has them.
TEST(ProgramIcon, PicturesAreEightBitsAChannel) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        QImageReader reader(QStringLiteral(":/icons/tivarno-%1.png").arg(size), "png");
        EXPECT_EQ(reader.imageFormat(), QImage::Format_ARGB32);
    }
}

// The pictures are read once for all the requests a window makes while it is being made, and let
// go once the event loop runs again.
TEST(ProgramIcon, PicturesAreKeptUntilTheEventLoopRuns) {
    const QIcon icon = ProgramIcon();
    const qint64 first = icon.pixmap(QSize(256, 256)).cacheKey();
    EXPECT_EQ(icon.pixmap(QSize(256, 256)).cacheKey(), first);
    QCoreApplication::processEvents();
    EXPECT_NE(icon.pixmap(QSize(256, 256)).cacheKey(), first);
}

// The icon is made from runs of pixels written at build time; in every size it must give a
// window system (as X11's window icon takes it, straight ARGB) the very pixels of the PNG file
// read into a pixmap, and already in that format, so that giving them converts nothing.
TEST(ProgramIcon, ShowsThePixelsOfItsPictures) {
    const QIcon icon = ProgramIcon();
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        QImageReader reader(QStringLiteral(":/icons/tivarno-%1.png").arg(size), "png");
        const QImage file =
            QPixmap::fromImage(reader.read()).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage shown = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(shown.format(), QImage::Format_ARGB32);
        EXPECT_TRUE(shown == file);
    }
}

// A window system's request for one of the icon's sizes leaves nothing behind once the event loop
// has run: no copy stays in the toolkit's pixmap cache, where it would hold its pixels for half a
// minute.
TEST(ProgramIcon, PicturesHandedOutAreHeldByNoOneElse) {
    const QIcon icon = ProgramIcon();
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        QPixmap picture = icon.pixmap(QSize(size, size));
        QCoreApplication::processEvents();
        EXPECT_TRUE(picture.isDetached());
    }
}

// A desktop's switcher and launcher ask for the large sizes; the icon answers them unscaled.
TEST(ProgramIcon, ComesInEverySizeUpTo256) {
    const QIcon icon = ProgramIcon();
    for (int side : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side)));
        const QPixmap picture = icon.pixmap(QSize(side, side));
        EXPECT_EQ(picture.size(), QSize(side, side));
        EXPECT_FALSE(picture.toImage().allGray());
    }
}

}  // namespace
}  // namespace tivarno
