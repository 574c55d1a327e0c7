// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu bar: its menus, and one action of a menu as data.
#pragma once

#include <QKeyCombination>
#include <string_view>

class QAction;
class QMenu;
class QMenuBar;

namespace tivarno {

// The menus of the main window, in their order on the bar: "File" (object name MnFile) and
// "Ascolto" (MnAscolto).
enum class MainMenu { File, Listening };

// One entry of a menu: an action with its object name, caption and shortcut (none when
// Qt::Key_unknown), checkable or not, or a separator when it has no name.
struct MenuItem {
    MainMenu menu;
    std::string_view name;
    std::string_view caption;
    QKeyCombination shortcut = {};
    bool checkable = false;
};

// Gives `bar` its menus, empty, in MainMenu order.
void AddMainMenus(QMenuBar& bar);

// Appends `item` to its menu of `bar` (which AddMainMenus filled) and gives the action, or null
// for a separator. The shortcut works while the bar's window is active.
QAction* AddMenuItem(QMenuBar& bar, const MenuItem& item);

// Puts an empty submenu with `item`'s name and caption in its menu of `bar`, before the entry
// named `before` (at the end when there is none), and gives it.
QMenu* InsertSubmenu(QMenuBar& bar, const MenuItem& item, std::string_view before);

}  // namespace tivarno
