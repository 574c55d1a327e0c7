// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in every window, walked through Qt's accessibility tree: every
// control has a name of its own, and every text on screen can be read.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QWidget>
#include <map>
#include <memory>
#include <ostream>
#include <variant>
#include <vector>

#include "tests/support/case_table.hpp"
#include "tools/scenario/controls.hpp"
#include "tools/scenario/player.hpp"
#include "tools/scenario/scenario_file.hpp"
#include "ui/program.hpp"
#include "ui/widgets/message_window.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;

// The program as main starts it, driven by scenario lines.
class DrivenProgram {
  public:
    DrivenProgram() : program_(std::make_unique<Program>()) { scenario::Settle(); }
    ~DrivenProgram() {
        program_.reset();
        scenario::Settle();
    }

    void play(const char* lines) {
        auto parsed = scenario::ParseScenario(QByteArray(lines));
        if (const auto* error = std::get_if<scenario::ReadError>(&parsed)) {
            FAIL() << "line " << error->line << ": " << error->message.toStdString();
        }
        Program* program = program_.get();
        const scenario::ProgramFacts facts{[program] { return program->hasEnded(); },
                                           [program] { return program->messages().lastMessage(); }};
        for (const scenario::Step& step : std::get<scenario::Scenario>(parsed)) {
            const scenario::StepResult result = scenario::PlayStep(step, facts);
            ASSERT_EQ(result.outcome, scenario::Outcome::Passed)
                << "line " << step.line << ": " << result.message.toStdString();
        }
    }

  private:
    std::unique_ptr<Program> program_;
};

// The roles a person works with: buttons, options, boxes, lists. Scroll bars and the size grip
// are parts of their box or window, worked with the mouse only.
bool IsControl(QAccessible::Role role) {
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::RadioButton:
        case QAccessible::CheckBox:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::SpinBox:
        case QAccessible::Slider:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
            return true;
        default:
            return false;
    }
}

// What a screen reader calls a control: its name; but Qt on Linux gives a drop-down list's text
// as its name, and a screen reader names the list by the label related to it.
QString SpokenName(QAccessibleInterface* node) {
    if (node->role() != QAccessible::ComboBox) return node->text(QAccessible::Name).simplified();
    for (const auto& [label, relation] : node->relations(QAccessible::Label)) {
        if (label->role() == QAccessible::StaticText)
            return label->text(QAccessible::Name).simplified();
    }
    return {};
}

// Every interface below `root`, root included, as a screen reader walks them.
std::vector<QAccessibleInterface*> Walk(QAccessibleInterface* root) {
    std::vector<QAccessibleInterface*> found;
    std::vector<QAccessibleInterface*> pending{root};
    while (!pending.empty()) {
        QAccessibleInterface* node = pending.back();
        pending.pop_back();
        found.push_back(node);
        for (int i = node->childCount() - 1; i >= 0; --i) {
            if (QAccessibleInterface* child = node->child(i)) pending.push_back(child);
        }
    }
    return found;
}

// A widget as the failure messages name it: object name, option index and class.
std::string Describe(const QObject* object) {
    if (!object) return "<no object>";
    std::string text =
        object->objectName().isEmpty() ? "<unnamed>" : object->objectName().toStdString();
    if (const QVariant index = object->property("index"); index.isValid())
        text += " " + index.toString().toStdString();
    return text + " (" + object->metaObject()->className() + ")";
}

// The widgets of `window` itself, not of the windows it owns.
std::vector<QWidget*> OwnWidgets(QWidget* window) {
    std::vector<QWidget*> widgets;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->window() == window) widgets.push_back(widget);
    return widgets;
}

bool IsControlWidget(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// The text a widget that is not a control shows: a label's or a picture's caption, a frame's
// title.
QString ShownText(const QWidget* widget) {
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) return frame->title();
    return widget->property("text").toString();
}

// Everything a screen reader can say of one interface.
QString Spoken(QAccessibleInterface* node) {
    return (node->text(QAccessible::Name) + " " + node->text(QAccessible::Description) + " " +
            node->text(QAccessible::Value))
        .simplified();
}

struct WindowCase {
    const char* name;     // the window's object name
    const char* opening;  // the scenario lines that show it
    int leastControls;    // the controls it holds: the walk must reach at least these
};

class WindowTree : public ::testing::TestWithParam<WindowCase> {
  protected:
    // Shows the window and walks its tree; null (with a failure) when it did not open.
    QWidget* open() {
        program_.play(GetParam().opening);
        QWidget* window = scenario::FindWindow(GetParam().name);
        if (!window || !window->isVisible()) {
            ADD_FAILURE() << GetParam().name << " is not shown";
            return nullptr;
        }
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
        if (!root) {
            ADD_FAILURE() << "no accessible interface for " << GetParam().name;
            return nullptr;
        }
        nodes_ = Walk(root);
        for (QAccessibleInterface* node : nodes_) reached_.insert(node->object());
        return window;
    }

    QAccessibleInterface* reachedInterface(QWidget* widget) const {
        if (!reached_.contains(widget)) return nullptr;
        return QAccessible::queryAccessibleInterface(widget);
    }

    DrivenProgram program_;
    std::vector<QAccessibleInterface*> nodes_;
    QSet<QObject*> reached_;
};

