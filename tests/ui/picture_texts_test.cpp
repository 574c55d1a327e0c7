// SPDX-License-Identifier: GPL-3.0-or-later
// A picture's texts drawn from what was laid out once have the very pixels of QPainter::drawText:
// captions cut with an ellipsis or in the refusal colour, axis labels in their rectangles or at
// their baselines, and texts laid out again when the font changes.
#include "ui/pictures/picture_texts.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <optional>
#include <ostream>
#include <string>

namespace tivarno {
namespace {

// Fills the flags field of cases drawn at a baseline; with no rect set, neither drawing path reads
// the flags.
constexpr int kNoFlags = 0;

// One text and everything that decides its pixels. The cases below fill the fields by position, so
// a new field belongs at the end with a default; put elsewhere, it would shift the values of the
// existing cases.
struct TextCase {
    const char* name;
    QString text;
    std::optional<QRectF> rect;  // drawn aligned in it by `flags`; else at `baseline`
    int flags;
    QPointF baseline = {};
    QColor pen = Qt::black;
    bool bold = false;
    // Zero leaves the text whole: both drawing paths cut only when this is positive.
    int elideTo = 0;  // a caption: cut to this width first
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextCase.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

// Each drawing starts from this same opaque ground, so two images differ only by their text. The
// size has to hold the cases' rectangles: the widest caption ends at x = 6 + 348 = 354 and y = 174
// + 21 = 195, within 360 by 200.
QImage White() {
    QImage image(360, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

QFont FontOf(const TextCase& c) {
    QFont font = QApplication::font();
    font.setBold(c.bold);
    return font;
}

// The reference image, made with QPainter alone. The font is set before the text is cut, because
// the painter's metrics follow its current font and the ellipsis would otherwise fall elsewhere.
QImage DrawnByQt(const TextCase& c) {
    QImage image = White();
    QPainter painter(&image);
    painter.setFont(FontOf(c));
    painter.setPen(c.pen);
    const QString text = c.elideTo > 0
                             ? painter.fontMetrics().elidedText(c.text, Qt::ElideRight, c.elideTo)
                             : c.text;
    if (c.rect) {
        painter.drawText(*c.rect, c.flags, text);
    } else {
        painter.drawText(c.baseline, text);
    }
    return image;
}

// Mirrors the choices of DrawnByQt, but both the cut and the drawing go through `texts`. The
// painter must already carry the case's font and pen.
void DrawKept(PictureTexts& texts, QPainter& painter, const TextCase& c) {
    const QString text = c.elideTo > 0 ? texts.elided(painter, c.text, c.elideTo) : c.text;
    if (c.rect) {
        texts.draw(painter, *c.rect, c.flags, text);
    } else {
        texts.draw(painter, c.baseline, text);
    }
}

// The font is a parameter of its own so that a test can draw a case in a font other than the
// case's. The caller owns `texts` and can pass it again, so a later drawing meets whatever this
// one left in it after forgetUnused.
QImage DrawnKept(PictureTexts& texts, const TextCase& c, const QFont& font) {
    QImage image = White();
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(c.pen);
    DrawKept(texts, painter, c);
    texts.forgetUnused();
    return image;
}

class PictureTextsTest : public testing::TestWithParam<TextCase> {};

TEST_P(PictureTextsTest, DrawsThePixelsOfDrawText) {
    const TextCase& c = GetParam();
    const QImage expected = DrawnByQt(c);
    // Two blank images would be equal, so a text falling outside the image would pass unnoticed
    // without this check.
    ASSERT_NE(expected, White()) << "the case draws nothing";
    PictureTexts texts;
    EXPECT_EQ(DrawnKept(texts, c, FontOf(c)), expected) << "laid out now";
    EXPECT_EQ(DrawnKept(texts, c, FontOf(c)), expected) << "drawn from what was kept";
}

// The first drawing, in the opposite weight and one point larger, serves only to fill `texts`; its
// image is dropped. The second has to match Qt in the case's own font, which fails if the layout
// of the other font is reused.
TEST_P(PictureTextsTest, LaysOutAgainInAnotherFont) {
    const TextCase& c = GetParam();
    PictureTexts texts;
    QFont other = FontOf(c);
    other.setBold(!c.bold);
    other.setPointSizeF(other.pointSizeF() + 1);
    DrawnKept(texts, c, other);
    EXPECT_EQ(DrawnKept(texts, c, FontOf(c)), DrawnByQt(c));
}

TEST_P(PictureTextsTest, MeasuresAsTheFontMetrics) {
    const TextCase& c = GetParam();
    QImage image = White();
    QPainter painter(&image);
    painter.setFont(FontOf(c));
    PictureTexts texts;
    EXPECT_EQ(texts.width(painter, c.text), painter.fontMetrics().horizontalAdvance(c.text));
    // Every case is cut to 120 here, whatever its own elideTo, so short texts also check that what
    // fits comes back whole.
    EXPECT_EQ(texts.elided(painter, c.text, 120),
              painter.fontMetrics().elidedText(c.text, Qt::ElideRight, 120));
}

const QString kLongCaption =
    "Tabella di 4096 punti: 2 segmenti coprono 3000 punti, gli ultimi 1096 restano a 0";

// The two "LabelWiderThanItsRect" cases share text and rectangle and differ only in
// Qt::TextDontClip, so together they show that clipping follows the flags. Fractional positions
// such as 20.5 or 103.25 check that rounding agrees with Qt's. The names become test names, so
// they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, PictureTextsTest,
    testing::Values(
        TextCase{"CaptionCutWithAnEllipsis",
                 kLongCaption,
                 QRectF(6, 174, 228, 21),
                 Qt::AlignLeft | Qt::AlignVCenter,
                 {},
                 Qt::black,
                 false,
                 228},
        TextCase{"CaptionWhole",
                 "Nota 1: p3 = 1, p4 = 1, p5 = 440",
                 QRectF(6, 174, 348, 21),
                 Qt::AlignLeft | Qt::AlignVCenter,
                 {},
                 Qt::black,
                 false,
                 348},
        TextCase{"CaptionInTheRefusalColour",
                 "Csound rifiuterà la linea come expseg sulla nota 2: un valore è 0",
                 QRectF(6, 174, 348, 21),
                 Qt::AlignLeft | Qt::AlignVCenter,
                 {},
                 QColor(128, 0, 0),
                 false,
                 348},
        TextCase{"AxisLabelRightOfItsRect", "1.25", QRectF(8, 20.5, 31, 15),
                 Qt::AlignRight | Qt::AlignVCenter},
        TextCase{"AxisLabelAtItsRectsFoot", "-0.5", QRectF(8, 131, 38.5, 15),
                 Qt::AlignRight | Qt::AlignBottom},
        TextCase{"AxisLabelAtItsRectsTopRight", "4096", QRectF(46.5, 152, 290, 15),
                 Qt::AlignRight | Qt::AlignTop},
        TextCase{"AxisLabelAtItsRectsTopLeft", "0", QRectF(46.5, 152, 290, 15),
                 Qt::AlignLeft | Qt::AlignTop},
        TextCase{"LabelCentredInItsRect", "Staccato", QRectF(10, 10, 200, 40), Qt::AlignCenter},
        TextCase{"LabelWiderThanItsRectIsClipped", "440 Hz A4", QRectF(8.5, 60.25, 30, 10),
                 Qt::AlignRight | Qt::AlignVCenter},
        TextCase{"LabelWiderThanItsRectUnclipped", "440 Hz A4", QRectF(8.5, 60.25, 30, 10),
                 Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip},
        TextCase{"TimeLabelAtAFractionalBaseline", "0.25", std::nullopt, kNoFlags,
                 QPointF(103.25, 140.5)},
        TextCase{"CountAtItsBaselineInRed", "3000 coperti", std::nullopt, kNoFlags,
                 QPointF(220.75, 33), QColor(190, 0, 0)},
        TextCase{"LegendWord", "ampiezza", QRectF(12, 12, 120, 16),
                 Qt::AlignLeft | Qt::AlignVCenter},
        TextCase{"BoldLabel",
                 "ampiezza ×7",
                 QRectF(12, 12, 120, 16),
                 Qt::AlignLeft | Qt::AlignVCenter,
                 {},
                 Qt::black,
                 true}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// The widths that place the next label: a word whose last glyph reaches beyond its advance
// ("ampiezza") among them.
TEST(PictureTextsWidth, IsTheFontMetricsAdvance) {
    QImage image = White();
    QPainter painter(&image);
    for (const bool bold : {false, true}) {
        QFont font = QApplication::font();
        font.setBold(bold);
        painter.setFont(font);
        // A new instance for each weight, so the bold widths are measured without anything kept
        // from the regular pass.
        PictureTexts texts;
        for (const QString text :
             {"ampiezza", "pan", "L", "R", "0", "-0.000", "1000", "21000", "0.001", "1.5 s",
              "440 Hz A4", "27.5 Hz A0 -3 c", "4096 coperti", "×12", "f", "più lì", "W"}) {
            EXPECT_EQ(texts.width(painter, text), painter.fontMetrics().horizontalAdvance(text))
                << text.toStdString() << (bold ? " bold" : "");
        }
    }
}

// Text and font stay the same between the calls and only the width goes from 400 to 150, so a cut
// remembered without its width would come back wrong.
TEST(PictureTextsCaption, IsCutAgainWhenTheWidthChanges) {
    QImage image = White();
    QPainter painter(&image);
    PictureTexts texts;
    const QString wide = texts.elided(painter, kLongCaption, 400);
    EXPECT_EQ(wide, painter.fontMetrics().elidedText(kLongCaption, Qt::ElideRight, 400));
    EXPECT_EQ(texts.elided(painter, kLongCaption, 150),
              painter.fontMetrics().elidedText(kLongCaption, Qt::ElideRight, 150));
    // Makes sure the two widths really give different cuts; if the caption fitted in both, the
    // checks above would pass even with the first result returned again.
    EXPECT_NE(texts.elided(painter, kLongCaption, 150), wide);
}

}  // namespace
}  // namespace tivarno
