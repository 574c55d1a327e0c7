// SPDX-License-Identifier: GPL-3.0-or-later
// The last files opened or saved, the one thing the program keeps between runs.
#pragma once

#include <QString>
#include <QStringList>

namespace tivarno {

inline constexpr int kRecentFileCount = 8;

// Where the list is kept: "tivarno/recent-files" in the desktop's settings folder
// ($XDG_CONFIG_HOME, or ~/.config), one path a line, UTF-8.
QString RecentFilesPath();

// The list, most recent first, at most kRecentFileCount; empty when there is none or it cannot
// be read.
QStringList ReadRecentFiles();

// Puts `path` first (once) and keeps the list to kRecentFileCount; `path` removed instead by
// ForgetRecentFile. A list that cannot be written stays as it was.
void RememberRecentFile(const QString& path);
void ForgetRecentFile(const QString& path);

}  // namespace tivarno
