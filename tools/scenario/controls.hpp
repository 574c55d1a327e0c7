// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the program's windows and controls by name, and reading what a control shows.
#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

#include "tools/scenario/scenario_file.hpp"

class QAction;
class QWidget;

namespace tivarno::scenario {

// The window the program has created under `name` (its object name), or null when none has.
QWidget* FindWindow(const QString& name);

// The program keeps one window of each name; says which name has more than one, if any.
std::optional<QString> DuplicatedWindow();

// Every created window, in the order of WindowNames().
std::vector<QWidget*> CreatedWindows();

// The widgets of `window` itself (not of windows it owns) named `name`, in creation order.
std::vector<QWidget*> ControlsNamed(QWidget* window, const QString& name);

// What a name leads to: the window, the one widget it names (null for a whole indexed group
// named without its option), and every widget sharing the name in that window.
struct Resolved {
    QWidget* window = nullptr;
    QWidget* widget = nullptr;
    std::vector<QWidget*> group;
    bool isWindow = false;
};

// Resolves a line's control name across every created window. A window name alone stands for
// the window. Fails with a message when no window has the name, when an unqualified name is in
// two windows, when a name has no option K or needs one (`needOne`: the line acts on one widget).
std::variant<Resolved, QString> Resolve(const ControlName& control, bool needOne);

// The menu action (a QAction of that object name) that `control` names in a created window, or
// null when none has one: the name may be qualified by its window, and carries no option.
QAction* FindAction(const ControlName& control);

// The option number a widget carries in its "index" property, if any.
std::optional<int> IndexOf(const QWidget* widget);

// The text a control shows: window caption, group box title, list edit text, or the `text`
// property of any other widget (line edits, labels, buttons, the output boxes). None when the
// widget shows no text.
std::optional<QString> TextOf(const QWidget* widget, bool isWindow);

// The colour a coloured button holds in its `colour` property, if it has one.
std::optional<QColor> ColourProperty(const QWidget* widget);

// The background colour as painted: the most frequent colour inside the widget's bevel.
QColor PaintedBackground(QWidget* widget);

}  // namespace tivarno::scenario
