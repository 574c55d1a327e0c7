// SPDX-License-Identifier: GPL-3.0-or-later
// How a view writes a session's text into a single-line box.
#pragma once

#include <QLineEdit>
#include <string_view>

#include "ui/widgets/text.hpp"

namespace tivarno {

// Writes `text` into `box` only where the box holds another text: a box a click leaves alone
// keeps its text exactly, with its undo history. Cannot fail.
inline void ShowBoxText(QLineEdit& box, std::string_view text) {
    // Compared as UTF-8 bytes: a conversion to QString would drop a leading U+FEFF, and a box
    // that starts with one would look changed.
    if (box.text().toStdString() == text) return;
    box.setText(Text(text));
}

}  // namespace tivarno
