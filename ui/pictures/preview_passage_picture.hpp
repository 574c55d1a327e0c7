// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's picture: the passage as a piano roll.
#pragma once

#include <QPointF>
#include <QRectF>
#include <functional>
#include <optional>
#include <vector>

#include "preview/passage_preview.hpp"
#include "ui/pictures/preview_picture.hpp"

namespace tivarno {

// Where a passage stands in its picture as drawn now, for a playhead over it.
struct PassageLayout {
    // The roll's area, and the times at its left and right edges.
    QRectF plot;
    double begin = 0;
    double end = 0;
    // Each note's bar, in the passage's order.
    std::vector<QRectF> bars;

    // Where the time `seconds` stands across the roll (beyond its edges outside [begin, end]).
    double x(double seconds) const;
};

// One bar per note: time across, frequency up on a logarithmic scale, amplitude as the bar's
// thickness (the loudest note thickest), pan as its colour from left (1, blue) through centre
// (0.5, green) to right (0, red); grey when the passage has no pan field. A legend above says
// what thickness means, from the softest to the loudest amplitude; softer bars are drawn over
// louder ones, so the notes of a chord all show, and equal notes carry their count ("×7"). The
// numbers are written as the passage writes them. Where notes are dense (several begin in one
// device pixel column), they are drawn as the pixel cells they cover, without counts, so that a
// long passage costs its pixels rather than its notes (DrawPassageBars). The legend is also the
// picture's accessible description.
class PassagePreviewPicture : public PreviewPicture {
    Q_OBJECT

  public:
    explicit PassagePreviewPicture(QWidget* parent = nullptr);

    // The notes drawn, in the passage's order, and where they stand now; no layout while
    // nothing is drawn.
    const std::vector<PassageNote>& notes() const { return notes_; }
    std::optional<PassageLayout> layout() const;

  protected:
    QString read(const std::string& text, bool& drawable) override;
    void paintDrawing(QPainter& painter, const QRectF& area) const override;

  private:
    // The legend of thickness at `at`, the top left of the drawing, in a row `labelHeight` high.
    void paintAmplitudeLegend(QPainter& painter, QPointF at, int labelHeight,
                              const std::function<double(double)>& thicknessOf) const;

    std::vector<PassageNote> notes_;
};

}  // namespace tivarno
