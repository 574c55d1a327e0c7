// SPDX-License-Identifier: GPL-3.0-or-later
// The program keeps no settings: a save dialog that opens and closes leaves the user's home and
// configuration folder as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include "ui/listening/save_dialog.hpp"

namespace tivarno {
namespace {

QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    return files;
}

// Qt's file dialog writes its history and last folder to the user's QtProject.conf whenever one
// is destroyed, cancelled or not. The home and configuration folder are made fresh before any
// setting is first read, so that Qt would write there.
TEST(Settings, CancellingTheSaveDialogWritesNothing) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    bool shown = false;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->reject();
        }
    });
    cancel.start(10);
    EXPECT_TRUE(AskSavePath(nullptr).isEmpty());
    EXPECT_TRUE(shown);
    const QStringList written = FilesUnder(home.path());
    EXPECT_TRUE(written.isEmpty()) << written.join(", ").toStdString();
}

}  // namespace
}  // namespace tivarno
