// SPDX-License-Identifier: GPL-3.0-or-later
// Asking where to save a file (a .csd, an export), and writing it so that a failed write leaves
// the old file intact.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "ui/widgets/failure.hpp"

class QWidget;

namespace tivarno {

// What the save dialog offers: its caption, the name it suggests and its file types.
struct SaveChoice {
    const char* caption;
    const char* suggestedName;
    const char* filter;
};

inline constexpr SaveChoice kCsdChoice{"Salva .csd", "tivarno.csd",
                                       "Csound (*.csd);;Tutti i file (*)"};

// The path the user chose in the save dialog, or empty when they cancelled. A path given to
// SetSaveDialogAnswer is taken instead, once, without showing the dialog; while the scenario
// runner cancels file dialogs (ui/widgets/scripted_cancel.hpp) it answers empty at once.
QString AskSavePath(QWidget* parent, const SaveChoice& choice = kCsdChoice);

// For the scenario runner: the next AskSavePath answers `path` as if the user had chosen it;
// none takes back an answer not yet used.
void SetSaveDialogAnswer(std::optional<QString> path);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`. Fails with the
// Italian message naming the file and why (a full disk, no permission...); `path` is then
// untouched and the temporary file removed.
Attempt<> SaveAtomically(const QString& path, const QByteArray& bytes);

}  // namespace tivarno
