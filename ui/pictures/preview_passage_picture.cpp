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
#include "ui/pictures/axis_line.hpp"
#include "ui/pictures/passage_bars.hpp"

namespace tivarno {

using preview_drawing::Map;

namespace {

// The pan colours at 1 (left), 0.5 (centre) and 0 (right).
constexpr std::array<QRgb, 3> kPanColours{qRgb(0, 80, 230), qRgb(0, 160, 60), qRgb(220, 40, 0)};

// Blends linearly between neighbouring colours of kPanColours: pan 0.75 gives along 0.5, so from 0
// and t 0.5, halfway from blue to green. A pan outside [0, 1] takes the nearer end's colour, and a
// note without pan is grey.
QColor PanColour(const std::optional<double>& pan) {
    if (!pan) return QColor(128, 128, 128);
    // From left to right is from pan 1 down to pan 0.
    const double along = std::clamp(1 - *pan, 0.0, 1.0) * 2;
    // Pan 0 gives along 2, whose whole part would make from + 1 index past the third colour; held
    // at 1, from leaves t at 1, which is exactly the last colour.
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
    // Seeded from the first note, since a softest that started at 0 would stay there. No notes
    // give {0, 0}.
    double softest = notes.empty() ? 0 : std::fabs(notes.front().amplitude);
    double loudest = softest;
    for (const PassageNote& note : notes) {
        softest = std::min(softest, std::fabs(note.amplitude));
        loudest = std::max(loudest, std::fabs(note.amplitude));
    }
    return {softest, loudest};
}

// No notes give an empty string, so a text that is refused also clears the accessible description
// set in read.
QString Legend(const std::vector<PassageNote>& notes) {
    if (notes.empty()) return {};
    const auto [softest, loudest] = AmplitudeRange(notes);
    return "Barre: l'altezza è la frequenza, la lunghezza la durata, lo spessore l'ampiezza (da " +
           Written(softest) + " a " + Written(loudest) +
           "), il colore il pan; ×n: n note uguali sovrapposte.";
}

// The roll's scales in a drawing area: the times across, the frequencies up, the thickness of
// the loudest bar, and the frequency labels that fix the plot's left edge.
struct RollFrame {
    // begin and end are in the passage's time; lowest and highest are in Hz, for the labels; low
    // and high are their log2 with the margin added, which is what y() maps; loudest is a
    // magnitude. FrameOf fills them all before any of the functions below is used.
    double begin = 0;
    double end = 0;
    double lowest = 0;
    double highest = 0;
    double low = 0;
    double high = 0;
    double loudest = 0;
    QString topLabel;
    QString bottomLabel;
    double labelWidth = 0;
    int labelHeight = 0;
    QRectF plot;
    double thickest = 0;

