// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts are Italian like the windows, whatever the user's language, while numbers keep
// their decimal point.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QStringList>
#include <memory>

#include "ui/widgets/output_box.hpp"

namespace tivarno {
namespace {

// The entries of a right-click menu as read: no "&" marks, no shortcuts.
QStringList Entries(QMenu& menu) {
    QStringList entries;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator()) entries << action->text().remove('&').section('\t', 0, 0);
    }
    return entries;
}

const QStringList kItalianEntries{"Annulla", "Copia", "Incolla", "Seleziona tutto"};

TEST(QtTexts, LineBoxMenuIsItalian) {
    QLineEdit box("1");
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    const QStringList entries = Entries(*menu);
    for (const QString& entry : kItalianEntries)
        EXPECT_TRUE(entries.contains(entry))
            << entry.toStdString() << " not in: " << entries.join(", ").toStdString();
}

TEST(QtTexts, OutputBoxMenuIsItalian) {
    OutputBox box;
    box.setText("i1  0  0.1");
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    const QStringList entries = Entries(*menu);
    for (const QString& entry : kItalianEntries)
        EXPECT_TRUE(entries.contains(entry))
            << entry.toStdString() << " not in: " << entries.join(", ").toStdString();
}

TEST(QtTexts, NumbersKeepTheirPoint) {
    EXPECT_EQ(QLocale().toString(1.5).toStdString(), "1.5");
    EXPECT_EQ(QLocale().decimalPoint().toStdString(), ".");
}

}  // namespace
}  // namespace tivarno
