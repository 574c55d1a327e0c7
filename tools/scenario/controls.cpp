// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/scenario/controls.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace tivarno::scenario {

namespace {

// Bevel and focus frame of the push button of Qt's "Windows" style stay within this many pixels of
// the edge.
constexpr int kBevel = 5;

// Joins the candidates for the ambiguity message of Resolve(): windows A and B with the name Edit1
// give "A.Edit1 or B.Edit1", each a qualified name the scenario line could use instead.
QString WindowList(const std::vector<QWidget*>& windows, const QString& name) {
    QStringList written;
    for (const QWidget* w : windows) written << w->objectName() + '.' + name;
    return written.join(QStringLiteral(" or "));
}

}  // namespace

QWidget* FindWindow(const QString& name) {
    // Takes the first match, so the result is only well defined while one window has the name, the
    // rule DuplicatedWindow() checks.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name) return widget;
    return nullptr;
}

std::optional<QString> DuplicatedWindow() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QString& name : WindowNames()) {
        // topLevelWidgets() lists hidden windows as well, so a second window counts even if it was
        // never shown.
        const auto count = std::count_if(windows.begin(), windows.end(),
                                         [&](const QWidget* w) { return w->objectName() == name; });
        if (count > 1)
            return QStringLiteral("the program has created %1 windows named %2")
                .arg(count)
                .arg(name);
    }
    return std::nullopt;
}

std::vector<QWidget*> CreatedWindows() {
    std::vector<QWidget*> windows;
    for (const QString& name : WindowNames())
        if (QWidget* window = FindWindow(name)) windows.push_back(window);
    return windows;
}

std::vector<QWidget*> ControlsNamed(QWidget* window, const QString& name) {
    std::vector<QWidget*> found;
    // findChildren() searches the whole object tree, which includes dialogs parented to this
    // window; comparing window() drops the widgets that belong to those.
    for (QWidget* widget : window->findChildren<QWidget*>(name))
        if (widget->window() == window) found.push_back(widget);
    return found;
}

QAction* FindAction(const ControlName& control) {
    if (control.index) return nullptr;
    for (QWidget* window : CreatedWindows()) {
        // An unqualified name takes the first window in WindowNames() order that has the action;
        // unlike Resolve(), a second owner is not reported as ambiguous.
        if (!control.window.isEmpty() && window->objectName() != control.window) continue;
        if (auto* action = window->findChild<QAction*>(control.name)) return action;
    }
    return nullptr;
}

std::optional<int> IndexOf(const QWidget* widget) {
    const QVariant index = widget->property("index");
    if (!index.isValid()) return std::nullopt;
    bool ok = false;
    const int value = index.toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

// Works in two stages: the name first settles the window and the group of widgets sharing it, then
// the option number or the group's size settles the one widget. A string in the result is the
// failure message.
std::variant<Resolved, QString> Resolve(const ControlName& control, bool needOne) {
    Resolved out;
    const QString& name = control.name;
    if (!control.window.isEmpty()) {
        out.window = FindWindow(control.window);
        if (!out.window)
            return QStringLiteral("%1: window %2 has not been created")
                .arg(control.written(), control.window);
        out.group = ControlsNamed(out.window, name);
        if (out.group.empty())
            return QStringLiteral("%1: window %2 has no control named %3")
                .arg(control.written(), control.window, name);
    } else if (std::find(WindowNames().begin(), WindowNames().end(), name) != WindowNames().end()) {
        // A window's name is tried before any control's, so a control with the same name is
        // reached only in its qualified form. The group stays empty here.
        out.window = FindWindow(name);
        if (!out.window) return QStringLiteral("window %1 has not been created").arg(name);
        if (control.index) return QStringLiteral("%1: a window has no options").arg(name);
        out.widget = out.window;
        out.isWindow = true;
        return out;
    } else {
        std::vector<QWidget*> owners;
        // The search goes on after the first owner so that an ambiguity is seen. The window and
        // group hold the last owner found, which is the sole one once the size check below has
        // passed.
        for (QWidget* window : CreatedWindows()) {
            std::vector<QWidget*> named = ControlsNamed(window, name);
            if (named.empty()) continue;
            owners.push_back(window);
            out.window = window;
            out.group = std::move(named);
        }
        if (owners.empty()) return QStringLiteral("no window has a control named %1").arg(name);
        if (owners.size() > 1)
            return QStringLiteral("%1 is ambiguous: write %2").arg(name, WindowList(owners, name));
    }

    if (control.index) {
        // Tells apart two failures: no widget of the group carries an option number, or some do
        // but none has the number asked for.
        bool indexed = false;
        for (QWidget* widget : out.group) {
            const std::optional<int> index = IndexOf(widget);
            indexed = indexed || index.has_value();
            if (index == control.index) out.widget = widget;
        }
        if (!indexed) return QStringLiteral("%1 is not an indexed group").arg(name);
        if (!out.widget) return QStringLiteral("%1 has no option %2").arg(name).arg(*control.index);
        return out;
    }
    // A lone widget needs no option number, even if it carries one.
    if (out.group.size() == 1) {
        out.widget = out.group.front();
        return out;
    }
    // The first widget decides for the whole group. Several widgets without option numbers are
    // refused even when needOne is false, as nothing could tell them apart.
    const bool indexed = IndexOf(out.group.front()).has_value();
    if (needOne || !indexed) {
        return indexed ? QStringLiteral(
                             "%1 is an indexed group: give the option number, as in "
                             "\"%1 0\"")
                             .arg(control.written())
                       : QStringLiteral("%1 names %2 controls of window %3")
                             .arg(control.written())
                             .arg(out.group.size())
                             .arg(out.window->objectName());
    }
    // The whole indexed group was named: the widget stays null and the caller works from the
    // group.
    return out;
}

std::optional<QString> TextOf(const QWidget* widget, bool isWindow) {
    if (isWindow) return widget->windowTitle();
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) return box->title();
    if (const auto* list = qobject_cast<const QComboBox*>(widget)) return list->currentText();
    // Labels, buttons and line edits all have this property, so they need no case of their own. A
    // plain text edit has none by default and is asked last.
    const QVariant text = widget->property("text");
    if (text.isValid() && text.canConvert<QString>()) return text.toString();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) return edit->toPlainText();
    return std::nullopt;
}

std::optional<QColor> ColourProperty(const QWidget* widget) {
    const QVariant colour = widget->property("colour");
    if (!colour.isValid() || !colour.canConvert<QColor>()) return std::nullopt;
    return colour.value<QColor>();
}

QColor PaintedBackground(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    QRect inside = image.rect();
    // Small widgets are counted whole: at 21 by 21 pixels the trimmed area is 11 by 11, while at
    // 20 in either direction nothing is trimmed.
    if (inside.width() > 4 * kBevel && inside.height() > 4 * kBevel)
        inside = inside.adjusted(kBevel, kBevel, -kBevel, -kBevel);
    QHash<QRgb, int> counts;
    QRgb best = 0;
    int bestCount = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Forcing full alpha makes pixels that differ only in transparency count as one
            // colour.
            const QRgb pixel = image.pixel(x, y) | 0xff000000u;
            const int count = ++counts[pixel];
            // On a tie the colour that reached the count first stays: for the pixels A, B, B, A
            // the result is B.
            if (count > bestCount) {
                bestCount = count;
                best = pixel;
            }
        }
    }
    return QColor::fromRgb(best);
}

}  // namespace tivarno::scenario
