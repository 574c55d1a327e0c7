// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display_check.hpp"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tivarno {
namespace {

// Decides from the environment whether a window platform could start, and replaces Qt's abort with
// one Italian line when it cannot. Two stages share the work: MissingDisplay reads variables, the
// socket's path and the plugin folders without connecting to anything, then PlatformStartGuard
// catches what only a real start reveals. The guard's message handler keeps its state in two
// globals, filled while the guard lives and emptied when it ends.
QString Variable(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

// The platforms Qt tries, in its order: those QT_QPA_PLATFORM lists (each without its
// ":options"), or the desktop's.
QStringList Platforms() {
    const QString chosen = Variable("QT_QPA_PLATFORM");
    if (chosen.isEmpty()) return {"xcb", "wayland"};
    QStringList platforms;
    // For example, "XCB:opt;offscreen" gives "xcb" and "offscreen". Lower case matters because the
    // later comparisons are exact.
    for (const QString& entry : chosen.split(';', Qt::SkipEmptyParts))
        platforms << entry.section(':', 0, 0).trimmed().toLower();
    return platforms;
}

bool WaylandReachable() {
    if (!Variable("WAYLAND_DISPLAY").isEmpty()) return true;
    const QString runtime = Variable("XDG_RUNTIME_DIR");
    // Without WAYLAND_DISPLAY, Wayland clients try the socket "wayland-0" in the runtime folder,
    // so its presence counts as a display too.
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath("wayland-0"));
}

bool IsWayland(const QString& platform) {
    return platform == "wayland" || platform.startsWith("wayland-");
}

// Qt's Wayland platform is a plugin of its own package, qt6-wayland, which Qt's libraries do not
// bring (the package recommends it).
bool WaylandPlatformInstalled() {
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        if (!QDir(folder + "/platforms").entryList({"libqwayland*"}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// True means only that nothing rules the platform out. A DISPLAY naming a server that does not
// answer passes here and fails later, under PlatformStartGuard.
bool MightStart(const QString& platform) {
    if (platform == "xcb") return !Variable("DISPLAY").isEmpty();
    if (IsWayland(platform)) return WaylandReachable() && WaylandPlatformInstalled();
    return true;
}

// What a failed start names: the first platform tried and its display.
QString FailedStart() {
    const QString platform = Platforms().value(0, "xcb");
    const QString display =
        Variable(platform.startsWith("wayland") ? "WAYLAND_DISPLAY" : "DISPLAY");
    return QString(
               "tivarno: le finestre non si possono aprire: la piattaforma grafica «%1» non si "
               "avvia%2")
        .arg(platform, display.isEmpty() ? QString(".") : " sul display «" + display + "».");
}

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// A Qt message handler is a plain function and can carry no state, hence these globals. They serve
// one guard at a time: a second one inside the first would store HoldStartMessages as its own
// predecessor.
QtMessageHandler gPrevious = nullptr;
std::vector<HeldMessage> gHeld;

void HoldStartMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt aborts once a fatal message's handler returns, so the process must end in here. _Exit
    // runs no destructors and need not flush streams, hence the explicit fflush. Messages held so
    // far are dropped.
    if (type == QtFatalMsg) {
        std::fputs((FailedStart() + '\n').toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    // The context is valid only during this call, so the category is copied into a QByteArray.
    gHeld.push_back({type, QByteArray(context.category ? context.category : "default"), text});
}

}  // namespace

std::optional<QString> MissingDisplay() {
    const QStringList platforms = Platforms();
    for (const QString& platform : platforms) {
        if (MightStart(platform)) return std::nullopt;
    }
    // Every platform has failed MightStart by now. If a Wayland one was listed and its display is
    // reachable, the plugin is what it lacked.
    if (std::any_of(platforms.begin(), platforms.end(), IsWayland) && WaylandReachable()) {
        return QStringLiteral(
            "tivarno: le finestre non si possono aprire su Wayland senza la sua piattaforma Qt: "
            "installare il pacchetto qt6-wayland (o impostare DISPLAY per aprirle con X11).");
    }
    QStringList unset;
    // Only xcb and Wayland platforms can fail MightStart, so whatever is not xcb here needs
    // WAYLAND_DISPLAY. With nothing chosen and nothing set, the text becomes "né DISPLAY né
    // WAYLAND_DISPLAY sono impostate".
    for (const QString& platform : platforms) {
        const QString variable = platform == "xcb" ? "DISPLAY" : "WAYLAND_DISPLAY";
        if (!unset.contains(variable)) unset << variable;
    }
    const QString what = unset.size() > 1 ? "né " + unset.join(" né ") + " sono impostate"
                                          : unset.value(0) + " non è impostata";
    return "tivarno: nessun display grafico: " + what + ", le finestre non si possono aprire.";
}

PlatformStartGuard::PlatformStartGuard() {
    gPrevious = qInstallMessageHandler(HoldStartMessages);
}

PlatformStartGuard::~PlatformStartGuard() {
    // The previous handler goes back before the replay, so anything logged meanwhile reaches it
    // and does not grow the list being walked. The replayed context keeps the category but no
    // source file, line or function.
    qInstallMessageHandler(gPrevious);
    for (const HeldMessage& message : gHeld) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        if (gPrevious) gPrevious(message.type, context, message.text);
    }
    gHeld.clear();
}

}  // namespace tivarno
