// SPDX-License-Identifier: GPL-3.0-or-later
// A picture never shows what it drew for another text, size, font or setting: each picture
// equals, pixel for pixel, a fresh one showing the same text; and it repaints only for a change.
#include "ui/pictures/preview_picture.hpp"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPaintEvent>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "ui/pictures/preview_envelope_picture.hpp"
#include "ui/pictures/preview_passage_picture.hpp"
#include "ui/pictures/preview_table_picture.hpp"

namespace tivarno {
namespace {

// The picture as the window draws it.
QImage Grab(PreviewPicture& picture) {
    return picture.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// What a picture made by `make` shows of `text` when it is the first text it is given.
QImage Fresh(const std::function<std::unique_ptr<PreviewPicture>()>& make, const QString& text,
             QSize size, const QFont& font = QFont()) {
    std::unique_ptr<PreviewPicture> picture = make();
    picture->resize(size);
    if (font != QFont()) picture->setFont(font);
    picture->showText(text);
    return Grab(*picture);
}

struct PictureCase {
    const char* name;
    std::function<std::unique_ptr<PreviewPicture>()> make;
    QString first;
    QString second;
};

// Its name alone, in a failure's message.
void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<PictureCase>& Cases() {
    static const std::vector<PictureCase> cases{
        {"Table", [] { return std::make_unique<TablePreviewPicture>(); },
         "f  1  0  16  -7  0  8  1  8  0", "f  1  0  16  -7  1  4  0  12  1"},
        {"Envelope", [] { return std::make_unique<EnvelopePreviewPicture>(); },
         "kamp1  linseg  0, p3/2, p4, p3/2, 0", "kamp1  linseg  0, p3/4, p4, p3*3/4, 0"},
        {"Passage", [] { return std::make_unique<PassagePreviewPicture>(); },
         "i1  0  1  1000  440  0.5\r\ni1  1  1  2000  660  0.2",
         "i1  0  2  3000  220  0.9\r\ni1  2  1  2000  330  0.1"},
        // A refusal is its caption alone on the ground.
        {"TableRefused", [] { return std::make_unique<TablePreviewPicture>(); },
         "f  1  0  16  -7  0  8  1  8  0", "f  1  0  16  -7  0  8"},
    };
    return cases;
}

class PictureRedraw : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureRedraw, EachTextShowsWhatAFreshPictureShows) {
    const PictureCase& c = GetParam();
    const QSize size(440, 300);
    const QImage first = Fresh(c.make, c.first, size);
    const QImage second = Fresh(c.make, c.second, size);
    ASSERT_NE(first, second) << "the two texts must look different for the test to see anything";
    std::unique_ptr<PreviewPicture> picture = c.make();
    picture->resize(size);
    // Back and forth, so that the second and later showings come from what was kept.
    for (const QString& text : {c.first, c.second, c.first, c.second, c.first}) {
        picture->showText(text);
        EXPECT_EQ(Grab(*picture), text == c.first ? first : second);
    }
}

TEST_P(PictureRedraw, AResizedPictureIsDrawnForItsNewSize) {
    const PictureCase& c = GetParam();
    std::unique_ptr<PreviewPicture> picture = c.make();
    picture->resize(440, 300);
    picture->showText(c.second);
    picture->showText(c.first);
    Grab(*picture);
    picture->resize(380, 260);
    EXPECT_EQ(Grab(*picture), Fresh(c.make, c.first, QSize(380, 260)));
    // The picture kept for the earlier size is not shown either.
    picture->showText(c.second);
    EXPECT_EQ(Grab(*picture), Fresh(c.make, c.second, QSize(380, 260)));
}

TEST_P(PictureRedraw, ANewFontIsDrawnAfresh) {
    const PictureCase& c = GetParam();
    const QSize size(440, 300);
    std::unique_ptr<PreviewPicture> picture = c.make();
    picture->resize(size);
    picture->showText(c.second);
    Grab(*picture);
    picture->showText(c.first);
    Grab(*picture);
    QFont font = picture->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    picture->setFont(font);
    EXPECT_EQ(Grab(*picture), Fresh(c.make, c.first, size, font));
    picture->showText(c.second);
    EXPECT_EQ(Grab(*picture), Fresh(c.make, c.second, size, font));
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureRedraw, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             return std::string(info.param.name);
                         });

// A picture that counts its paint events and its drawings.
template <typename Picture>
class Counted : public Picture {
  public:
    int paints = 0;
    mutable int drawings = 0;

  protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        Picture::paintEvent(event);
    }
    void paintDrawing(QPainter& painter, const QRectF& area) const override {
        ++drawings;
        Picture::paintDrawing(painter, area);
    }
};

TEST(PictureRedraw, OnlyAChangedTextRepaints) {
    Counted<TablePreviewPicture> picture;
    picture.resize(440, 300);
    picture.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picture));
    const QString a = "f  1  0  16  -7  0  8  1  8  0";
    const QString b = "f  1  0  16  -7  1  16  0";
    struct Step {
        const char* what;
        QString text;
        int paints;  // paint events it causes
        int drawings;
    };
    const Step steps[] = {
        {"a new text", a, 1, 1},     {"the same text", a, 0, 0},     {"another text", b, 1, 1},
        {"the same again", b, 0, 0}, {"back to the first", a, 1, 1}, {"and to the other", b, 1, 1},
    };
    QCoreApplication::processEvents();
    for (const Step& step : steps) {
        const int paints = picture.paints;
        const int drawings = picture.drawings;
        picture.showText(step.text);
        QCoreApplication::processEvents();
        EXPECT_EQ(picture.paints - paints, step.paints) << step.what;
        EXPECT_EQ(picture.drawings - drawings, step.drawings) << step.what;
    }
}

TEST(PictureRedraw, OtherNotesRedrawAnEnvelopeAndTheSameNotesDoNot) {
    const QString line = "kamp1  linseg  0, p3/2, p4, p3/2, 0";
    const QString other = "kamp1  linseg  0, p3/4, p4, p3*3/4, 0";
    const QSize size(440, 300);
    Counted<EnvelopePreviewPicture> picture;
    picture.resize(size);
    picture.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picture));
    picture.showText(other);
    Grab(picture);
    picture.showText(line);
    const QImage before = Grab(picture);
    QCoreApplication::processEvents();
    const int paints = picture.paints;
    const int drawings = picture.drawings;
    picture.setNotes({NoteFields{}}, "");
    QCoreApplication::processEvents();
    EXPECT_EQ(picture.paints, paints) << "the notes it already had";
    EXPECT_EQ(picture.drawings, drawings);

    NoteFields longer;
    longer.p[2] = 4;
    longer.p[3] = 3000;
    picture.setNotes({longer}, "");
    EnvelopePreviewPicture fresh;
    fresh.resize(size);
    fresh.setNotes({longer}, "");
    fresh.showText(line);
    EXPECT_NE(Grab(picture), before);
    EXPECT_EQ(Grab(picture), Grab(fresh));
    // The other line, too, is drawn on the new notes.
    picture.showText(other);
    fresh.showText(other);
    EXPECT_EQ(Grab(picture), Grab(fresh));
}

}  // namespace
}  // namespace tivarno