    double x(double time) const { return Map(time, begin, end, plot.left(), plot.right()); }
    double y(double frequency) const {
        return frequency > 0 ? Map(std::log2(frequency), low, high, plot.bottom(), plot.top())
                             : plot.bottom();
    }
    // Linear from 2 pixels at amplitude 0 to `thickest` at the loudest: with thickest 18 and
    // loudest 10000, an amplitude of 5000 gives 2 + 16 * 0.5 = 10. The sign is ignored, and a
    // passage of zero amplitudes gets 2 throughout instead of a division by 0.
    double thickness(double amplitude) const {
        return loudest > 0 ? 2 + (thickest - 2) * std::fabs(amplitude) / loudest : 2;
    }
    // The note's bar.
    QRectF bar(const PassageNote& note) const {
        const double thick = thickness(note.amplitude);
        // A negative duration puts the note's end before its start, so the edges are sorted: start
        // 3 with duration -1 spans 2 to 3.
        const double left = x(std::min(note.start, note.start + note.duration));
        const double right = x(std::max(note.start, note.start + note.duration));
        // At least 2 pixels wide, so that a very short or zero duration still shows; the extra
        // width goes to the right, and the start stays in place.
        return QRectF(left, y(note.frequency) - thick / 2, std::max(right - left, 2.0), thick);
    }
};

// `notes` (at least one) in `area`, labelled in lines `labelHeight` high, a label `widthOf` wide.
RollFrame FrameOf(const std::vector<PassageNote>& notes, int labelHeight,
                  const std::function<int(const QString&)>& widthOf, const QRectF& area) {
    // The order matters: the notes fix the ranges, the ranges fix the labels, the wider label
    // fixes the plot's left edge, and the plot's height fixes the thickest bar.
    RollFrame frame;
    // Times start from the first note rather than 0, so a passage that begins at 10 s is not drawn
    // after 10 s of empty roll.
    frame.begin = notes.front().start;
    frame.end = frame.begin;
    bool anyPitch = false;
    for (const PassageNote& note : notes) {
        frame.begin = std::min({frame.begin, note.start, note.start + note.duration});
        frame.end = std::max({frame.end, note.start, note.start + note.duration});
        frame.loudest = std::max(frame.loudest, std::fabs(note.amplitude));
        // A logarithmic scale has no place for 0 or negative frequencies: they sit at the foot.
        if (note.frequency > 0) {
            // The first positive frequency replaces both bounds; compared with the initial 0,
            // lowest would stay 0 and its log2 would be minus infinity.
            frame.lowest = anyPitch ? std::min(frame.lowest, note.frequency) : note.frequency;
            frame.highest = anyPitch ? std::max(frame.highest, note.frequency) : note.frequency;
            anyPitch = true;
        }
    }
    // With no positive frequency the scale still needs finite bounds; the bars then all lie at the
    // foot of the plot.
    if (!anyPitch) frame.lowest = frame.highest = 440;
    // A semitone of room above and below the outer notes.
    frame.low = std::log2(frame.lowest) - 1.0 / 12;
    // One semitone is 1/12 in log2. The margin also keeps the range from being empty: a passage on
    // 440 Hz alone spans two semitones, with its bars at mid-height.
    frame.high = std::log2(frame.highest) + 1.0 / 12;

    frame.labelHeight = labelHeight;
    // Each frequency as the passage writes it, and as the note it is nearest to and its cents
    // ("A4 +47 c").
    const auto label = [](double frequency) {
        const std::string pitch = PitchLabel(frequency);
        return Written(frequency) + " Hz" +
               (pitch.empty() ? QString() : " " + QString::fromStdString(pitch));
    };
    frame.topLabel = label(frame.highest);
    frame.bottomLabel = label(frame.lowest);
    frame.labelWidth = std::max(widthOf(frame.topLabel), widthOf(frame.bottomLabel));
    // The top row is left for the two legends and the bottom one for the times; the left margin
    // holds the frequency labels.
    frame.plot =
        area.adjusted(frame.labelWidth + 6, frame.labelHeight + 6, -8, -frame.labelHeight - 6);
    // An eighth of the plot's height within 6 to 18 pixels: a plot 100 high gives 12.5. The lower
    // bound keeps thickest above the 2 pixels that thickness() starts from.
    frame.thickest = std::clamp(frame.plot.height() / 8, 6.0, 18.0);
    return frame;
}

}  // namespace

// The same mapping as RollFrame::x, so a time given here falls where the bars are drawn. When
// begin equals end, Map returns the middle of the plot.
double PassageLayout::x(double seconds) const {
    return Map(seconds, begin, end, plot.left(), plot.right());
}

PassagePreviewPicture::PassagePreviewPicture(QWidget* parent) : PreviewPicture(parent) {
    // Called here and not in the base constructor, where read is still pure virtual. The first
    // call is never skipped as a repeat, so the picture has its caption for an empty text from the
    // start.
    showText(QString());
}

QString PassagePreviewPicture::read(const std::string& text, bool& drawable) {
    const Preview<std::vector<PassageNote>> preview = PreviewPassage(text);
    const auto* notes = std::get_if<std::vector<PassageNote>>(&preview);
    // A refusal empties notes_, so nothing of the earlier passage stays for layout() or notes() to
    // return.
    notes_ = notes != nullptr ? *notes : std::vector<PassageNote>{};
    drawable = notes != nullptr;
    setAccessibleDescription(Legend(notes_));
    return QString::fromStdString(PassageCaption(preview));
}

std::optional<PassageLayout> PassagePreviewPicture::layout() const {
    const std::optional<QRectF> area = drawingArea();
    // FrameOf reads the first note, so an empty list must stop here.
    if (!area || notes_.empty()) return std::nullopt;
    // The frame is worked out by the same function as in paintDrawing, from the same area, so a
    // change to the scales reaches the playhead and the drawing together. Here the labels are
    // measured on the widget, as there is no painter.
    const RollFrame frame = FrameOf(
        notes_, fontMetrics().height(),
        [this](const QString& label) { return texts().width(*this, label); }, *area);
    PassageLayout layout{frame.plot, frame.begin, frame.end, {}};
    layout.bars.reserve(notes_.size());
    // One bar for each note, equal notes included, so that indices match notes(); paintDrawing
    // goes through PassageBars instead, which joins notes under a count.
    for (const PassageNote& note : notes_) layout.bars.push_back(frame.bar(note));
    return layout;
}

void PassagePreviewPicture::paintDrawing(QPainter& painter, const QRectF& area) const {
    PictureTexts& texts = this->texts();
    const RollFrame frame = FrameOf(
        notes_, painter.fontMetrics().height(),
        [&](const QString& label) { return texts.width(painter, label); }, area);
    const double begin = frame.begin;
    const double end = frame.end;
    const double lowest = frame.lowest;
    const double highest = frame.highest;
    const int labelHeight = frame.labelHeight;
    const QString& topLabel = frame.topLabel;
    const QString& bottomLabel = frame.bottomLabel;
    const double labelWidth = frame.labelWidth;
    const QRectF& plot = frame.plot;
    auto y = [&](double frequency) { return frame.y(frequency); };

    const QColor axis(128, 128, 128);
    DrawAxisLine(painter, plot.bottomLeft(), plot.bottomRight(), axis);
    DrawAxisLine(painter, plot.bottomLeft(), plot.topLeft(), axis);
    painter.setPen(Qt::black);
    texts.draw(painter,
               QRectF(area.left(), y(highest) - labelHeight / 2.0, labelWidth, labelHeight),
               Qt::AlignRight | Qt::AlignVCenter, topLabel);
    // The lowest frequency gets its own label only where it does not run into the highest.
    if (y(lowest) - y(highest) >= labelHeight) {
        // On a passage with a single pitch both labels would fall on the same height, so only the
        // upper one is written.
        texts.draw(painter,
                   QRectF(area.left(), y(lowest) - labelHeight / 2.0, labelWidth, labelHeight),
                   Qt::AlignRight | Qt::AlignVCenter, bottomLabel);
    }
    texts.draw(painter, QRectF(plot.left(), plot.bottom() + 3, plot.width(), labelHeight),
               Qt::AlignLeft | Qt::AlignTop, Written(begin));
    texts.draw(painter, QRectF(plot.left(), plot.bottom() + 3, plot.width(), labelHeight),
               Qt::AlignRight | Qt::AlignTop, Written(end) + " s");

    // The pan legend above the roll, left to right as the colours run.
    const QRectF legend(plot.right() - 90, area.top(), 90, labelHeight - 2);
    QLinearGradient gradient(legend.topLeft(), legend.topRight());
    for (std::size_t k = 0; k < kPanColours.size(); ++k) {
        // The stops at 0, 0.5 and 1 are the points where PanColour reaches each colour exactly, so
        // the strip shows the same blend as the bars.
        gradient.setColorAt(k / 2.0, QColor(kPanColours[k]));
    }
    painter.fillRect(legend.adjusted(12, 2, -12, -2), gradient);
    texts.draw(painter, legend, Qt::AlignLeft | Qt::AlignVCenter, "L");
    texts.draw(painter, legend, Qt::AlignRight | Qt::AlignVCenter, "R");
    texts.draw(painter, QRectF(legend.left() - 40, legend.top(), 36, legend.height()),
               Qt::AlignRight | Qt::AlignVCenter, "pan");

    // The legend's samples take their thickness from the frame that sizes the bars.
    auto thicknessOf = [&](double amplitude) { return frame.thickness(amplitude); };
    paintAmplitudeLegend(painter, QPointF(area.left(), area.top()), labelHeight, thicknessOf);

    std::vector<PlacedBar> bars;
    for (const PassageBar& bar : PassageBars(notes_)) {
        bars.push_back({frame.bar(bar.note), PanColour(bar.note.pan), bar.count});
    }
    DrawPassageBars(painter, bars, BarDrawing::CellsWhereDense, texts);
}

void PassagePreviewPicture::paintAmplitudeLegend(
    QPainter& painter, QPointF at, int labelHeight,
    const std::function<double(double)>& thicknessOf) const {
    // "ampiezza", then a bar of the softest note's thickness and its amplitude, then one of the
    // loudest note's.
    const auto [softest, loudest] = AmplitudeRange(notes_);
    PictureTexts& texts = this->texts();
    // The pen position along the row: word and sample each draw at x and then move it on, so their
    // calls must follow the reading order.
    double x = at.x();
    const double middle = at.y() + labelHeight / 2.0;
    auto word = [&](const QString& text) {
        const double width = texts.width(painter, text);
        painter.setPen(Qt::black);
        texts.draw(painter, QRectF(x, at.y(), width, labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   text);
        x += width + 4;
    };
    auto sample = [&](double amplitude) {
        // Held within the row: with labelHeight 14, a loudest bar 18 thick is shown 12 thick.
        const double thickness = std::min(thicknessOf(amplitude), labelHeight - 2.0);
        painter.fillRect(QRectF(x, middle - thickness / 2, 16, thickness), QColor(80, 80, 80));
        x += 20;
    };
    word("ampiezza");
    sample(softest);
    word(Written(softest));
    // When all amplitudes have one magnitude, a single sample stands for both ends.
    if (loudest != softest) {
        sample(loudest);
        word(Written(loudest));
    }
}

}  // namespace tivarno
