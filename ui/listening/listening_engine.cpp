// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listening/listening_engine.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace tivarno {
namespace {

QString& ModuleFolder() {
    static QString folder;
    return folder;
}

}  // namespace

void UseListeningModuleFolder(const QString& folder) {
    ModuleFolder() = folder;
}

const ListeningEngine* LoadListeningEngine(QString& error) {
    static const ListeningEngine* engine = nullptr;
    if (engine != nullptr) return engine;
    // Relative to the program only: a path fixed at build time could name a folder that someone
    // else can create.
    const QString folder = ModuleFolder().isEmpty() ? QCoreApplication::applicationDirPath() +
                                                          "/" TIVARNO_LISTENING_MODULE_FROM_PROGRAM
                                                    : ModuleFolder();
    const QString path = folder + "/" TIVARNO_LISTENING_MODULE_NAME;
    QString reason;
    if (QFileInfo::exists(path)) {
        QLibrary module(path);
        const auto entry =
            reinterpret_cast<ListeningEngineEntry>(module.resolve(kListeningEngineSymbol));
        if (entry != nullptr) {
            // The module stays loaded for the life of the program.
            engine = entry();
            return engine;
        }
        reason = module.errorString();
    }
    error = "Non si può ascoltare: manca il modulo d'ascolto " TIVARNO_LISTENING_MODULE_NAME
            " (l'uscita audio)" +
            (reason.isEmpty() ? QStringLiteral(".") : ": " + reason);
    return nullptr;
}

}  // namespace tivarno
