// SPDX-License-Identifier: GPL-3.0-or-later
// The complete state of the three windows, kept in a block after a .csd's end and read back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "envelope/envelope_designer.hpp"
#include "ftable/table_designer.hpp"
#include "score/score_session.hpp"

namespace tivarno {

// The version this program writes; it reads every version from 1 up to it.
inline constexpr int kSessionFormatVersion = 1;

// A window's frame on the screen, in pixels.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// One text box (or a list's edit field) of a window by its object name, its text exactly as it
// stands, as UTF-16 code units so that an unpaired surrogate from a paste comes back too.
struct KeptBox {
    std::string name;
    std::u16string text;

    friend bool operator==(const KeptBox&, const KeptBox&) = default;
};

// One option button by its object name and, in an indexed group, its index.
struct KeptOption {
    std::string name;
    std::optional<int> index;

    friend bool operator==(const KeptOption&, const KeptOption&) = default;
};

// What a window shows besides its session: whether it is shown, where, and its boxes' texts.
struct KeptWindow {
    bool shown = false;
    // None where the platform does not let a program place its windows.
    std::optional<WindowPlace> place;
    std::vector<KeptBox> boxes;
    // The option buttons that are selected (some, such as "expseg", are read only at a click).
    std::vector<KeptOption> selected;
    // The control that has the window's keyboard focus (of a hidden window: the one that gets it
    // when the window is shown again), by object name and, in an indexed group, index; none when
    // no control has it.
    std::optional<std::string> focus;
    std::optional<int> focusIndex;

    friend bool operator==(const KeptWindow&, const KeptWindow&) = default;
};

struct KeptTable {
    TableDesigner designer;
    KeptWindow window;

    friend bool operator==(const KeptTable&, const KeptTable&) = default;
};

struct KeptEnvelope {
    EnvelopeDesigner designer;
    KeptWindow window;

    friend bool operator==(const KeptEnvelope&, const KeptEnvelope&) = default;
};

// The three windows: the main one always, each designer once it has been created.
struct KeptSession {
    ScoreSession score;
    KeptWindow mainWindow;
    std::optional<KeptTable> table;
    std::optional<KeptEnvelope> envelope;
    // The listening orchestra chosen by the composer, by path; empty for the program's own.
    std::string orchestraPath;

    friend bool operator==(const KeptSession&, const KeptSession&) = default;
};

// Why a file's session was not read.
struct SessionRefusal {
    enum class Kind {
        Foreign,  // a .csd (or any text) with no session block
        Newer,    // a block of a format version this program does not know
        Damaged,  // truncated, nonsense, a value out of range, an unknown option
    };
    Kind kind = Kind::Foreign;
    // Newer: the version the file names.
    int version = 0;
    // Damaged: the first bad line of the file, counted from 1, and what is wrong there.
    int line = 0;
    std::string reason;

    friend bool operator==(const SessionRefusal&, const SessionRefusal&) = default;
};

// The Italian message a window shows for a refusal; a newer version names both versions, damage
// names the line.
std::string RefusalMessage(const SessionRefusal& refusal);

// The block that follows "</CsoundSynthesizer>": lines joined and ended with CR LF, from
// "<TivarnoSession>" to "</TivarnoSession>". Holds no "<" or ">" between them, so no text of a
// box can end it. Cannot fail.
std::string SessionBlock(const KeptSession& session);

// `csd` (which ends with "</CsoundSynthesizer>", a line break after it or not) with the block
// after it, on a line of its own.
std::string CsdWithSession(std::string_view csd, const KeptSession& session);

// Reads the block of a saved .csd's text. Refused as Foreign when the text after its last
// "</CsoundSynthesizer>" holds no line "<TivarnoSession>" (or there is no such end); as Newer
// when the block names a later version than kSessionFormatVersion; as Damaged at the first line
// that is not what the format has there.
std::variant<KeptSession, SessionRefusal> ReadKeptSession(std::string_view fileText);

// Each session record as one JSON object, the block's names as keys and its values as values,
// for comparing two states.
std::string SessionJson(const ScoreSession& session);
std::string SessionJson(const TableDesigner& designer);
std::string SessionJson(const EnvelopeDesigner& designer);

}  // namespace tivarno
