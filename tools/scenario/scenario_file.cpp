// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/scenario/scenario_file.hpp"

#include <QDir>

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <utility>

namespace tivarno::scenario {

namespace {

// Turns the bytes of a scenario into a list of steps and stops at the first error. ParseScenario
// decodes the bytes, cuts them into lines and hands each line that is neither blank nor a # line
// to SplitWords, whose words remember whether they were quoted. The first word picks the action
// from a table; ParseArguments then takes the rest in order through a LineReader, which holds the
// position in the line and its first error. When the arguments name an end word, ParseScenario
// itself collects the lines below as the step's text. The state tables are also read backwards, to
// give a state's word for messages.
struct Word {
    QString text;
    bool quoted = false;
};

// A word of the format and what it stands for.
template <typename T>
struct Named {
    const char* word;
    T value;
};

// StateWord reads this table backwards, so a state without a row here would be written as an empty
// word.
constexpr Named<ControlState> kControlStates[] = {
    {"enabled", ControlState::Enabled}, {"disabled", ControlState::Disabled},
    {"visible", ControlState::Visible}, {"hidden", ControlState::Hidden},
    {"checked", ControlState::Checked}, {"unchecked", ControlState::Unchecked},
    {"default", ControlState::Default}, {"not-default", ControlState::NotDefault},
};

constexpr Named<WindowState> kWindowStates[] = {
    {"visible", WindowState::Visible},
    {"hidden", WindowState::Hidden},
    {"absent", WindowState::Absent},
};

// The words match with their case: "Enter" is a key, "enter" is not.
constexpr Named<Key> kKeys[] = {
    {"Enter", Key::Enter}, {"Escape", Key::Escape}, {"Tab", Key::Tab}, {"Space", Key::Space}};

// Words are compared whole, so "expect" does not catch "expect-file" and the order of rows is
// free. A new action needs a row here and a case in ParseArguments; without the case, its first
// argument would be refused as an unexpected word.
constexpr Named<Action> kActions[] = {
    {"show", Action::Show},
    {"set", Action::Set},
    {"click", Action::Click},
    {"choose", Action::Choose},
    {"key", Action::Key},
    {"close", Action::Close},
    {"expect", Action::Expect},
    {"expect-state", Action::ExpectState},
    {"expect-checked", Action::ExpectChecked},
    {"expect-colour", Action::ExpectColour},
    {"expect-window", Action::ExpectWindow},
    {"expect-message", Action::ExpectMessage},
    {"expect-ended", Action::ExpectEnded},
    {"save", Action::Save},
    {"expect-file", Action::ExpectFile},
    {"expect-clipboard", Action::ExpectClipboard},
    {"open", Action::Open},
    {"answer", Action::Answer},
    {"expect-file-starts", Action::ExpectFileStarts},
    {"cancel", Action::Cancel},
};

// The size N is deduced from the table, so adding a row needs no other change. An unknown word
// gives nullopt, which the callers turn into their own message.
template <typename T, std::size_t N>
std::optional<T> Lookup(const Named<T> (&table)[N], const QString& word) {
    for (const Named<T>& row : table)
        if (word == QLatin1String(row.word)) return row.value;
    return std::nullopt;
}

// The reverse of Lookup. The pointer is to a string literal, so it stays valid for the whole run;
// a value without a row gives "".
template <typename T, std::size_t N>
const char* WordOf(const Named<T> (&table)[N], T value) {
    for (const Named<T>& row : table)
        if (row.value == value) return row.word;
    return "";
}

// The largest index or entry a line may give; far beyond any group or list of the program.
constexpr int kLargestNumber = 9999;

// ASCII letters, digits and underscores, not starting with a digit. The empty word fails, which
// ParseScenario relies on: there an empty end word means that no text lines follow.
bool IsIdentifier(const QString& word) {
    static const QRegularExpression identifier("^[A-Za-z_][A-Za-z0-9_]*$");
    return identifier.match(word).hasMatch();
}

bool IsWindowName(const QString& word) {
    const auto& names = WindowNames();
    return std::find(names.begin(), names.end(), word) != names.end();
}

QString Quoted(const QString& word) {
    return QStringLiteral("\"%1\"").arg(word);
}

// Collects the failure of one line; every parse function returns false once it has one.
class LineReader {
  public:
    // The words are those after the action, which ParseScenario has already taken off.
    LineReader(std::vector<Word> words, int line) : words_(std::move(words)), line_(line) {}

    // Keeps the first message and ignores later ones, so the error names the earliest problem.
    // Returning false lets a caller record the failure and give up in one statement.
    bool fail(const QString& message) {
        if (!error_) error_ = ReadError{line_, message};
        return false;
    }
    const std::optional<ReadError>& error() const { return error_; }

