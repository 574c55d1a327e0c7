// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_names.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <string_view>

#include "core/series.hpp"
#include "ui/widgets/text.hpp"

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

// The controls of one window itself, those of the windows it owns left out, gathered in one walk
// of its children (a search of them for each name of the tables cost the main window's start
// 1.8 million instructions more): by object name, and its labels by name or, when they have
// none, by caption. Every list keeps the order in which Qt lists the children.
class WindowControls {
  public:
    explicit WindowControls(QWidget& window) {
        for (QWidget* control : window.findChildren<QWidget*>()) {
            if (control->window() != &window) continue;
            all_.append(control);
            const QString name = control->objectName();
            if (!name.isEmpty()) named_[name].append(control);
            if (auto* label = qobject_cast<QLabel*>(control))
                labels_[name.isEmpty() ? label->text() : name].append(label);
        }
    }

    QList<QWidget*> named(std::string_view name) const { return named_.value(Text(name)); }
    QList<QLabel*> labels(std::string_view label) const { return labels_.value(Text(label)); }

    // Every control of the window that is a `T`.
    template <typename T>
    QList<T*> all() const {
        QList<T*> controls;
        for (QWidget* control : all_) {
            if (auto* wanted = qobject_cast<T*>(control)) controls.append(wanted);
        }
        return controls;
    }

  private:
    QList<QWidget*> all_;
    QHash<QString, QList<QWidget*>> named_;
    QHash<QString, QList<QLabel*>> labels_;
};

void Name(const WindowControls& controls, std::string_view control, const QString& name) {
    for (QWidget* widget : controls.named(control)) widget->setAccessibleName(name);
}

// Every option of group `group`, by its index.
template <typename NameOf>
void NameOptions(const WindowControls& controls, std::string_view group, NameOf nameOf) {
    for (QWidget* option : controls.named(group)) {
        const QVariant index = option->property("index");
        if (index.isValid()) option->setAccessibleName(nameOf(index.toInt()));
    }
}

void NameFieldControls(const WindowControls& controls) {
    for (const FieldControls& field : kFieldControls) {
        const QString prefix = Text(field.field) + " – ";
        NameOptions(controls, field.seriesGroup, [&](int form) {
            return prefix + "serie " + Text(kSeriesCaptions.at(static_cast<std::size_t>(form)));
        });
        NameOptions(controls, field.operationGroup, [&](int sign) {
            return prefix + "operazione " +
                   Text(kOperationSigns.at(static_cast<std::size_t>(sign)));
        });
        Name(controls, field.factorBox, prefix + "fattore");
    }
}

}  // namespace

void NameControls(QWidget& window) {
    const QString windowName = window.objectName();
    const WindowControls controls(window);
    for (const LabelFor& pair : kLabelsFor) {
        if (Text(pair.window) != windowName) continue;
        const QList<QWidget*> boxes = controls.named(pair.box);
        if (boxes.isEmpty()) continue;
        for (QLabel* label : controls.labels(pair.label)) label->setBuddy(boxes.front());
    }
    if (windowName == "Form1") NameFieldControls(controls);
    if (windowName == "FTable") {
        for (std::size_t form = 0; form < kSegmentButtons.size(); ++form)
            Name(controls, kSegmentButtons[form], "Segmento " + Text(kSeriesCaptions[form]));
    }
    for (const ControlName& control : kControlNames) {
        if (Text(control.window) == windowName) Name(controls, control.control, Text(control.name));
    }

    for (QAbstractButton* button : controls.all<QAbstractButton>()) {
        if (button->text().isEmpty() && button->accessibleName().isEmpty() &&
            !button->toolTip().isEmpty())
            button->setAccessibleName(button->toolTip());
    }
    for (QLabel* label : controls.all<QLabel>()) {
        auto* list = qobject_cast<QComboBox*>(label->buddy());
        if (list && list->lineEdit())
            list->lineEdit()->setAccessibleName(label->text() + " – testo");
    }
    // Qt names a frame inside a frame by the outer frame's title.
    for (QGroupBox* frame : controls.all<QGroupBox>()) {
        if (qobject_cast<QGroupBox*>(frame->parentWidget()) && frame->accessibleName().isEmpty())
            frame->setAccessibleName(frame->title());
    }
}

}  // namespace tivarno
