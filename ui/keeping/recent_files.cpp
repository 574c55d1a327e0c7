// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keeping/recent_files.hpp"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace tivarno {
namespace {

void WriteRecentFiles(const QStringList& paths) {
    const QString path = RecentFilesPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the old list only on commit, so a failed
    // write leaves that list whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    // Each path ends in a newline: a and b give "a\nb\n", while an empty list gives an empty file.
    file.write(paths.join('\n').toUtf8() + (paths.isEmpty() ? "" : "\n"));
    file.commit();
}

}  // namespace

QString RecentFilesPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/tivarno/recent-files";
}

QStringList ReadRecentFiles() {
    QFile file(RecentFilesPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList paths;
    // Blank lines, repeats and lines beyond the limit are dropped, so a list edited by hand still
    // reads within its rules.
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
        if (!paths.contains(line) && paths.size() < kRecentFileCount) paths << line;
    return paths;
}

void RememberRecentFile(const QString& path) {
    QStringList paths = ReadRecentFiles();
    // Made absolute so that one file reached by different relative paths is listed once.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    paths.removeAll(absolute);
    paths.prepend(absolute);
    // With eight other paths listed, the new one makes nine and the oldest is cut.
    WriteRecentFiles(paths.mid(0, kRecentFileCount));
}

void ForgetRecentFile(const QString& path) {
    QStringList paths = ReadRecentFiles();
    // Compared as text with no conversion, so `path` must be spelled as in the list.
    paths.removeAll(path);
    WriteRecentFiles(paths);
}

}  // namespace tivarno