    // next_ moves only after a check that a word is left, so this does not go below zero.
    int left() const { return static_cast<int>(words_.size()) - next_; }
    bool atEnd() const { return left() == 0; }
    // Needs a word to be left; callers test atEnd() first.
    const Word& peek() const { return words_[static_cast<std::size_t>(next_)]; }

    // Takes the next word only if it was written without quotes. On failure the position and `out`
    // stay as they were.
    bool bareWord(const char* what, QString& out) {
        if (atEnd()) return fail(QStringLiteral("missing %1").arg(QLatin1String(what)));
        if (peek().quoted)
            return fail(QStringLiteral("expected %1, found a text").arg(QLatin1String(what)));
        out = words_[static_cast<std::size_t>(next_++)].text;
        return true;
    }

    // The counterpart of bareWord for quoted words. It goes by the quoted flag and not by the
    // content, so "" is a valid, empty text.
    bool text(QString& out) {
        if (atEnd()) return fail("missing text (a JSON string such as \"0.47\")");
        if (!peek().quoted)
            return fail(QStringLiteral("expected a text written as a JSON string, found %1")
                            .arg(peek().text));
        out = words_[static_cast<std::size_t>(next_++)].text;
        return true;
    }

    // Accepts 0 to `largest`. With 9999 as the largest, 10000 is reported as above it, while
    // 1234567 fails IsNumber and is reported as not being a number.
    bool number(const char* what, int largest, int& out) {
        QString word;
        if (!bareWord(what, word)) return false;
        if (!IsNumber(word))
            return fail(
                QStringLiteral("expected %1 (a number), found %2").arg(QLatin1String(what), word));
        out = word.toInt();
        if (out > largest)
            return fail(
                QStringLiteral("%1 %2 is above %3").arg(QLatin1String(what), word).arg(largest));
        return true;
    }

    // Looks without taking the word. A quoted "1" is a text and does not count, so it cannot be
    // mistaken for an option number.
    bool peekIsNumber() const { return !atEnd() && !peek().quoted && IsNumber(peek().text); }

    bool window(QString& out) {
        if (!bareWord("window name", out)) return false;
        if (!IsWindowName(out)) return fail(QStringLiteral("unknown window %1").arg(out));
        return true;
    }

    // NAME or WINDOW.NAME, and when `indexAllowed` an option number after it.
    bool control(ControlName& out, bool indexAllowed) {
        QString word;
        if (!bareWord("control name", word)) return false;
        // The first dot divides the word: Form1.TbOut gives window Form1 and name TbOut. A second
        // dot stays in the name and fails IsIdentifier, and a leading dot gives an empty window,
        // which is not in WindowNames.
        const qsizetype dot = word.indexOf('.');
        if (dot >= 0) {
            out.window = word.left(dot);
            out.name = word.mid(dot + 1);
            if (!IsWindowName(out.window))
                return fail(QStringLiteral("unknown window %1 in %2").arg(out.window, word));
        } else {
            out.name = word;
        }
        if (!IsIdentifier(out.name))
            return fail(QStringLiteral("%1 is not a control name").arg(word));
        // The number is optional: a line without one leaves `index` unset, which differs from
        // option 0. When `indexAllowed` is false, a number stays in place for the caller to read
        // as something else.
        if (indexAllowed && peekIsNumber()) {
            int index = 0;
            if (!number("option number", kLargestNumber, index)) return false;
            out.index = index;
        }
        return true;
    }

    // Must come after all arguments of an action have been read, since it refuses whatever is
    // left.
    bool end() {
        if (atEnd()) return true;
        const Word& extra = peek();
        return fail(QStringLiteral("unexpected %1 at the end of the line")
                        .arg(extra.quoted ? QStringLiteral("text") : extra.text));
    }

  private:
    static bool IsNumber(const QString& word) {
        // all_of is true for an empty range, so the empty word is refused here. The limit of six
        // digits keeps toInt in number() from overflowing. A sign is not a digit, so negative
        // numbers fail too; leading zeros pass, and 007 reads as 7.
        if (word.isEmpty() || word.size() > 6) return false;
        return std::all_of(word.begin(), word.end(),
                           [](QChar c) { return c >= u'0' && c <= u'9'; });
    }

