// SPDX-License-Identifier: GPL-3.0-or-later
// The f-table designer's picture: the GEN07 table as Csound builds it, its uncovered tail marked.
#pragma once

#include "preview/table_preview.hpp"
#include "ui/pictures/curve_line.hpp"
#include "ui/pictures/preview_picture.hpp"

namespace tivarno {

// The table's points as a curve over their index, the points that the segment lengths leave at 0
// shaded, with the count of covered points written at the border of the shade.
class TablePreviewPicture : public PreviewPicture {
    Q_OBJECT

  public:
    explicit TablePreviewPicture(QWidget* parent = nullptr);

  protected:
    QString read(const std::string& text, bool& drawable) override;
    void paintDrawing(QPainter& painter, const QRectF& area) const override;

  private:
    TablePicture table_;
    double lowest_ = 0;  // the smallest and largest point, found once a reading
    double highest_ = 0;
    mutable CurveLine line_;
};

}  // namespace tivarno
