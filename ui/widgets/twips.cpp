// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/twips.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "ui/widgets/text.hpp"

namespace tivarno {

// Turns twips into whole pixels at the primary screen's logical DPI, or 96 without a screen, and
// places widgets by table rows, recording each placement for later lookup by row name.
int Twips(int twips) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

void PlaceTwips(QWidget* widget, int x, int y, int w, int h) {
    // Position and size round separately: at 96 DPI, x = 8 and w = 8 each give 1 pixel, though 16
    // twips together also give 1.
    widget->setGeometry(Twips(x), Twips(y), Twips(w), Twips(h));
}

void PlacedControls::placeWidget(QWidget* widget, std::string_view name) {
    const auto row = std::find_if(places_.begin(), places_.end(),
                                  [name](const TwipsPlace& place) { return place.name == name; });
    if (row == places_.end()) return;
    if (IsObjectName(row->name)) {
        widget->setObjectName(Text(row->name));
    }
    // Both must be 0; a single 0 still goes through as a real size.
    if (row->width == 0 && row->height == 0) {
        widget->move(Twips(row->left), Twips(row->top));
    } else {
        PlaceTwips(widget, row->left, row->top, row->width, row->height);
    }
    // Keeps the row's own view, not the caller's `name`, so only the table's text must outlive
    // this object.
    placed_.emplace_back(row->name, widget);
}

QList<QWidget*> PlacedControls::controls(std::string_view name) const {
    QList<QWidget*> controls;
    for (const auto& [row, widget] : placed_) {
        if (row == name) controls.append(widget);
    }
    return controls;
}

}  // namespace tivarno
