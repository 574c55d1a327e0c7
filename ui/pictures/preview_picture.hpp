// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of what Csound builds from an output box's text, with a one-line Italian caption.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <vector>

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
    // The text shown last is neither read nor drawn again, and one of the last few texts shown
    // is read but not drawn again: its picture is kept while the size, font and palette stay.
    void showText(const QString& boxText);

    // How many pictures of the texts shown last are kept, and how long a text may be for its
    // picture to be kept once another is shown (a longer one would keep its text's copy too).
    static constexpr std::size_t kKeptPictures = 4;
    static constexpr qsizetype kKeptTextLength = 1 << 16;

  protected:
    // Reads the text with the picture's own reader, keeps what it found and returns the caption;
    // `drawable` is set when there is something to draw.
    virtual QString read(const std::string& text, bool& drawable) = 0;
    // Draws what was read inside `area`, on the white ground already painted.
    virtual void paintDrawing(QPainter& painter, const QRectF& area) const = 0;

    // Reads the text shown last again, for a reader whose own setting changed: every kept picture
    // is drawn afresh.
    void readAgain();

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // A text shown and its whole picture, ground to caption, as drawn last: null until drawn, and
    // for a text with nothing to draw, whose picture is its caption on the ground.
    struct Kept {
        QString text;
        QImage picture;
    };
    // A caption and the line of the picture that shows it, ground and frame included.
    struct Caption {
        QString text;
        bool drawable;
        QImage line;
    };

    // Reads `boxText` into the caption and the reader's own record.
    void readText(const QString& boxText);
    // Whether what was read last is drawn above its caption.
    bool showsDrawing() const;
    // Where the drawing and the caption go.
    QRectF drawingArea() const;
    QRect captionLine() const;
    // An image of `size` for this picture, at its device pixel ratio and resolution; and whether
    // `image` is one for its present size.
    QImage newImage(QSize size) const;
    bool fits(const QImage& image, QSize size) const;
    // The ground and frame, the caption's line, and the whole picture, each drawn when its kept
    // image does not fit.
    const QImage& ground();
    const QImage& captionImage();
    QImage drawPicture();
    // The white ground and the frame.
    void paintGround(QPainter& painter) const;

    QString caption_;
    bool drawable_ = false;
    bool shown_ = false;
    // The text shown, first, then those shown before it, most recent first: a repaint, or a
    // return to one of them, costs a copy of its picture.
    std::vector<Kept> kept_;
    QImage ground_;
    // The captions drawn last, most recent first.
    std::vector<Caption> captions_;
};

// Small helpers shared by the three drawings.
namespace preview_drawing {

// A number of an axis label, as the captions write numbers.
QString AxisNumber(double value);

// Maps `value` from [low, high] onto [to0, to1]; a range of width 0 maps to the middle.
double Map(double value, double low, double high, double to0, double to1);

}  // namespace preview_drawing

}  // namespace tivarno