TEST_P(WindowTree, EveryControlHasANameOfItsOwn) {
    QWidget* window = open();
    ASSERT_TRUE(window);
    std::map<QString, std::vector<std::string>> named;
    int controls = 0;
    for (QAccessibleInterface* node : nodes_) {
        if (!IsControl(node->role())) continue;
        ++controls;
        const QString name = SpokenName(node);
        EXPECT_FALSE(name.isEmpty()) << Describe(node->object()) << " has no name";
        if (!name.isEmpty()) named[name].push_back(Describe(node->object()));
    }
    for (const auto& [name, holders] : named) {
        std::string list;
        for (const std::string& holder : holders) list += "\n  " + holder;
        EXPECT_EQ(holders.size(), 1u) << "\"" << name.toStdString() << "\" names" << list;
    }
    EXPECT_GE(controls, GetParam().leastControls);

    // No control on screen is missing from the tree a screen reader walks.
    for (QWidget* widget : OwnWidgets(window)) {
        if (IsControlWidget(widget) && widget->isVisibleTo(window)) {
            EXPECT_TRUE(reached_.contains(widget)) << Describe(widget) << " is not in the tree";
        }
    }
}

TEST_P(WindowTree, EveryTextOnScreenIsRead) {
    QWidget* window = open();
    ASSERT_TRUE(window);
    EXPECT_EQ(nodes_.front()->text(QAccessible::Name), window->windowTitle());
    int texts = 0;
    for (QWidget* widget : OwnWidgets(window)) {
        const QString text = ShownText(widget).simplified();
        if (IsControlWidget(widget) || text.isEmpty() || !widget->isVisibleTo(window)) continue;
        ++texts;
        QAccessibleInterface* node = reachedInterface(widget);
        if (!node) {
            ADD_FAILURE() << Describe(widget) << " showing \"" << text.toStdString()
                          << "\" is not in the tree";
            continue;
        }
        EXPECT_TRUE(Spoken(node).contains(text))
            << Describe(widget) << " shows \"" << text.toStdString() << "\" but reads \""
            << Spoken(node).toStdString() << "\"";
    }
    EXPECT_GT(texts, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowTree,
    ::testing::Values(WindowCase{"Form1", "", 122}, WindowCase{"FTable", "show FTable", 20},
                      WindowCase{"Envelope", "show Envelope\nclick CmAttiva", 42},
                      WindowCase{"Alert", "show FTable\nset TbNseg \"12\"\nclick CmSomma", 1},
                      WindowCase{"Alert3", "show FTable\nset TbNseg \"1\"\nclick CmA\nclick CmB",
                                 1},
                      WindowCase{"AlertFTable", "show FTable\nclick CmrA", 1},
                      WindowCase{"Message", "set TbStr \"1E400\"\nclick CmAssegna", 1}),
    tivarno::testing::RowName());

// Names that say which field, series, shape or section a control belongs to.
struct NameCase {
    const char* name;     // the test's name
    const char* opening;  // the scenario lines that create the window
    const char* control;  // as a scenario line writes it
    const char* spoken;   // what a screen reader says, blanks simplified
};

class ControlNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ControlNames, SayWhatTheControlIs) {
    DrivenProgram program;
    program.play(GetParam().opening);
    const QString written(GetParam().control);
    const QString qualified = written.section(' ', 0, 0);
    const QString index = written.section(' ', 1);
    const scenario::ControlName control{
        qualified.section('.', 0, 0), qualified.section('.', 1),
        index.isEmpty() ? std::nullopt : std::optional<int>(index.toInt())};
    const auto resolved = scenario::Resolve(control, true);
    ASSERT_TRUE(std::holds_alternative<scenario::Resolved>(resolved))
        << std::get<QString>(resolved).toStdString();
    QAccessibleInterface* node =
        QAccessible::queryAccessibleInterface(std::get<scenario::Resolved>(resolved).widget);
    ASSERT_TRUE(node);
    EXPECT_EQ(SpokenName(node).toStdString(), GetParam().spoken);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ControlNames,
    ::testing::Values(
        NameCase{"first_line_box_by_its_label", "", "Form1.TbP5", "1aFreq.(Hz)"},
        NameCase{"series_option", "", "Form1.OpP3 1", "Dur.Iniz. – serie r-A"},
        NameCase{"last_series_option", "", "Form1.OpP10 7", "P10 – serie ir-B"},
        NameCase{"operation_option", "", "Form1.OpP3Oper 1", "Dur.Iniz. – operazione x"},
        NameCase{"operation_option_with_hidden_caption", "", "Form1.OpP6Oper 0",
                 "P6 (Pan) – operazione ="},
        NameCase{"factor_box", "", "Form1.TbZP7", "P7 – fattore"},
        NameCase{"chord_option", "", "Form1.AccOn", "Accordi – On"},
        NameCase{"pan_preset_by_direction", "", "Form1.CmLC",
                 "Pan Presets – da sinistra al centro"},
        NameCase{"segment_button_by_shape", "show FTable", "FTable.CmirB", "Segmento ir-B"},
        NameCase{"build_button_by_its_tooltip", "show FTable", "FTable.CmSomma",
                 "Costruisci la tabella"},
        NameCase{"box_under_a_shared_heading", "show FTable", "FTable.TbNTab",
                 "N.Tab. – numero della tabella"},
        NameCase{"disabled_box_by_its_label", "show FTable", "FTable.TbGen", "Gen"},
        NameCase{"envelope_name_box", "show Envelope", "Envelope.TbEnvNome", "Nome dell'inviluppo"},
        NameCase{"staccato_compile", "show Envelope", "Envelope.CmCompila2", "COMPILA – staccati"},
        NameCase{"drop_down_list", "show Envelope", "Envelope.CbSe1", "Serie1"},
        // Read with its runs of spaces, which only place the words on screen.
        NameCase{"warning_text", "show FTable\nclick CmrA", "AlertFTable.Label1",
                 "Il primo segmento della tabella può essere solo uno di quelli che inizia "
                 "dall'origine , quindi: --- A, i-A, r-B, i-r-B Dopo aver chiuso questa "
                 "finestra, premere \"Cancella tutto\""}),
    tivarno::testing::RowName());

}  // namespace
}  // namespace tivarno
