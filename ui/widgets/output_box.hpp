// SPDX-License-Identifier: GPL-3.0-or-later
// The multi-line output box: holds a whole output text with CR LF line breaks.
#pragma once

#include <QPalette>
#include <QPlainTextEdit>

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

  signals:
    // The window wrote the box through setText, as opposed to the user editing it.
    void written();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Draws the visible lines' glyphs in their colours, under what the editor itself draws.
    void paintColouredText(const QRect& area);

    bool readingColours_ = false;
    // The palette's text colours, kept while the editor's own are made transparent.
    QPalette textColours_;
};

}  // namespace tivarno
