// The icon pictures are compiled into the program, and found without any registration by hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QString>

#include "ui/widgets/program_icon.hpp"

namespace tivarno {
namespace {

TEST(ProgramIcon, EverySizeIsInTheResources) {
    for (int size : {16, 32, 48, 64}) {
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

}  // namespace
}  // namespace tivarno
