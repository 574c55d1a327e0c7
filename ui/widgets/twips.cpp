// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/twips.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace tivarno {

int Twips(int twips) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

void PlaceTwips(QWidget* widget, int x, int y, int w, int h) {
    widget->setGeometry(Twips(x), Twips(y), Twips(w), Twips(h));
}

}  // namespace tivarno
