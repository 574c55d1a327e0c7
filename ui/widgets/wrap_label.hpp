// SPDX-License-Identifier: GPL-3.0-or-later
// A label that word-wraps as a Windows label does: a run of spaces pushes the following words on.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace tivarno {

// QLabel hangs a whole run of spaces at the end of a line. Here a line breaks at the last space
// that still fits; that one space is dropped and the rest of the run begins the next line, so a
// long run of spaces moves the next word to a line of its own. Screen readers read the whole text
// as static text, as they read a QLabel.
class WrapLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

  public:
    explicit WrapLabel(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

    // The lines the text breaks into at `width` pixels with `metrics`' font.
    static QStringList BreakLines(const QString& text, const QFontMetrics& metrics, int width);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text_;
};

}  // namespace tivarno
