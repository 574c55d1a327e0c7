// SPDX-License-Identifier: GPL-3.0-or-later
// A click handler that leaks 4096 bytes, clicked as the scenario runner clicks (through the
// window, so the stack passes through Qt's event delivery): the sanitizer run must report it
// with the suppressions the tests use, or a real handler's leak would pass unseen.
#include <QApplication>
#include <QPushButton>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QPushButton button("Ascolta");
    QObject::connect(&button, &QPushButton::clicked, [] {
        volatile char* leaked = new char[4096];
        leaked[0] = 1;
    });
    button.resize(120, 40);
    button.show();
    if (!QTest::qWaitForWindowExposed(&button)) return 2;
    QTest::mouseClick(button.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button.rect().center());
    return 0;
}
