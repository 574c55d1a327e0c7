// SPDX-License-Identifier: GPL-3.0-or-later
// Asking which saved .csd to open.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace tivarno {

// What the open dialog offers: its caption and its file types.
struct OpenChoice {
    const char* caption;
    const char* filter;
};

inline constexpr OpenChoice kSessionChoice{"Apri", "Csound (*.csd);;Tutti i file (*)"};
inline constexpr OpenChoice kOrchestraChoice{"Orchestra",
                                             "Orchestre Csound (*.csd *.orc);;Tutti i file (*)"};

// The path the user chose in the open dialog, or empty when they cancelled. A path given to
// SetOpenDialogAnswer is taken instead, once, without showing the dialog; while the scenario
// runner cancels file dialogs (ui/widgets/scripted_cancel.hpp) it answers empty at once. Every
// file the program opens is asked here, so that the runner reaches each dialog.
QString AskOpenPath(QWidget* parent, const OpenChoice& choice = kSessionChoice);

// For the scenario runner: the next AskOpenPath answers `path` as if the user had chosen it;
// an empty path as if they cancelled.
void SetOpenDialogAnswer(std::optional<QString> path);

}  // namespace tivarno
