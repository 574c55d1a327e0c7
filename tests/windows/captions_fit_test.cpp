// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the three windows and the three warnings fits its control in the faces the
// program asks for; a face that is not installed falls back to a wider one and fails here.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/windows/fixture.hpp"
#include "ui/ftable/alert_windows.hpp"

namespace tivarno {
namespace {

struct Clipped {
    std::string window;
    std::string caption;
    int needed;
    int room;
};

std::ostream& operator<<(std::ostream& os, const Clipped& c) {
    return os << c.window << ": \"" << c.caption << "\" needs " << c.needed << " px, has "
              << c.room;
}

// The width the control's caption may use, and the caption; none for a control without one.
struct Room {
    QString caption;
    int width = 0;
};

std::optional<Room> RoomOf(QWidget* widget) {
    const QFontMetrics metrics(widget->font());
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        const QRect contents =
            radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        // The main window's operation options are only as wide as their indicator: their
        // captions are hidden on purpose.
        if (contents.width() <= 0) return std::nullopt;
        return Room{radio->text(), contents.width()};
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        if (button->text().isEmpty()) return std::nullopt;  // a picture button
        QStyleOptionButton option;
        option.initFrom(button);
        option.features =
            button->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return Room{button->text(), contents.width()};
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->text().isEmpty() || label->wordWrap()) return std::nullopt;
        // Trailing blanks pad the classic captions and show nothing.
        return Room{label->text().trimmed(), label->contentsRect().width()};
    }
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
        if (frame->title().isEmpty()) return std::nullopt;
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.lineWidth = 1;
        const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, frame);
        // The title may run up to the frame's right edge, less the margin on its left.
        return Room{frame->title().trimmed(), frame->width() - 2 * title.left()};
    }
    if (auto* box = qobject_cast<QLineEdit*>(widget);
        box && qobject_cast<QComboBox*>(box->parentWidget())) {
        // A list's edit field draws its text two pixels in from each side.
        return Room{box->text(),
                    box->width() - 4 - box->textMargins().left() - box->textMargins().right()};
    }
    return std::nullopt;
}

std::vector<Clipped> ClippedCaptions(QWidget* window) {
    std::vector<Clipped> clipped;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window) continue;
        const std::optional<Room> room = RoomOf(widget);
        if (!room) continue;
        QString shown = room->caption;
        shown.remove(u'&');
        const int needed = QFontMetrics(widget->font()).horizontalAdvance(shown);
        if (needed > room->width) {
            clipped.push_back(
                {window->objectName().toStdString(), shown.toStdString(), needed, room->width});
        }
    }
    return clipped;
}

TEST(Captions, FitTheirControlsInEveryWindow) {
    soak::RunningProgram program;
    windows::Play("show FTable\nshow Envelope\n", program.facts());
    std::vector<std::unique_ptr<AlertWindow>> alerts;
    for (TableWarning warning : {TableWarning::PastEightSegments, TableWarning::PastPlannedCount,
                                 TableWarning::FirstNotFromOrigin}) {
        alerts.push_back(std::make_unique<AlertWindow>(warning, nullptr));
    }
    std::vector<QWidget*> windows = {scenario::FindWindow("Form1"), scenario::FindWindow("FTable"),
                                     scenario::FindWindow("Envelope")};
    for (const auto& alert : alerts) windows.push_back(alert.get());
    for (QWidget* window : windows) {
        ASSERT_NE(window, nullptr);
        window->show();
        for (const Clipped& c : ClippedCaptions(window)) ADD_FAILURE() << c;
    }
}

}  // namespace
}  // namespace tivarno