    std::vector<Word> words_;
    int next_ = 0;
    int line_;
    std::optional<ReadError> error_;
};

// Splits a line into words at runs of spaces; a word starting with a quote is a JSON string.
Attempt<std::vector<Word>> SplitWords(const QString& line) {
    std::vector<Word> words;
    int at = 0;
    const int size = static_cast<int>(line.size());
    while (at < size) {
        // Only the space character separates words. A tab stays part of the word it touches, so a
        // line indented with a tab fails as an unknown action.
        if (line[at] == ' ') {
            ++at;
            continue;
        }
        // A quote opens a text only at the start of a word; further inside, as in ab"c, it is an
        // ordinary character. Spaces within the text do not split it, because DecodeJsonString
        // finds where it ends.
        if (line[at] == '"') {
            int end = 0;
            Attempt<QString> text = DecodeJsonString(line, at, end);
            if (!text) return text.failure();
            // Without this check "a""b" or "a"<<END would pass as two words with nothing between
            // them.
            if (end < size && line[end] != ' ') {
                return Failure{"a space must follow the closing quote of a text"};
            }
            // The flag keeps a quoted "none" or "absent" apart from the bare word of the format.
            words.push_back({*text, true});
            at = end;
            continue;
        }
        int end = at;
        while (end < size && line[end] != ' ') ++end;
        words.push_back({line.mid(at, end - at), false});
        at = end;
    }
    return words;
}

// Reads the `<<END` that opens the expected lines into `heredoc` (the end word, END).
bool ReadEndWord(LineReader& in, QString& heredoc) {
    if (in.atEnd() || in.peek().quoted || !in.peek().text.startsWith("<<"))
        return in.fail("the expected text follows as <<END and its lines");
    QString word;
    // Cannot fail: the test above has made sure that a bare word is next.
    in.bareWord("end word", word);
    // Drops the two < characters, so <<END gives END. A lone << leaves an empty word, which
    // IsIdentifier refuses.
    heredoc = word.mid(2);
    if (!IsIdentifier(heredoc))
        return in.fail(QStringLiteral("%1 needs an end word, such as <<END").arg(word));
    return true;
}

// Reads the words after the action; `heredoc` receives the end word of `expect NAME <<END`.
bool ParseArguments(LineReader& in, Step& step, QString& heredoc) {
    // Each case takes its words in the order of the line and leaves by break, so that the check
    // for extra words after the switch still runs.
    switch (step.action) {
        case Action::Show:
            // Read as a bare word and not through window(), because show takes fewer windows than
            // the other actions and its message names them.
            if (!in.bareWord("window name", step.window)) return false;
            if (step.window != "FTable" && step.window != "Envelope")
                return in.fail(
                    QStringLiteral("show takes FTable or Envelope, not %1").arg(step.window));
            break;
        case Action::Set:
            // No option number is allowed, so in `set NAME 1 "x"` the 1 is refused where the text
            // should be.
            if (!in.control(step.control, false) || !in.text(step.text)) return false;
            break;
        case Action::Click:
            if (!in.control(step.control, true)) return false;
            break;
        case Action::Choose:
            // The option number must stay off here: with it on, control() would take the 3 of
            // `choose NAME 3` as the index and leave no entry number.
            if (!in.control(step.control, false) ||
                !in.number("entry number", kLargestNumber, step.entry))
                return false;
            break;
        case Action::Key: {
            QString key;
            if (!in.window(step.window) || !in.bareWord("key", key)) return false;
            const std::optional<Key> known = Lookup(kKeys, key);
            if (!known)
                return in.fail(
                    QStringLiteral("unknown key %1 (Enter, Escape, Tab or Space)").arg(key));
            step.key = *known;
            break;
        }
        case Action::Close:
        case Action::ExpectWindow:
            if (!in.window(step.window)) return false;
            // close is complete after the window name; only expect-window goes on to read a state.
            if (step.action == Action::ExpectWindow) {
                QString state;
                if (!in.bareWord("window state", state)) return false;
                const std::optional<WindowState> known = Lookup(kWindowStates, state);
                if (!known)
                    return in.fail(
                        QStringLiteral("unknown window state %1 (visible, hidden or absent)")
                            .arg(state));
                step.windowState = *known;
            }
            break;
        case Action::Save:
        case Action::Open:
            if (!in.control(step.control, false) || !in.text(step.path)) return false;
            break;
        case Action::Cancel:
            // A path answers the save dialog first, so that the progress of what it saves is
            // what is cancelled.
            if (!in.control(step.control, false)) return false;
            // The path is optional, so only a quoted word is taken. A bare word is left for end()
            // to report.
            if (!in.atEnd() && in.peek().quoted && !in.text(step.path)) return false;
            break;
        case Action::Answer:
            if (!in.text(step.text)) return false;
            break;
        case Action::ExpectFileStarts:
            if (!in.text(step.path)) return false;
            if (!ReadEndWord(in, heredoc)) return false;
            break;
        case Action::ExpectFile:
            if (!in.text(step.path)) return false;
            // Leaves `heredoc` empty, so ParseScenario does not go looking for text lines. Only
            // the bare word counts.
            if (!in.atEnd() && !in.peek().quoted && in.peek().text == "absent") {
                QString absent;
                in.bareWord("absent", absent);
                step.absent = true;
                break;
            }
            // Caught before the shared code below, whose message would not mention absent. With a
            // word left, the case goes on to read the end word just as expect-clipboard does.
            if (in.atEnd()) return in.fail("expect-file needs <<END or absent after the path");
            [[fallthrough]];
        case Action::ExpectClipboard:
            if (!ReadEndWord(in, heredoc)) return false;
            break;
        case Action::Expect:
            if (!in.control(step.control, true)) return false;
            // Two forms are possible: `expect NAME "0.47"` on one line, or `expect NAME <<END`
            // with the text below. A quoted "<<END" is a plain text of the first form, which is
            // why the flag is tested before the content.
            if (!in.atEnd() && !in.peek().quoted && in.peek().text.startsWith("<<")) {
                QString word;
                in.bareWord("end word", word);
                heredoc = word.mid(2);
                if (!IsIdentifier(heredoc))
                    return in.fail(QStringLiteral("%1 needs an end word, such as <<END").arg(word));
            } else if (!in.text(step.text)) {
                return false;
            }
            break;
        case Action::ExpectState:
            if (!in.control(step.control, true)) return false;
            // Without this check a line with no state would pass the loop below and expect
            // nothing.
            if (in.atEnd()) return in.fail("missing state (enabled, disabled, visible, ...)");
            // Takes states up to the end of the line and keeps them in the order written, repeats
            // included.
            while (!in.atEnd()) {
                QString word;
                if (!in.bareWord("state", word)) return false;
                const std::optional<ControlState> state = Lookup(kControlStates, word);
                if (!state) return in.fail(QStringLiteral("unknown state %1").arg(word));
                step.states.push_back(*state);
            }
            break;
        case Action::ExpectChecked:
            if (!in.control(step.control, false)) return false;
            // The word none leaves `checked` unset, which is different from 0, the number of an
            // option.
            if (!in.atEnd() && !in.peek().quoted && in.peek().text == "none") {
                QString none;
                in.bareWord("none", none);
            } else {
                int index = 0;
                if (!in.number("option number or none", kLargestNumber, index)) return false;
                step.checked = index;
            }
            break;
        case Action::ExpectColour: {
            if (!in.control(step.control, false)) return false;
            // Four numbers: the first is the option of an indexed set.
            if (in.left() == 4) {
                int index = 0;
                if (!in.number("option number", kLargestNumber, index)) return false;
                step.control.index = index;
            }
            const char* parts[] = {"red", "green", "blue"};
            for (std::size_t i = 0; i < 3; ++i)
                if (!in.number(parts[i], 255, step.rgb[i])) return false;
            break;
        }
        case Action::ExpectMessage:
            if (!in.text(step.text)) return false;
            break;
        case Action::ExpectEnded:
            break;
    }
    // Reached by the cases that succeeded, so a surplus word fails the line whatever its action.
    return in.end();
}

}  // namespace

// An absolute `path` comes back unchanged. The file need not exist, and "." or ".." parts are not
// resolved.
QString ResolvePath(const QString& path, const QString& folder) {
    return QDir(folder).absoluteFilePath(path);
}

const char* StateWord(ControlState state) {
    return WordOf(kControlStates, state);
}

const char* StateWord(WindowState state) {
    return WordOf(kWindowStates, state);
}

QString ControlName::written() const {
    QString out = window.isEmpty() ? name : window + '.' + name;
    // Tests whether an index is present, not its value, so option 0 is written as well.
    if (index) out += QStringLiteral(" %1").arg(*index);
    return out;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// IsWindowName compares against these exactly, case included.
const std::vector<QString>& WindowNames() {
    static const std::vector<QString> names = {"Form1",  "FTable",      "Envelope", "Alert",
                                               "Alert3", "AlertFTable", "Message"};
    return names;
}

// `end` is set only on success; after a failure it keeps the caller's value.
Attempt<QString> DecodeJsonString(const QString& text, int from, int& end) {
    const int size = static_cast<int>(text.size());
    if (from >= size || text[from] != '"') {
        return Failure{"a text must start with a double quote"};
    }
    QString out;
    int at = from + 1;
    auto hex4 = [&](int start, char16_t& unit) {
        // The length test must come first, because the iterators below reach four characters past
        // `start`.
        if (start + 4 > size) return false;
        bool ok = false;
        const uint value = text.mid(start, 4).toUInt(&ok, 16);
        // toUInt alone also accepts forms such as 0x1F, so the four characters are checked one by
        // one. The test against 128 comes before isxdigit, whose argument must fit an unsigned
        // char.
        const bool allHex =
            std::all_of(text.begin() + start, text.begin() + start + 4,
                        [](QChar c) { return c.unicode() < 128 && std::isxdigit(c.unicode()); });
        unit = static_cast<char16_t>(value);
        return ok && allHex;
    };
    while (at < size) {
        const QChar c = text[at];
        if (c == '"') {
            end = at + 1;
            return out;
        }
        // JSON allows no raw control characters in a string: a tab typed into the text fails,
        // while \t passes.
        if (c.unicode() < 0x20) {
            return Failure{"a control character must be written as an escape in a text"};
        }
        if (c != '\\') {
            out += c;
            ++at;
            continue;
        }
        // A backslash as the last character has nothing to escape, so the text is reported as
        // unclosed.
        if (at + 1 >= size) break;
        const QChar escape = text[at + 1];
        at += 2;
        switch (escape.unicode()) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                char16_t unit = 0;
                if (!hex4(at, unit)) {
                    return Failure{"\\u must be followed by four hexadecimal digits"};
                }
                at += 4;
                if (QChar::isHighSurrogate(unit)) {
                    char16_t low = 0;
                    // Six characters make up the second escape; testing the length first keeps the
                    // two lookups after it inside the text.
                    if (at + 6 > size || text[at] != '\\' || text[at + 1] != 'u' ||
                        !hex4(at + 2, low) || !QChar::isLowSurrogate(low)) {
                        return Failure{
                            "a \\u high surrogate must be followed by a \\u low surrogate"};
                    }
                    at += 6;
                    out += QChar(unit);
                    out += QChar(low);
                } else if (QChar::isLowSurrogate(unit)) {
                    return Failure{"a \\u low surrogate without its high surrogate"};
                } else {
                    out += QChar(unit);
                }
                break;
            }
            default:
                return Failure{QStringLiteral("unknown escape \\%1 in a text").arg(escape)};
        }
    }
    return Failure{"a text without its closing quote"};
}

