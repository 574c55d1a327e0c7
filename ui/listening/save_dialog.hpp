// SPDX-License-Identifier: GPL-3.0-or-later
// Asking where to save a .csd, and writing it so that a failed write leaves the old file intact.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QWidget;

namespace tivarno {

// The path the user chose in the save dialog, or empty when they cancelled. A path given to
// SetSaveDialogAnswer is taken instead, once, without showing the dialog.
QString AskSavePath(QWidget* parent);

// For the scenario runner: the next AskSavePath answers `path` as if the user had chosen it;
// none takes back an answer not yet used.
void SetSaveDialogAnswer(std::optional<QString> path);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`. Empty optional:
// saved. Otherwise the Italian message naming the file and why (a full disk, no permission...);
// `path` is then untouched and the temporary file removed.
std::optional<QString> SaveAtomically(const QString& path, const QByteArray& bytes);

}  // namespace tivarno
