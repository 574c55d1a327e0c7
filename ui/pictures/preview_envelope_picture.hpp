// SPDX-License-Identifier: GPL-3.0-or-later
// The envelope designer's picture: the line's control-rate values over one note.
#pragma once

#include <string>
#include <vector>

#include "preview/envelope_preview.hpp"
#include "ui/pictures/curve_line.hpp"
#include "ui/pictures/preview_picture.hpp"

namespace tivarno {

// The values Csound's linseg or expseg gives the output box's line on the first of the notes that
// are heard (p3 = 1, p4 = 1 and p5 = 440 until the program gives them), over a time axis in
// seconds, with the range of the values at the left; the caption names the note (its fields and
// the name given with the notes), or says on which of the notes Csound will refuse the line as an
// expseg.
class EnvelopePreviewPicture : public PreviewPicture {
    Q_OBJECT

  public:
    explicit EnvelopePreviewPicture(QWidget* parent = nullptr);

    // Evaluates the line shown last, and every later one, on `notes`, the first of which the
    // caption calls `firstName`; an empty list keeps the notes given before.
    void setNotes(std::vector<NoteFields> notes, std::string firstName);

  protected:
    QString read(const std::string& text, bool& drawable) override;
    void paintDrawing(QPainter& painter, const QRectF& area) const override;

  private:
    EnvelopeCurve curve_;
    std::vector<NoteFields> notes_{NoteFields{}};
    std::string firstName_;
    double lowest_ = 0;  // the smallest and largest value, found once a reading
    double highest_ = 0;
    mutable CurveLine line_;
};

}  // namespace tivarno
