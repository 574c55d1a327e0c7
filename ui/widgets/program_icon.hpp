// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window icon, read from the resources only when something first draws it.
#pragma once

#include <QIcon>

namespace tivarno {

// The icon in its 16, 32, 48, 64, 128 and 256 pixel sizes from ":/icons/tivarno-<size>.png". Its
// sizes are known at once; the pictures are decoded on the first request for any of them, so a
// window system that never draws the icon never pays for it. Needs the icon resources registered.
QIcon ProgramIcon();

}  // namespace tivarno
