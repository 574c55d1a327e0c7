// SPDX-License-Identifier: GPL-3.0-or-later
// Asking which saved .csd to open.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace tivarno {

// The path the user chose in the open dialog (titled `title`, listing `filter`'s files), or empty
// when they cancelled. A path given to SetOpenDialogAnswer is taken instead, once, without
// showing the dialog.
QString AskOpenPath(QWidget* parent, const QString& title = QStringLiteral("Apri"),
                    const QString& filter = QStringLiteral("Csound (*.csd);;Tutti i file (*)"));

// For the scenario runner: the next AskOpenPath answers `path` as if the user had chosen it;
// an empty path as if they cancelled.
void SetOpenDialogAnswer(std::optional<QString> path);

}  // namespace tivarno
