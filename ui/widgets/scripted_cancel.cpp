// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/scripted_cancel.hpp"

#include <QProgressDialog>
#include <QPushButton>
#include <utility>

namespace tivarno {
namespace {

ScriptedCancel& Asked() {
    static ScriptedCancel asked;
    return asked;
}

// One slot for each kind, so a path left for Open is never taken by a Save dialog.
std::optional<QString>& Waiting(ScriptedDialog kind) {
    static std::optional<QString> open;
    static std::optional<QString> save;
    return kind == ScriptedDialog::Open ? open : save;
}

}  // namespace

void SetScriptedCancel(ScriptedCancel cancel) {
    Asked() = cancel;
}

const ScriptedCancel& CurrentScriptedCancel() {
    return Asked();
}

std::optional<QString> TakeScriptedAnswer(ScriptedDialog kind) {
    // An empty QString is an answer, unlike nullopt. Returning before the exchange leaves a
    // waiting path in its slot for when cancelling is turned off.
    if (Asked().fileDialogs) return QString();
    return std::exchange(Waiting(kind), std::nullopt);
}

void SetScriptedAnswer(ScriptedDialog kind, std::optional<QString> path) {
    // Replaces a path not yet taken; nullopt empties the slot.
    Waiting(kind) = std::move(path);
}

bool PressScriptedCancel(QProgressDialog& progress) {
    if (!Asked().progress) return false;
    auto* annulla = progress.findChild<QPushButton*>();
    if (annulla == nullptr) return false;
    // click() emits `clicked` before it returns, so directly connected handlers have already run.
    annulla->click();
    return true;
}

}  // namespace tivarno
