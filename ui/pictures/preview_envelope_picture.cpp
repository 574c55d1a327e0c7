// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/preview_envelope_picture.hpp"

#include <QPainter>
#include <algorithm>

#include "preview/preview_caption.hpp"
#include "ui/pictures/axis_line.hpp"
#include "ui/widgets/text.hpp"

namespace tivarno {

using preview_drawing::AxisNumber;
using preview_drawing::Map;

// Turns score text into an envelope curve for the first of the kept notes and draws it over a time
// axis in seconds. read() stores the curve with its lowest and highest values and returns the
// caption; paintDrawing() works from that stored state without reading the text again. setNotes()
// replaces the notes the curve is computed for and has the text read again.
EnvelopePreviewPicture::EnvelopePreviewPicture(QWidget* parent) : PreviewPicture(parent) {
    showText(QString());
}

void EnvelopePreviewPicture::setNotes(std::vector<NoteFields> notes, std::string firstName) {
    // The same notes give the same picture: nothing to read or draw again.
    if (notes.empty() || (notes == notes_ && firstName == firstName_)) return;
    notes_ = std::move(notes);
    firstName_ = std::move(firstName);
    readAgain();
}

QString EnvelopePreviewPicture::read(const std::string& text, bool& drawable) {
    const NoteFields& drawn = notes_.front();
    const Preview<EnvelopeCurve> preview = PreviewEnvelope(text, kPreviewControlRate, drawn);
    const EnvelopeCurve* curve = std::get_if<EnvelopeCurve>(&preview);
    // A failed preview leaves an empty curve, so no values of the previous text remain.
    curve_ = curve != nullptr ? *curve : EnvelopeCurve{};
    // An empty curve is not drawable, and the extremes below could not be read from it.
    drawable = curve != nullptr && !curve->values.empty();
    if (drawable) {
        const auto [lowest, highest] =
            std::minmax_element(curve_.values.begin(), curve_.values.end());
        // Copied here once, so that a repaint need not search all the values again.
        lowest_ = *lowest;
        highest_ = *highest;
    }
    // The kept line belongs to the previous values, so it is dropped on each reading.
    line_.forget();
    // Checks all the notes, though only the first is drawn. A refusal replaces the caption but
    // leaves `drawable` as it was, so a curve may still appear above the message.
    const std::optional<ExpsegRefusal> refused = FindExpsegRefusal(text, notes_);
    return Text(refused ? refused->message : EnvelopeCaption(preview, drawn, firstName_));
}

void EnvelopePreviewPicture::paintDrawing(QPainter& painter, const QRectF& area) const {
    const std::vector<double>& values = curve_.values;
    // Amplitude lines start from 0, frequency lines around p5: keep 0 in view only when near.
    const double low = lowest_ >= 0 && lowest_ < (highest_ - lowest_) ? 0.0 : lowest_;
    const double high = std::max(highest_, low + 1e-12);
    // Each value lasts one control period: 250 values at a rate of 100 make 2.5 seconds.
    const double duration = static_cast<double>(values.size()) / curve_.controlRate;

    PictureTexts& texts = this->texts();
    const QString highLabel = AxisNumber(high);
    const QString lowLabel = AxisNumber(low);
    const QFontMetrics metrics = painter.fontMetrics();
    const int labelHeight = metrics.height();
    const double labelWidth =
        std::max(texts.width(painter, highLabel), texts.width(painter, lowLabel));
    // Half a label's height is left at the top because the upper label is centred on the plot's
    // edge; the space below holds the ticks and time labels.
    const QRectF plot = area.adjusted(labelWidth + 6, labelHeight / 2.0, -8, -labelHeight - 6);
    auto x = [&](double time) { return Map(time, 0, duration, plot.left(), plot.right()); };

    // Time axis: ticks at every quarter of the note, in seconds.
    const QColor axis(128, 128, 128);
    DrawAxisLine(painter, plot.bottomLeft(), plot.bottomRight(), axis);
    DrawAxisLine(painter, plot.bottomLeft(), plot.topLeft(), axis);
    for (int quarter = 0; quarter <= 4; ++quarter) {
        const double time = duration * quarter / 4;
        const double at = x(time);
        DrawAxisLine(painter, QPointF(at, plot.bottom()), QPointF(at, plot.bottom() + 3), axis);
        // Guides stand at the inner quarters only, ending one unit above the time axis.
        if (quarter > 0 && quarter < 4) {
            painter.setPen(QPen(QColor(225, 225, 225), 1, Qt::DotLine));
            painter.drawLine(QPointF(at, plot.top()), QPointF(at, plot.bottom() - 1));
        }
        painter.setPen(Qt::black);
        const QString label = AxisNumber(time) + (quarter == 4 ? " s" : "");
        const double width = texts.width(painter, label);
        // Centred under its tick but held inside the area: a label 20 wide at 100, with the area
        // ending at 105, starts at 85 instead of 90.
        texts.draw(painter,
                   QPointF(std::clamp(at - width / 2, area.left(), area.right() - width),
                           plot.bottom() + 4 + metrics.ascent()),
                   label);
    }
    texts.draw(painter,
               QRectF(area.left(), plot.top() - labelHeight / 2.0, labelWidth, labelHeight),
               Qt::AlignRight | Qt::AlignVCenter, highLabel);
    texts.draw(painter,
               QRectF(area.left(), plot.bottom() - labelHeight / 2.0, labelWidth, labelHeight),
               Qt::AlignRight | Qt::AlignVCenter, lowLabel);

    // Each value holds for one control period, as the k-rate opcode gives it.
    const double scale = (plot.top() - plot.bottom()) / (high - low);
    // The step divides by the number of values, not of gaps: four values across 100 units stand at
    // 0, 25, 50 and 75. `scale` is negative because y grows downwards: with top 10, bottom 110,
    // low 0 and high 2 it is -50, so 2 lands at 10.
    line_.draw(painter, values,
               {plot.left(), plot.width() / static_cast<double>(values.size()),
                plot.bottom() - low * scale, scale},
               QPen(QColor(0, 110, 0), 1.5));
}

}  // namespace tivarno
