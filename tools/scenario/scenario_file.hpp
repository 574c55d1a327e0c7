// SPDX-License-Identifier: GPL-3.0-or-later
// A scenario file read into steps: one action or expectation per line, or the line it stops at.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <variant>
#include <vector>

#include "ui/widgets/failure.hpp"

namespace tivarno::scenario {

// A control as a line names it: `NAME`, `WINDOW.NAME`, and for an indexed group or picture set
// the option `K` after it. An empty `window` leaves the window to the name's owner.
struct ControlName {
    QString window;
    QString name;
    std::optional<int> index;

    // The name as written in the file, for messages: "Form1.TbOut", "OpP3Oper 1".
    QString written() const;
};

enum class Action {
    Show,
    Set,
    Click,
    Choose,
    Key,
    Close,
    Expect,
    ExpectState,
    ExpectChecked,
    ExpectColour,
    ExpectWindow,
    ExpectMessage,
    ExpectEnded,
    Save,
    ExpectFile,
    ExpectClipboard,
    Open,
    Answer,
    ExpectFileStarts,
    Cancel,
};

enum class ControlState {
    Enabled,
    Disabled,
    Visible,
    Hidden,
    Checked,
    Unchecked,
    Default,
    NotDefault
};
enum class WindowState { Visible, Hidden, Absent };
enum class Key { Enter, Escape, Tab, Space };

// The words the format uses for a state: "not-default", "absent".
const char* StateWord(ControlState state);
const char* StateWord(WindowState state);

// One line of a scenario. Only the members its action uses are filled in.
struct Step {
    int line = 0;
    Action action = Action::ExpectEnded;
    ControlName control;               // set, click, choose, expect*, of a control
    QString window;                    // show, key, close, expect-window
    QString text;                      // set, expect, expect-message, expect-file, -clipboard
    QString path;                      // save, open, cancel, expect-file, as written in the file
    bool absent = false;               // expect-file "path" absent
    int entry = 0;                     // choose
    std::optional<int> checked;        // expect-checked; none when no option may be selected
    std::vector<ControlState> states;  // expect-state
    std::array<int, 3> rgb{};          // expect-colour
    WindowState windowState = WindowState::Visible;
    Key key = Key::Enter;
};

// Why a file could not be taken as a scenario; `line` is 0 when the file as a whole failed.
struct ReadError {
    int line = 0;
    QString message;
};

using Scenario = std::vector<Step>;

// The window names a line may use; "Message" is the shared failure-message window.
const std::vector<QString>& WindowNames();

// `path` of a save or expect-file line taken from the folder `folder` of its scenario file when
// it is relative.
QString ResolvePath(const QString& path, const QString& folder);

// Reads a whole scenario from its UTF-8 text. Fails on the first line it does not understand:
// an unknown action or word, a missing or extra word, a malformed JSON string, a number out of
// range, an unknown window, a heredoc without its end line, or text that is not UTF-8.
Result<Scenario, ReadError> ParseScenario(const QByteArray& utf8);

// Decodes the JSON string literal (quotes included) that starts at `from` in `text`: gives the
// decoded text and sets `end` just past the closing quote. Fails saying why (an unknown escape, a
// bad \u sequence, a raw control character, no end).
Attempt<QString> DecodeJsonString(const QString& text, int from, int& end);

}  // namespace tivarno::scenario
