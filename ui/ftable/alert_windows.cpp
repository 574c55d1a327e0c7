// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ftable/alert_windows.hpp"

#include <QFont>
#include <QPushButton>
#include <array>

#include "ui/widgets/text.hpp"
#include "ui/widgets/twips.hpp"
#include "ui/widgets/wrap_label.hpp"

namespace tivarno {
namespace {

// The over-eight warning is a plain resizable window; the other two have a fixed dialog border.
struct AlertLayout {
    bool resizable;
    const char* text;
    const char* buttonCaption;
};

// One window per warning, in the order of TableWarning and of kAlertPlaces.
// The runs of spaces are part of the texts: in the label's width they move "--- A, ..." and
// "Dopo aver chiuso ..." to lines of their own, and "Si deve ..." after "Cancella tutto".
constexpr std::array<AlertLayout, 3> kAlerts{{
    {true,
     "Superato il limite massimo di segmenti per costruire la tabella (8). Dopo aver "
     "chiuso questa, premere \"Cancella tutto\"",
     "OK"},
    {false,
     "Il numero di segmenti previsti è minore di quelli già inseriti!  Chiudi e "
     "\"Cancella tutto\".      Si deve prima scegliere il numero di segmenti da "
     "inserire ( min 1- max 8)",
     "Ok"},
    {false,
     "         Il primo segmento della tabella può essere solo uno di quelli che "
     "inizia dall'origine , quindi:                                    --- A,   "
     "i-A,   r-B,  i-r-B                                     Dopo aver chiuso questa "
     "finestra, premere \"Cancella tutto\"",
     "Ok"},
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
    : QDialog(owner, FlagsOf(kAlerts[static_cast<std::size_t>(warning)])),
      places_(kAlertPlaces[static_cast<std::size_t>(warning)]) {
    const AlertLayout& layout = kAlerts[static_cast<std::size_t>(warning)];
    const TwipsPlace& window = kAlertPlaces[static_cast<std::size_t>(warning)][kAlertWindowRow];
    setObjectName(Text(window.name));
    setWindowTitle("Attenzione!");
    setModal(false);

    // The sizes are taken as the inner area, so that the button shows whole below the label.
    const QSize size(Twips(window.width), Twips(window.height));
    if (layout.resizable) {
        resize(size);
    } else {
        setFixedSize(size);
    }
    move(Twips(window.left), Twips(window.top));

    auto* label = places_.place(new WrapLabel(QString::fromUtf8(layout.text), this), "Label1");
    label->setFont(WarningFont());

    auto* button = new QPushButton(layout.buttonCaption, this);
    button->setAutoDefault(false);
    // The only button is the one Enter presses, as in a Windows message box.
    button->setDefault(true);
    places_.place(button, kAlertPlaces[static_cast<std::size_t>(warning)][kAlertButtonRow].name);
    connect(button, &QPushButton::clicked, this, &QWidget::hide);
}

}  // namespace tivarno
