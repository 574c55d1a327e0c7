// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the windows can open: the display the program needs, checked before Qt aborts over it.
#pragma once

#include <QString>
#include <optional>

namespace tivarno {

// The problem, as one Italian line for standard error, when no platform that Qt would try can
// reach a display: QT_QPA_PLATFORM (unset: the desktop's xcb or wayland) names only xcb while
// DISPLAY is empty, or only wayland with neither WAYLAND_DISPLAY nor a "wayland-0" socket; a
// reachable Wayland display without Qt's Wayland platform (package qt6-wayland) is named as
// such. None when one of them might start; the other platforms (offscreen, vnc, ...) need no
// display.
std::optional<QString> MissingDisplay();

// While it lives, Qt's fatal failure to start any platform (a DISPLAY that does not answer, a
// broken plugin) does not print Qt's advice and abort: one Italian line naming the platform and
// the display goes to standard error and the program exits with 1. Qt's warnings meanwhile are
// held back and passed on when the guard ends. Make one just around the QApplication's
// construction.
class PlatformStartGuard {
  public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;
};

}  // namespace tivarno
