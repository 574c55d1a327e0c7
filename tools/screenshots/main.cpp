// SPDX-License-Identifier: GPL-3.0-or-later
// Saves a picture of each window after a first passage, an f-table and an envelope, as a user
// would make them: tivarno-screenshots OUTDIR (run offscreen; see the README).
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <utility>

#include "ui/application_setup.hpp"
#include "ui/envelope/envelope_window.hpp"
#include "ui/ftable/alert_windows.hpp"
#include "ui/ftable/ftable_window.hpp"
#include "ui/main/main_window.hpp"
#include "ui/program.hpp"

namespace {

// The control `name` of `window`; for an indexed group, its option `index`.
QWidget* Control(QWidget* window, const char* name, int index = -1) {
    for (QWidget* w : window->findChildren<QWidget*>(name)) {
        if (index < 0 || w->property("index").toInt() == index) return w;
    }
    std::fprintf(stderr, "no control %s\n", name);
    std::exit(1);
}

void Click(QWidget* window, const char* name, int index = -1) {
    QWidget* w = Control(window, name, index);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void Type(QWidget* window, const char* name, const char* text) {
    auto* box = qobject_cast<QLineEdit*>(Control(window, name));
    box->setFocus(Qt::MouseFocusReason);
    box->setText(text);
}

bool Save(QWidget* window, const QString& path) {
    QApplication::processEvents();
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tivarno::ConfigureApplication(app);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tivarno-screenshots OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    tivarno::Program program;
    QWidget* main = &program.mainWindow();
    QApplication::processEvents();

    // A rising succession: durations and amplitudes on the series, a pan preset.
    Click(main, "OpP3Oper", 1);
    Click(main, "OpP4Oper", 1);
    Click(main, "OpP4", 1);
    Type(main, "TbP4", "1000");
    Type(main, "TbP5", "440");
    Type(main, "TbZP5", "100");
    Click(main, "OpP5Oper", 2);
    Click(main, "OpP5", 6);
    Click(main, "CmOn");
    Click(main, "CmLC");
    Click(main, "CmAssegna");
    Click(main, "CmCmp");

    program.showFTable();
    QWidget* table = program.fTableWindow();
    Click(table, "CmA");
    Click(table, "CmB");
    Click(table, "CmSomma");

    program.showEnvelope();
    QWidget* envelope = program.envelopeWindow();
    // The one-level AA envelope of the README's Csound example.
    Click(envelope, "OpLv1");
    Click(envelope, "OpAA");
    Click(envelope, "CmCompila");

    bool ok = Save(main, out.filePath("main-window.png")) &&
              Save(table, out.filePath("ftable-designer.png")) &&
              Save(envelope, out.filePath("envelope-designer.png"));
    // The f-table designer's three warnings.
    for (const auto& [warning, file] :
         {std::pair{tivarno::TableWarning::PastEightSegments, "warning-over-eight.png"},
          std::pair{tivarno::TableWarning::PastPlannedCount, "warning-over-planned.png"},
          std::pair{tivarno::TableWarning::FirstNotFromOrigin, "warning-not-from-origin.png"}}) {
        tivarno::AlertWindow alert(warning, table);
        alert.show();
        ok = ok && Save(&alert, out.filePath(file));
    }
    return ok ? 0 : 1;
}
