// SPDX-License-Identifier: GPL-3.0-or-later
// The playhead over the passage picture: where the sound is, and the notes sounding there.
#pragma once

#include <QRectF>
#include <QWidget>
#include <optional>
#include <vector>

namespace tivarno {

class PassagePreviewPicture;

// A transparent widget over the whole picture, taking no mouse event, that draws a line at the
// time it is shown and marks the bars of the notes sounding then (from a note's start to its
// end). It takes the notes' places from the picture, so the two agree however the picture is
// sized. Each move repaints only the strips that change (the line's old and new places, the
// bars marked or unmarked), so the picture underneath is not drawn afresh each frame.
class PlayheadOverlay : public QWidget {
    Q_OBJECT

  public:
    // A child of `picture`, over it for its life.
    explicit PlayheadOverlay(PassagePreviewPicture& picture);

    // The sound is at `seconds` of the passage's time (0 is the render's first sample).
    void showTime(double seconds);
    // The sound is at `seconds` of `passage` (an output box's text): shown as by showTime while
    // the picture draws that passage, and nothing shown while it draws another (one compiled
    // while the sound of the one before still plays), since its notes are not the ones heard.
    void follow(double seconds, const QString& passage);
    // Nothing plays: no line, no note marked.
    void clear();

    // The time shown last, while one is shown.
    std::optional<double> shownTime() const { return time_; }
    // The notes marked, as indices into the picture's notes, in their order.
    const std::vector<std::size_t>& markedNotes() const { return marked_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    PassagePreviewPicture& picture_;
    std::optional<double> time_;
    std::vector<std::size_t> marked_;
    // What is painted now: the line and the marked bars, to repaint where they were.
    std::optional<QRectF> paintedLine_;
    std::vector<QRectF> paintedBars_;
};

}  // namespace tivarno
