// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/scripted_cancel.hpp"

#include <QProgressDialog>
#include <QPushButton>

namespace tivarno {
namespace {

ScriptedCancel& Asked() {
    static ScriptedCancel asked;
    return asked;
}

}  // namespace

void SetScriptedCancel(ScriptedCancel cancel) {
    Asked() = cancel;
}

const ScriptedCancel& CurrentScriptedCancel() {
    return Asked();
}

bool PressScriptedCancel(QProgressDialog& progress) {
    if (!Asked().progress) return false;
    auto* annulla = progress.findChild<QPushButton*>();
    if (annulla == nullptr) return false;
    annulla->click();
    return true;
}

}  // namespace tivarno
