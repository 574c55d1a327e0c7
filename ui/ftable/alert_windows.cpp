// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ftable/alert_windows.hpp"

#include <QFont>
#include <QPushButton>
#include <array>

#include "ui/widgets/twips.hpp"
#include "ui/widgets/wrap_label.hpp"

namespace tivarno {
namespace {

struct TwipsRect {
    int x, y, w, h;
};

// The over-eight warning is a plain resizable window; the other two have a fixed dialog border.
struct AlertLayout {
    const char* name;
    bool resizable;
    TwipsRect window;
    TwipsRect label;
    const char* text;
    const char* buttonName;
    const char* buttonCaption;
    TwipsRect button;
};

// One window per warning, in the order of TableWarning; each keeps its object name.
// The runs of spaces are part of the texts: in the label's width they move "--- A, ..." and
// "Dopo aver chiuso ..." to lines of their own, and "Si deve ..." after "Cancella tutto".
constexpr std::array<AlertLayout, 3> kAlerts{{
    {"Alert",
     true,
     {4590, 3285, 2820, 1710},
     {120, 120, 2535, 855},
     "Superato il limite massimo di segmenti per costruire la tabella (8). Dopo aver "
     "chiuso questa, premere \"Cancella tutto\"",
     "Command1",
     "OK",
     {600, 1200, 1455, 375}},
    {"Alert3",
     false,
     {4920, 3810, 2280, 2085},
     {120, 120, 2055, 1215},
     "Il numero di segmenti previsti è minore di quelli già inseriti!  Chiudi e "
     "\"Cancella tutto\".      Si deve prima scegliere il numero di segmenti da "
     "inserire ( min 1- max 8)",
     "CmEscAlert3",
     "Ok",
     {600, 1560, 1095, 375}},
    {"AlertFTable",
     false,
     {4320, 1560, 3090, 2325},
     {120, 240, 2775, 1335},
     "         Il primo segmento della tabella può essere solo uno di quelli che "
     "inizia dall'origine , quindi:                                    --- A,   "
     "i-A,   r-B,  i-r-B                                     Dopo aver chiuso questa "
     "finestra, premere \"Cancella tutto\"",
     "CmEscAlert2",
     "Ok",
     {840, 1800, 1455, 375}},
}};

Qt::WindowFlags FlagsOf(const AlertLayout& layout) {
    if (layout.resizable) {
        return Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    }
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint;
}

// A narrow face: in the labels' widths its lines break where the texts' runs of spaces were
// measured to break them ("Si deve", "--- A," and "Dopo aver" each begin a line) and every text
// fits its label. The application's wider face leaves "Si deve" inside a line and needs a
// seventh line in Alert3, below the label's edge.
QFont WarningFont() {
    QFont font;
    font.setFamilies({"DejaVu Sans Condensed", "Liberation Sans Narrow", "Liberation Sans"});
    font.setPointSizeF(7.5);
    return font;
}

}  // namespace

AlertWindow::AlertWindow(TableWarning warning, QWidget* owner)
    : QDialog(owner, FlagsOf(kAlerts[static_cast<std::size_t>(warning)])) {
    const AlertLayout& layout = kAlerts[static_cast<std::size_t>(warning)];
    setObjectName(layout.name);
    setWindowTitle("Attenzione!");
    setModal(false);

    // The sizes are taken as the inner area, so that the button shows whole below the label.
    const QSize size(Twips(layout.window.w), Twips(layout.window.h));
    if (layout.resizable) {
        resize(size);
    } else {
        setFixedSize(size);
    }
    move(Twips(layout.window.x), Twips(layout.window.y));

    auto* label = new WrapLabel(QString::fromUtf8(layout.text), this);
    label->setObjectName("Label1");
    label->setFont(WarningFont());
    PlaceTwips(label, layout.label.x, layout.label.y, layout.label.w, layout.label.h);

    auto* button = new QPushButton(layout.buttonCaption, this);
    button->setObjectName(layout.buttonName);
    button->setAutoDefault(false);
    // The only button is the one Enter presses, as in a Windows message box.
    button->setDefault(true);
    PlaceTwips(button, layout.button.x, layout.button.y, layout.button.w, layout.button.h);
    connect(button, &QPushButton::clicked, this, &QWidget::hide);
}

}  // namespace tivarno
