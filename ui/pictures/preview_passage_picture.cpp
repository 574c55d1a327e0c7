// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/preview_passage_picture.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/numeric_text.hpp"
#include "notation/note_pitch.hpp"
#include "preview/preview_caption.hpp"
#include "ui/pictures/passage_bars.hpp"

namespace tivarno {

using preview_drawing::Map;

namespace {

// The pan colours at 1 (left), 0.5 (centre) and 0 (right).
constexpr std::array<QRgb, 3> kPanColours{qRgb(0, 80, 230), qRgb(0, 160, 60), qRgb(220, 40, 0)};

QColor PanColour(const std::optional<double>& pan) {
    if (!pan) return QColor(128, 128, 128);
    // From left to right is from pan 1 down to pan 0.
    const double along = std::clamp(1 - *pan, 0.0, 1.0) * 2;
    const int from = std::min(static_cast<int>(along), 1);
    const double t = along - from;
    const QColor a(kPanColours[from]);
    const QColor b(kPanColours[from + 1]);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// A value of the passage as the passage writes it.
QString Written(double value) {
    return QString::fromStdString(FormatDouble(value));
}

// The softest and loudest amplitudes, as magnitudes.
std::pair<double, double> AmplitudeRange(const std::vector<PassageNote>& notes) {
    double softest = notes.empty() ? 0 : std::fabs(notes.front().amplitude);
    double loudest = softest;
    for (const PassageNote& note : notes) {
        softest = std::min(softest, std::fabs(note.amplitude));
        loudest = std::max(loudest, std::fabs(note.amplitude));
    }
    return {softest, loudest};
}

QString Legend(const std::vector<PassageNote>& notes) {
    if (notes.empty()) return {};
    const auto [softest, loudest] = AmplitudeRange(notes);
    return "Barre: l'altezza è la frequenza, la lunghezza la durata, lo spessore l'ampiezza (da " +
           Written(softest) + " a " + Written(loudest) +
           "), il colore il pan; ×n: n note uguali sovrapposte.";
}

}  // namespace

PassagePreviewPicture::PassagePreviewPicture(QWidget* parent) : PreviewPicture(parent) {
    showText(QString());
}

QString PassagePreviewPicture::read(const std::string& text, bool& drawable) {
    const Preview<std::vector<PassageNote>> preview = PreviewPassage(text);
    const auto* notes = std::get_if<std::vector<PassageNote>>(&preview);
    notes_ = notes != nullptr ? *notes : std::vector<PassageNote>{};
    drawable = notes != nullptr;
    setAccessibleDescription(Legend(notes_));
    return QString::fromStdString(PassageCaption(preview));
}

void PassagePreviewPicture::paintDrawing(QPainter& painter, const QRectF& area) const {
    double begin = notes_.front().start;
    double end = begin;
    double lowest = 0;
    double highest = 0;
    double loudest = 0;
    bool anyPitch = false;
    for (const PassageNote& note : notes_) {
        begin = std::min({begin, note.start, note.start + note.duration});
        end = std::max({end, note.start, note.start + note.duration});
        loudest = std::max(loudest, std::fabs(note.amplitude));
        // A logarithmic scale has no place for 0 or negative frequencies: they sit at the foot.
        if (note.frequency > 0) {
            lowest = anyPitch ? std::min(lowest, note.frequency) : note.frequency;
            highest = anyPitch ? std::max(highest, note.frequency) : note.frequency;
            anyPitch = true;
        }
    }
    if (!anyPitch) lowest = highest = 440;
    // A semitone of room above and below the outer notes.
    const double low = std::log2(lowest) - 1.0 / 12;
    const double high = std::log2(highest) + 1.0 / 12;

    const QFontMetrics metrics = painter.fontMetrics();
    const int labelHeight = metrics.height();
    // Each frequency as the passage writes it, and as the note it is nearest to and its cents
    // ("A4 +47 c").
    const auto label = [](double frequency) {
        const std::string pitch = PitchLabel(frequency);
        return Written(frequency) + " Hz" +
               (pitch.empty() ? QString() : " " + QString::fromStdString(pitch));
    };
    const QString topLabel = label(highest);
    const QString bottomLabel = label(lowest);
    const double labelWidth =
        std::max(metrics.horizontalAdvance(topLabel), metrics.horizontalAdvance(bottomLabel));
    const QRectF plot = area.adjusted(labelWidth + 6, labelHeight + 6, -8, -labelHeight - 6);
    auto x = [&](double time) { return Map(time, begin, end, plot.left(), plot.right()); };
    auto y = [&](double frequency) {
        return frequency > 0 ? Map(std::log2(frequency), low, high, plot.bottom(), plot.top())
                             : plot.bottom();
    };

    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), y(highest) - labelHeight / 2.0, labelWidth, labelHeight),
                     Qt::AlignRight | Qt::AlignVCenter, topLabel);
    // The lowest frequency gets its own label only where it does not run into the highest.
    if (y(lowest) - y(highest) >= labelHeight) {
        painter.drawText(
            QRectF(area.left(), y(lowest) - labelHeight / 2.0, labelWidth, labelHeight),
            Qt::AlignRight | Qt::AlignVCenter, bottomLabel);
    }
    painter.drawText(QRectF(plot.left(), plot.bottom() + 3, plot.width(), labelHeight),
                     Qt::AlignLeft | Qt::AlignTop, Written(begin));
    painter.drawText(QRectF(plot.left(), plot.bottom() + 3, plot.width(), labelHeight),
                     Qt::AlignRight | Qt::AlignTop, Written(end) + " s");

    // The pan legend above the roll, left to right as the colours run.
    const QRectF legend(plot.right() - 90, area.top(), 90, labelHeight - 2);
    QLinearGradient gradient(legend.topLeft(), legend.topRight());
    for (std::size_t k = 0; k < kPanColours.size(); ++k) {
        gradient.setColorAt(k / 2.0, QColor(kPanColours[k]));
    }
    painter.fillRect(legend.adjusted(12, 2, -12, -2), gradient);
    painter.drawText(legend, Qt::AlignLeft | Qt::AlignVCenter, "L");
    painter.drawText(legend, Qt::AlignRight | Qt::AlignVCenter, "R");
    painter.drawText(QRectF(legend.left() - 40, legend.top(), 36, legend.height()),
                     Qt::AlignRight | Qt::AlignVCenter, "pan");

    const double thickest = std::clamp(plot.height() / 8, 6.0, 18.0);
    auto thicknessOf = [&](double amplitude) {
        return loudest > 0 ? 2 + (thickest - 2) * std::fabs(amplitude) / loudest : 2;
    };
    paintAmplitudeLegend(painter, QPointF(area.left(), area.top()), labelHeight, thicknessOf);

    std::vector<PlacedBar> bars;
    for (const PassageBar& bar : PassageBars(notes_)) {
        const PassageNote& note = bar.note;
        const double thickness = thicknessOf(note.amplitude);
        const double left = x(std::min(note.start, note.start + note.duration));
        const double right = x(std::max(note.start, note.start + note.duration));
        bars.push_back({QRectF(left, y(note.frequency) - thickness / 2, std::max(right - left, 2.0),
                               thickness),
                        PanColour(note.pan), bar.count});
    }
    DrawPassageBars(painter, bars, BarDrawing::CellsWhereDense);
}

void PassagePreviewPicture::paintAmplitudeLegend(
    QPainter& painter, QPointF at, int labelHeight,
    const std::function<double(double)>& thicknessOf) const {
    // "ampiezza", then a bar of the softest note's thickness and its amplitude, then one of the
    // loudest note's.
    const auto [softest, loudest] = AmplitudeRange(notes_);
    const QFontMetrics metrics = painter.fontMetrics();
    double x = at.x();
    const double middle = at.y() + labelHeight / 2.0;
    auto word = [&](const QString& text) {
        const double width = metrics.horizontalAdvance(text);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x, at.y(), width, labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         text);
        x += width + 4;
    };
    auto sample = [&](double amplitude) {
        const double thickness = std::min(thicknessOf(amplitude), labelHeight - 2.0);
        painter.fillRect(QRectF(x, middle - thickness / 2, 16, thickness), QColor(80, 80, 80));
        x += 20;
    };
    word("ampiezza");
    sample(softest);
    word(Written(softest));
    if (loudest != softest) {
        sample(loudest);
        word(Written(loudest));
    }
}

}  // namespace tivarno
