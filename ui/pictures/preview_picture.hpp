// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of what Csound builds from an output box's text, with a one-line Italian caption.
#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>

#include "ui/pictures/picture_texts.hpp"

class QPainter;

namespace tivarno {

// Shows what a preview reader finds in the text given last: a drawing above a one-line caption,
// or, for an empty text or a refusal, an empty drawing above the caption that says so. `text`
// is the caption, so that the scenario runner reads it.
class PreviewPicture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ caption)

  public:
    explicit PreviewPicture(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    QSize sizeHint() const override { return QSize(480, 180); }

    // Reads `boxText` (an output box's CR LF text) afresh; nothing of an earlier text remains.
    // The text shown last is neither read nor drawn again.
    void showText(const QString& boxText);
    // The text given last, as the box held it.
    const QString& shownText() const { return shownText_; }

    // Where the drawing stands in the picture, above the caption; none while nothing is drawn
    // (an empty text, a refusal, or a picture too small).
    std::optional<QRectF> drawingArea() const;

  protected:
    // Reads the text with the picture's own reader, keeps what it found and returns the caption;
    // `drawable` is set when there is something to draw.
    virtual QString read(const std::string& text, bool& drawable) = 0;
    // Draws what was read inside `area`, on the white ground already painted.
    virtual void paintDrawing(QPainter& painter, const QRectF& area) const = 0;

    // Reads the text shown last again, for a reader whose own setting changed.
    void readAgain();
    // The picture's strings as laid out for its paints (the caption and every label).
    PictureTexts& texts() const { return texts_; }

    void paintEvent(QPaintEvent* event) override;

  private:
    // The white ground and the frame.
    void paintGround(QPainter& painter) const;

    QString caption_;
    bool drawable_ = false;
    QString shownText_;
    bool shown_ = false;
    mutable PictureTexts texts_;
};

// Small helpers shared by the three drawings.
namespace preview_drawing {

// A number of an axis label, as the captions write numbers.
QString AxisNumber(double value);

// Maps `value` from [low, high] onto [to0, to1]; a range of width 0 maps to the middle.
double Map(double value, double low, double high, double to0, double to1);

}  // namespace preview_drawing

}  // namespace tivarno
