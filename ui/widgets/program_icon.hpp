// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window icon, made from its pictures only when something first draws it.
#pragma once

#include <QIcon>

namespace tivarno {

// The icon in its 16, 32, 48, 64, 128 and 256 pixel sizes, the pixels of
// data/icons/tivarno-<size>.png (ui/widgets/icon_runs.hpp). Its sizes are known at once; the
// pictures are made on the first request for any of them, so a window system that never draws the
// icon never pays for it.
QIcon ProgramIcon();

}  // namespace tivarno
