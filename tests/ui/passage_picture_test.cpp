// SPDX-License-Identifier: GPL-3.0-or-later
// The passage picture says what its bars' thickness means, with the amplitudes as the passage
// writes them, to the eye (its legend) and to a screen reader (its description).
#include "ui/pictures/preview_passage_picture.hpp"

#include <gtest/gtest.h>

#include <QImage>

namespace tivarno {
namespace {

TEST(PassagePicture, SaysWhatThicknessMeans) {
    PassagePreviewPicture picture;
    picture.resize(440, 300);
    picture.showText("i1  0  0.1  1000  30004  0.5\r\ni1  0  0.1  21000  30012  0.5");
    const QString description = picture.accessibleDescription();
    EXPECT_TRUE(description.contains("lo spessore l'ampiezza (da 1000 a 21000)"))
        << description.toStdString();
}

TEST(PassagePicture, AnEmptyBoxHasNoLegend) {
    PassagePreviewPicture picture;
    picture.showText("");
    EXPECT_EQ(picture.accessibleDescription(), "");
}

}  // namespace
}  // namespace tivarno