Result<Scenario, ReadError> ParseScenario(const QByteArray& utf8) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString whole = decoder.decode(utf8);
    if (decoder.hasError()) return ReadError{0, "the file is not UTF-8 text"};

    QStringList lines = whole.split('\n');
    // A text that ends in a newline splits into one extra empty piece, which is not a line of the
    // file.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    // Files with CRLF ends read like those with LF. A \r left in place would keep an end line from
    // matching its end word and would be doubled when the lines are joined below.
    for (QString& line : lines)
        if (line.endsWith('\r')) line.chop(1);

    Scenario steps;
    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i) {
        const int number = i + 1;
        const QString trimmed = lines[i].trimmed();
        // Applies only outside expected texts, because the loop jumps over those; a blank or #
        // line inside one belongs to the text.
        if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;

        // The trimmed copy was not empty, so at least one word comes back and front() is valid.
        Attempt<std::vector<Word>> words = SplitWords(lines[i]);
        if (!words) return ReadError{number, words.failure().message};
        // Copied, because the erase that follows would invalidate a reference.
        const Word first = words->front();
        words->erase(words->begin());

        Step step;
        step.line = number;
        const std::optional<Action> action =
            first.quoted ? std::nullopt : Lookup(kActions, first.text);
        if (!action)
            return ReadError{number, QStringLiteral("unknown action %1")
                                         .arg(first.quoted ? Quoted(first.text) : first.text)};
        step.action = *action;

        LineReader reader(std::move(*words), number);
        QString heredoc;
        // The error is certain to be set here, as the false results in ParseArguments all come
        // from fail().
        if (!ParseArguments(reader, step, heredoc)) return *reader.error();

        if (!heredoc.isEmpty()) {
            QStringList body;
            int j = i + 1;
            while (j < count && lines[j] != heredoc) body << lines[j++];
            // Reported at the line that opened the text, since the end of the file would not show
            // which one is unclosed.
            if (j == count)
                return ReadError{number, QStringLiteral("no line %1 ends this text").arg(heredoc)};
            // Joined with CRLF whatever the file uses, and with no line break after the last line.
            // To expect a text that ends in one, leave an empty line before the end word: a and an
            // empty line give "a\r\n".
            step.text = body.join(QStringLiteral("\r\n"));
            i = j;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace tivarno::scenario
