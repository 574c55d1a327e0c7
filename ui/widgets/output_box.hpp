// SPDX-License-Identifier: GPL-3.0-or-later
// The multi-line output box: holds a whole output text with CR LF line breaks.
#pragma once

#include <QPalette>
#include <QPlainTextEdit>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tivarno {

// The logic writes CR LF between lines; the editor keeps plain line feeds. `text` gives back and
// takes the CR LF form, so what a window wrote reads back exactly. The user may edit freely.
// Long lines wrap at the box's width; the vertical scroll bar is always shown unless a window
// turns it off.
class OutputBox : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

  public:
    explicit OutputBox(QWidget* parent = nullptr);

    // Every character the box shows, no-break spaces and the like included, lines ending in
    // "\r\n": the text that is saved, copied and rendered.
    QString text() const;
    // Writes `text` as the window's own output; `written` follows, after `textChanged`.
    void setText(const QString& text);

    // Shows each line in its reading colours, as ReadingSpans chooses: comments in grey,
    // alternate fields in two colours, the rest in the palette's text colour. Only the drawing
    // changes: the text, what `text` reads and what the user copies stay exactly as written,
    // and selected text shows as any selection does. Set the palette before turning them on.
    void setReadingColours(bool shown);
    bool readingColours() const { return readingColours_; }

    // A stretch of a line's characters, [from, to), and its reading colour: a SpanKind, or -1 for
    // the text between spans, drawn in the palette's text colour.
    struct ColouredStretch {
        std::size_t from;
        std::size_t to;
        int kind;
    };

  signals:
    // The window wrote the box through setText, as opposed to the user editing it.
    void written();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Draws the visible lines' glyphs in their colours, under what the editor itself draws.
    void paintColouredText(const QRect& area);

    // The stretches that cover the characters [from, to) of `line`, the text of the block
    // numbered `block`: read once after each change of the text, and again only when more of the
    // line comes into view.
    const std::vector<ColouredStretch>& stretchesOf(int block, std::u16string_view line,
                                                    std::size_t from, std::size_t to);

    bool readingColours_ = false;
    // The stretches of the parts of blocks drawn since the text last changed, by block number.
    struct VisibleStretches {
        std::size_t from;
        std::size_t to;
        std::vector<ColouredStretch> stretches;
    };
    std::unordered_map<int, VisibleStretches> stretches_;
    // The palette's text colours, kept while the editor's own are made transparent.
    QPalette textColours_;
};

}  // namespace tivarno
