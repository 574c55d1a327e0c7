// SPDX-License-Identifier: GPL-3.0-or-later
// The state of every created window as one JSON object, for looking at what a scenario left.
#pragma once

#include <QByteArray>

#include "tools/scenario/player.hpp"

namespace tivarno::scenario {

// {"Form1": {"visible": true, "title": "...", "focus": "TbP3", "controls": {"TbOut": {"text": ...,
// "enabled": ..., "visible": ..., "checked": ..., "colour": ..., "default": ...}, "OpP3":
// [{"index": 0, ...}]}},
// ..., "ended": false, "message": null, "orchestra": null}. Every named control of each window is
// listed; an indexed group or picture set is an array ordered by index. `checked` is null but for
// option buttons, `colour` null but for coloured buttons, `focus` the control holding the window's
// keyboard focus (null when none), `default` null but for push buttons, `text` null for controls
// that show none. `message` is the last failure message, null when none; `orchestra` the path of
// the listening orchestra chosen, null for the program's instrument.
QByteArray DumpState(const ProgramFacts& facts);

}  // namespace tivarno::scenario
