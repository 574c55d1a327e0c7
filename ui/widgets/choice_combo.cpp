// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/choice_combo.hpp"

#include <QKeyEvent>
#include <QLineEdit>

namespace tivarno {

ChoiceCombo::ChoiceCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!fromEditField_) emit chosen(index);
    });
}

void ChoiceCombo::showText(const QString& text) {
    setCurrentIndex(-1);
    setEditText(text);
    // A narrow list shows the start of its text, not the end where typing would go on.
    lineEdit()->setCursorPosition(0);
}

void ChoiceCombo::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    fromEditField_ = enter;
    QComboBox::keyPressEvent(event);
    fromEditField_ = false;
    // Enter belongs to the window's default button, whatever the edit field made of it.
    if (enter) event->ignore();
}

void ChoiceCombo::focusOutEvent(QFocusEvent* event) {
    fromEditField_ = true;
    QComboBox::focusOutEvent(event);
    fromEditField_ = false;
}

}  // namespace tivarno
