// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/main_menus.hpp"
#include "ui/widgets/text.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <array>

namespace tivarno {
namespace {

// Builds the menu bar from a table and fills it by object name. AddMainMenus() creates the menus
// and must run first, because AddMenuItem() and InsertSubmenu() find theirs again through MenuOf()
// and use the result unchecked.
struct MenuHead {
    MainMenu menu;
    const char* name;
    const char* title;  // with the letter that Alt opens it by
};

// Rows stand in MainMenu order, since MenuOf() uses the enum's value as the index: Listening is 1
// and gives "MnAscolto".
constexpr std::array kMenuHeads = std::to_array<MenuHead>({
    {MainMenu::File, "MnFile", "&File"},
    {MainMenu::Listening, "MnAscolto", "&Ascolto"},
});

QMenu* MenuOf(QMenuBar& bar, MainMenu menu) {
    const MenuHead& head = kMenuHeads.at(static_cast<std::size_t>(menu));
    return bar.findChild<QMenu*>(head.name, Qt::FindDirectChildrenOnly);
}

}  // namespace

void AddMainMenus(QMenuBar& bar) {
    for (const MenuHead& head : kMenuHeads) {
        QMenu* menu = bar.addMenu(head.title);
        menu->setObjectName(head.name);
    }
}

QAction* AddMenuItem(QMenuBar& bar, const MenuItem& item) {
    QMenu* menu = MenuOf(bar, item.menu);
    if (item.name.empty()) {
        menu->addSeparator();
        return nullptr;
    }
    QAction* action = menu->addAction(Text(item.caption));
    action->setObjectName(Text(item.name));
    // A default QKeyCombination holds Qt::Key_unknown, so an item that names no shortcut sets
    // none.
    if (item.shortcut.key() != Qt::Key_unknown) action->setShortcut(item.shortcut);
    action->setCheckable(item.checkable);
    return action;
}

QMenu* InsertSubmenu(QMenuBar& bar, const MenuItem& item, std::string_view before) {
    QMenu* menu = MenuOf(bar, item.menu);
    // Stays null when no entry is named `before`, and insertMenu() then appends the submenu at the
    // end.
    QAction* next = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->objectName() == Text(before)) next = action;
    }
    auto* submenu = new QMenu(Text(item.caption), menu);
    submenu->setObjectName(Text(item.name));
    menu->insertMenu(next, submenu);
    return submenu;
}

}  // namespace tivarno
