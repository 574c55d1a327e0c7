// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_names.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <string_view>

#include "core/series.hpp"

namespace tivarno {
namespace {

// The accessible name of one control of one window, both given by object name.
struct ControlName {
    std::string_view window;
    std::string_view control;
    std::string_view name;
};

// Where a caption is the same on two controls ("On", "COMPILA"), is a picture of arrows
// ("L----->C"), or is missing, and for the boxes whose label heads more than one of them.
constexpr std::array kControlNames = std::to_array<ControlName>({
    {"Form1", "AccOn", "Accordi – On"},
    {"Form1", "AccOff", "Accordi – Off"},
    {"Form1", "CmOn", "Pan Presets – On"},
    {"Form1", "CmOff", "Pan Presets – Off"},
    {"Form1", "CmLC", "Pan Presets – da sinistra al centro"},
    {"Form1", "CmCL", "Pan Presets – dal centro a sinistra"},
    {"Form1", "CmCR", "Pan Presets – dal centro a destra"},
    {"Form1", "CmRC", "Pan Presets – da destra al centro"},
    {"Form1", "CmLR", "Pan Presets – da sinistra a destra"},
    {"Form1", "CmRL", "Pan Presets – da destra a sinistra"},
    {"Form1", "TbOut", "Output – passaggio di score"},
    {"Form1", "PcAnteprima", "Anteprima del passaggio"},

    {"FTable", "TbNseg", "N.Seg"},
    {"FTable", "TbNTab", "N.Tab. – numero della tabella"},
    {"FTable", "TbOutTable", "Output – istruzione f della tabella"},
    {"FTable", "PcAnteprima", "Anteprima della tabella"},

    {"Envelope", "TbEnvNome", "Nome dell'inviluppo"},
    {"Envelope", "TbK1", "K1 – fattore della serie"},
    {"Envelope", "OpLv1", "Livelli – 1"},
    {"Envelope", "OpLv2", "Livelli – 2"},
    {"Envelope", "OpAmp", "Controlla l'ampiezza"},
    {"Envelope", "OpFrq", "Controlla la frequenza"},
    {"Envelope", "OpPerX", "Operazione – X, moltiplica"},
    {"Envelope", "OpPiu", "Operazione – +, somma"},
    {"Envelope", "CmAttiva", "ATTIVA – staccati"},
    {"Envelope", "CmDisattiva", "Disattiva – staccati"},
    {"Envelope", "CmCompila2", "COMPILA – staccati"},
    {"Envelope", "CmCompila", "COMPILA – inviluppo"},
    {"Envelope", "TbOut", "Output – inviluppo"},
    {"Envelope", "PcAnteprima", "Anteprima dell'inviluppo"},
});

// A label that names the box or list beside it: the screen reader reads the label's caption for a
// box, and reports the two as related (which is how it names a drop-down list, whose own name Qt
// gives as its text). The label is given by object name, or by caption when it has none.
struct LabelFor {
    std::string_view window;
    std::string_view label;
    std::string_view box;
};

constexpr std::array kLabelsFor = std::to_array<LabelFor>({
    {"Form1", "LbStr", "TbStr"},
    {"Form1", "LbAtk", "TbAtk"},
    {"Form1", "LbDur", "TbP3"},
    {"Form1", "LbAmp", "TbP4"},
    {"Form1", "LbFrq", "TbP5"},
    {"Form1", "LbP6", "TbP6"},
    {"Form1", "LbP7", "TbP7"},
    {"Form1", "LbP8", "TbP8"},
    {"Form1", "LbP9", "TbP9"},
    {"Form1", "LbP10", "TbP10"},
    {"FTable", "Label13", "TbGen"},
    {"FTable", "Label10", "TbSegIns"},
    {"Envelope", "LbNome", "TbEnvNome"},
    {"Envelope", "LbK1", "TbK1"},
    {"Envelope", "Serie1", "CbSe1"},
    {"Envelope", "Serie2", "CbSe2"},
    {"Envelope", "Pausa (%)", "CbPa"},
});

// One score field of the main window: its series and operation groups and factor box, and the
// field as the first line's caption says it, without the unit.
struct FieldControls {
    std::string_view seriesGroup;
    std::string_view operationGroup;
    std::string_view factorBox;
    std::string_view field;
};

constexpr std::array kFieldControls = std::to_array<FieldControls>({
    {"OpP3", "OpP3Oper", "TbZP3", "Dur.Iniz."},
    {"OpP4", "OpP4Oper", "TbZP4", "Amp.Iniz."},
    {"OpP5", "OpP5Oper", "TbZP5", "1aFreq."},
    {"OpP6", "OpP6Oper", "TbZP6", "P6 (Pan)"},
    {"OpP7", "OpP7Oper", "TbZP7", "P7"},
    {"OpP8", "OpP8Oper", "TbZP8", "P8"},
    {"OpP9", "OpP9Oper", "TbZP9", "P9"},
    {"OpP10", "OpP10Oper", "TbZP10", "P10"},
});

// The heads of the operation columns, in option order.
constexpr std::array<std::string_view, 3> kOperationSigns{"=", "x", "+"};

// The f-table designer's segment buttons, in SeriesForm order: each is named by its shape.
constexpr std::array<std::string_view, kSeriesFormCount> kSegmentButtons{
    "CmA", "CmrA", "CmiA", "CmirA", "CmB", "CmrB", "CmiB", "CmirB"};

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The controls of `window` itself called `name`; those of the windows it owns are theirs.
QList<QWidget*> ControlsNamed(QWidget& window, std::string_view name) {
    QList<QWidget*> controls = window.findChildren<QWidget*>(Text(name));
    controls.removeIf([&window](QWidget* control) { return control->window() != &window; });
    return controls;
}

// The labels of `window` called, or captioned when they have no name, `label`.
QList<QLabel*> LabelsNamed(QWidget& window, std::string_view label) {
    QList<QLabel*> labels = window.findChildren<QLabel*>();
    labels.removeIf([&](QLabel* candidate) {
        const QString name = candidate->objectName();
        return candidate->window() != &window ||
               (name.isEmpty() ? candidate->text() : name) != Text(label);
    });
    return labels;
}

void Name(QWidget& window, std::string_view control, const QString& name) {
    for (QWidget* widget : ControlsNamed(window, control)) widget->setAccessibleName(name);
}

// Every option of group `group`, by its index.
template <typename NameOf>
void NameOptions(QWidget& window, std::string_view group, NameOf nameOf) {
    for (QWidget* option : ControlsNamed(window, group)) {
        const QVariant index = option->property("index");
        if (index.isValid()) option->setAccessibleName(nameOf(index.toInt()));
    }
}

void NameFieldControls(QWidget& window) {
    for (const FieldControls& field : kFieldControls) {
        const QString prefix = Text(field.field) + " – ";
        NameOptions(window, field.seriesGroup, [&](int form) {
            return prefix + "serie " + Text(kSeriesCaptions.at(static_cast<std::size_t>(form)));
        });
        NameOptions(window, field.operationGroup, [&](int sign) {
            return prefix + "operazione " +
                   Text(kOperationSigns.at(static_cast<std::size_t>(sign)));
        });
        Name(window, field.factorBox, prefix + "fattore");
    }
}

}  // namespace

void NameControls(QWidget& window) {
    const QString windowName = window.objectName();
    for (const LabelFor& pair : kLabelsFor) {
        if (Text(pair.window) != windowName) continue;
        const QList<QWidget*> boxes = ControlsNamed(window, pair.box);
        if (boxes.isEmpty()) continue;
        for (QLabel* label : LabelsNamed(window, pair.label)) label->setBuddy(boxes.front());
    }
    if (windowName == "Form1") NameFieldControls(window);
    if (windowName == "FTable") {
        for (std::size_t form = 0; form < kSegmentButtons.size(); ++form)
            Name(window, kSegmentButtons[form], "Segmento " + Text(kSeriesCaptions[form]));
    }
    for (const ControlName& control : kControlNames) {
        if (Text(control.window) == windowName) Name(window, control.control, Text(control.name));
    }

    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->window() == &window && button->text().isEmpty() &&
            button->accessibleName().isEmpty() && !button->toolTip().isEmpty())
            button->setAccessibleName(button->toolTip());
    }
    for (QLabel* label : window.findChildren<QLabel*>()) {
        auto* list = qobject_cast<QComboBox*>(label->buddy());
        if (label->window() == &window && list && list->lineEdit())
            list->lineEdit()->setAccessibleName(label->text() + " – testo");
    }
    // Qt names a frame inside a frame by the outer frame's title.
    for (QGroupBox* frame : window.findChildren<QGroupBox*>()) {
        if (frame->window() == &window && qobject_cast<QGroupBox*>(frame->parentWidget()) &&
            frame->accessibleName().isEmpty())
            frame->setAccessibleName(frame->title());
    }
}

}  // namespace tivarno
