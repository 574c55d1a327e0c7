// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/scenario/state_dump.hpp"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

#include "keeping/kept_session.hpp"
#include "tools/scenario/controls.hpp"
#include "ui/envelope/envelope_window.hpp"
#include "ui/ftable/ftable_window.hpp"
#include "ui/main/main_window.hpp"
#include "ui/widgets/focus_return.hpp"

namespace tivarno::scenario {

namespace {

// Describes the program's created windows as indented JSON. DumpState makes one entry per window
// through WindowEntry, which gathers the named widgets by name and has ControlEntry describe each,
// then adds title, focus and, for three window types, the session record. Facts about the whole
// program are set beside the windows. A property that does not apply is written as null, so it can
// be told from false or an empty text.
QJsonValue OrNull(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QJsonObject ControlEntry(QWidget* widget) {
    QJsonObject state;
    state["text"] = OrNull(TextOf(widget, false));
    state["enabled"] = widget->isEnabled();
    // Visibility is taken relative to the window, so a control of a hidden window still shows
    // whether it is hidden itself.
    state["visible"] = widget->isVisibleTo(widget->window());
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    // Null means the widget cannot be checked at all; false means it can be but is not.
    state["checked"] = button && button->isCheckable() ? QJsonValue(button->isChecked())
                                                       : QJsonValue(QJsonValue::Null);
    const std::optional<QColor> colour = ColourProperty(widget);
    state["colour"] = colour
                          ? QJsonValue(QJsonArray{colour->red(), colour->green(), colour->blue()})
                          : QJsonValue(QJsonValue::Null);
    const auto* push = qobject_cast<const QPushButton*>(widget);
    state["default"] = push ? QJsonValue(push->isDefault()) : QJsonValue(QJsonValue::Null);
    return state;
}

// Internal widgets of Qt carry names starting with "qt_"; they are not the program's controls.
bool IsProgramName(const QString& name) {
    // Widgets without a name are left out as well, since the name is their key in the output.
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// The session record a window keeps, as the saved .csd keeps it; none for other windows.
std::optional<std::string> SessionOf(QWidget* window) {
    // qobject_cast gives null for another type, so the window's class decides which record is
    // read.
    if (const auto* main = qobject_cast<MainWindow*>(window)) return SessionJson(main->session());
    if (const auto* table = qobject_cast<FTableWindow*>(window))
        return SessionJson(table->designer());
    if (const auto* envelope = qobject_cast<EnvelopeWindow*>(window))
        return SessionJson(envelope->designer());
    return std::nullopt;
}

QJsonObject WindowEntry(QWidget* window) {
    // Widgets that share a name are collected under one key, because members of an indexed group
    // do so.
    QMap<QString, std::vector<QWidget*>> named;
    // findChildren also goes into windows that are children of this one; comparing window() keeps
    // their controls out of this entry.
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->window() == window && IsProgramName(widget->objectName()))
            named[widget->objectName()].push_back(widget);

    QJsonObject controls;
    for (auto entry = named.begin(); entry != named.end(); ++entry) {
        std::vector<QWidget*>& widgets = entry.value();
        // A single widget that has an index still becomes an array, so the shape does not depend
        // on how many members exist.
        if (widgets.size() == 1 && !IndexOf(widgets.front())) {
            controls[entry.key()] = ControlEntry(widgets.front());
            continue;
        }
        // A widget without an index counts as -1 and comes before option 0; the stable sort keeps
        // the found order among equals.
        std::stable_sort(widgets.begin(), widgets.end(), [](QWidget* a, QWidget* b) {
            return IndexOf(a).value_or(-1) < IndexOf(b).value_or(-1);
        });
        QJsonArray members;
        for (QWidget* widget : widgets) {
            QJsonObject state = ControlEntry(widget);
            const std::optional<int> index = IndexOf(widget);
            state["index"] = index ? QJsonValue(*index) : QJsonValue(QJsonValue::Null);
            members.append(state);
        }
        controls[entry.key()] = members;
    }

    QJsonObject state;
    state["visible"] = window->isVisible();
    state["title"] = window->windowTitle();
    const QWidget* focus = FocusOnShow(*window);
    // A widget that belongs to another window is not reported as this one's focus.
    state["focus"] = focus && focus->window() == window ? QJsonValue(focus->objectName())
                                                        : QJsonValue(QJsonValue::Null);
    state["controls"] = controls;
    // The record is parsed and nested as an object rather than put in as one escaped string. Text
    // that is not a JSON object would come out as an empty object.
    if (const std::optional<std::string> session = SessionOf(window))
        state["session"] = QJsonDocument::fromJson(QByteArray::fromStdString(*session)).object();
    return state;
}

}  // namespace

QByteArray DumpState(const ProgramFacts& facts) {
    QJsonObject all;
    // Keyed by object name, so of two windows with the same name only the later one would remain.
    for (QWidget* window : CreatedWindows()) all[window->objectName()] = WindowEntry(window);
    all["ended"] = facts.hasEnded();
    const QString message = facts.lastMessage();
    all["message"] = message.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(message);
    // The getter is optional: without one the key is missing altogether, while one that gives an
    // empty path writes null.
    if (facts.orchestra) {
        const QString orchestra = facts.orchestra();
        all["orchestra"] =
            orchestra.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(orchestra);
    }
    // QJsonObject keeps its keys sorted, so the order of the assignments above does not show in
    // the output.
    return QJsonDocument(all).toJson(QJsonDocument::Indented);
}

}  // namespace tivarno::scenario
