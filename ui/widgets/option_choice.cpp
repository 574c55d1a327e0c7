// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/option_choice.hpp"

#include <QAbstractButton>
#include <QRadioButton>
#include <QWidget>
#include <memory>
#include <utility>

namespace tivarno {

void OnOptionChosen(QAbstractButton& option, QObject& context, std::function<void()> chosen) {
    // Every click starts with `pressed`; a click that selects the option is the choice its
    // `toggled` already ran.
    auto selectedSincePress = std::make_shared<bool>(false);
    // The three handlers share one flag through the shared_ptr. Clearing it here drops a mark left
    // by a `toggled` that no click followed; otherwise the next click on the selected option would
    // be swallowed.
    QObject::connect(&option, &QAbstractButton::pressed, &context,
                     [selectedSincePress] { *selectedSincePress = false; });
    QObject::connect(&option, &QAbstractButton::toggled, &context,
                     [selectedSincePress, chosen](bool selected) {
                         // An option losing its selection to another also emits `toggled`, with
                         // false.
                         if (!selected) return;
                         *selectedSincePress = true;
                         chosen();
                     });
    QObject::connect(&option, &QAbstractButton::clicked, &context, [selectedSincePress, chosen] {
        // Reads and clears the mark in one step. On an unselected option `toggled` set it, so
        // nothing runs here; on the selected one it is still false, so `chosen` runs.
        if (!std::exchange(*selectedSincePress, false)) chosen();
    });
}

QuietOptions::QuietOptions(QWidget& window) {
    for (QRadioButton* option : window.findChildren<QRadioButton*>())
        blockers_.emplace_back(option);
}

QuietOptions::QuietOptions(const std::vector<QRadioButton*>& options) {
    for (QRadioButton* option : options) blockers_.emplace_back(option);
}

}  // namespace tivarno
