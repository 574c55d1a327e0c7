// SPDX-License-Identifier: GPL-3.0-or-later
// Texts between the logic's UTF-8 strings and the toolkit's QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tivarno {

// `utf8` as the toolkit's string; invalid bytes become U+FFFD. Cannot fail.
inline QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// `text` as UTF-8, as the logic takes it. Cannot fail.
inline std::string Std(const QString& text) {
    return text.toStdString();
}

}  // namespace tivarno
