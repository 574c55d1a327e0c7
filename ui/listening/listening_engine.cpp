// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listening/listening_engine.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace tivarno {

Attempt<const ListeningEngine*> LoadListeningEngine() {
    static const ListeningEngine* engine = nullptr;
    if (engine != nullptr) return engine;
    const QString installed = QCoreApplication::applicationDirPath() +
                              "/../" TIVARNO_LISTENING_MODULE_DIR "/" TIVARNO_LISTENING_MODULE_NAME;
    QString reason;
    for (const QString& path : {installed, QStringLiteral(TIVARNO_LISTENING_MODULE_BUILT)}) {
        if (!QFileInfo::exists(path)) continue;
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
    return Failure{"Non si può ascoltare: manca il modulo d'ascolto " TIVARNO_LISTENING_MODULE_NAME
                   " (Csound e l'uscita audio)" +
                   (reason.isEmpty() ? QStringLiteral(".") : ": " + reason)};
}

}  // namespace tivarno
