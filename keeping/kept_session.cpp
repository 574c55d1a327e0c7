// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/kept_session.hpp"

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "keeping/block_values.hpp"

namespace tivarno {

namespace {

// Quoted values in a block have "<" and ">" escaped by QuoteBytes and QuoteUnits, so a text that
// mentions this tag cannot put a second copy into the block. That is what lets ReadKeptSession
// search for the last occurrence in the whole file.
constexpr std::string_view kCsdEnd = "</CsoundSynthesizer>";
constexpr std::string_view kBlockStart = "<TivarnoSession>";
constexpr std::string_view kBlockEnd = "</TivarnoSession>";
// The blanks are part of the separator. A line is cut at its first occurrence, so keys must not
// contain it, while values may.
constexpr std::string_view kSeparator = " = ";

// Why a line's value was not taken, as the damage message says it.
constexpr std::string_view kUnreadable = "valore non leggibile";
constexpr std::string_view kOutOfRange = "valore fuori dall'intervallo ammesso";
constexpr std::string_view kUnknownOption = "opzione sconosciuta";

// A value read from a line's text, or why not.
template <typename T>
struct Parsed {
    // Set when the text was accepted. Otherwise it is empty and `reason` says why.
    std::optional<T> value;
    // A view, not a copy, so it must point to text that outlives the result. The reasons above are
    // literals and meet this, and ItemReader::fail copies the text into the refusal.
    std::string_view reason;
};
// T is deduced from the argument here. Refused has no value to deduce it from, so its callers name
// the type.
template <typename T>
Parsed<T> Taken(T value) {
    return {std::move(value), {}};
}
template <typename T>
Parsed<T> Refused(std::string_view reason) {
    return {std::nullopt, reason};
}

// The codecs: how each kind of value is written on its line and read back.
struct FlagCodec {
    // The two words are also JSON literals, so the same codec serves the block and the JSON
    // output. Reading compares the whole text, and "True" or "true " with a trailing blank is
    // refused.
    std::string write(bool value) const { return value ? "true" : "false"; }
    Parsed<bool> read(std::string_view text) const {
        if (text == "true") return Taken(true);
        if (text == "false") return Taken(false);
        return Refused<bool>(kUnreadable);
    }
};

// ReadDouble gives one empty result for malformed text, for non-finite numbers and for numbers
// beyond the type. All of these are therefore reported as unreadable and none as out of range.
struct DoubleCodec {
    std::string write(double value) const { return WriteDouble(value); }
    Parsed<double> read(std::string_view text) const {
        const auto value = ReadDouble(text);
        return value ? Taken(*value) : Refused<double>(kUnreadable);
    }
};

// Kept apart from DoubleCodec so that a float is written with the digits a float needs and is
// parsed back as a float, without a detour through double.
struct SingleCodec {
    std::string write(float value) const { return WriteSingle(value); }
    Parsed<float> read(std::string_view text) const {
        const auto value = ReadSingle(text);
        return value ? Taken(*value) : Refused<float>(kUnreadable);
    }
};

// For byte strings, which need not be valid UTF-8. A stray byte 0xE8 is written as the unit U+DCE8
// and comes back as the same byte, so the text survives unchanged.
struct BytesCodec {
    std::string write(const std::string& value) const { return QuoteBytes(value); }
    Parsed<std::string> read(std::string_view text) const {
        auto value = UnquoteBytes(text);
        return value ? Taken(std::move(*value)) : Refused<std::string>(kUnreadable);
    }
};

// For texts already held as UTF-16. An unpaired surrogate is kept as it is here, whereas
// BytesCodec refuses one outside the range used for kept bytes.
struct UnitsCodec {
    std::string write(const std::u16string& value) const { return QuoteUnits(value); }
    Parsed<std::u16string> read(std::string_view text) const {
        auto value = UnquoteUnits(text);
        return value ? Taken(std::move(*value)) : Refused<std::u16string>(kUnreadable);
    }
};

// An object name: letters, digits and "_", as the windows name their controls.
struct NameCodec {
    std::string write(const std::string& value) const { return QuoteBytes(value); }
    Parsed<std::string> read(std::string_view text) const {
        auto value = UnquoteBytes(text);
        if (!value) return Refused<std::string>(kUnreadable);
        // An empty name passes the character loop below untouched, so emptiness has to be tested
        // here. The upper limit counts bytes, and 65 letters are refused as out of range.
        const bool named = !value->empty() && value->size() <= 64;
        // The cast to unsigned char is required because std::isalnum is undefined for negative
        // values, which a plain char can hold for bytes above 127.
        for (const char c : *value)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
                return Refused<std::string>(kOutOfRange);
        return named ? Taken(std::move(*value)) : Refused<std::string>(kOutOfRange);
    }
};

// A whole number of type T within [low, high].
template <typename T>
struct WholeCodec {
    // Both bounds are inclusive and are checked on reading. `write` puts the value down without
    // comparing it to them.
    long long low;
    long long high;
    std::string write(T value) const { return std::to_string(static_cast<long long>(value)); }
    Parsed<T> read(std::string_view text) const {
        const auto value = ReadWhole(text);
        if (!value) return Refused<T>(kUnreadable);
        // The comparison is made in long long, before the narrowing cast. For a 16-bit T, 40000 is
        // refused here, whereas casting first would wrap it to -25536 and let it pass.
        if (*value < low || *value > high) return Refused<T>(kOutOfRange);
        return Taken(static_cast<T>(*value));
    }
};

// For values whose sole limit is their type: with std::int16_t the bounds are -32768 and 32767.
template <typename T>
constexpr WholeCodec<T> kFullRange{std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};

// One of a fixed set of names, by index: an enum's values or a small number's.
template <typename T, std::size_t N>
struct ChoiceCodec {
    // Position is meaning: the name at index i stands for the value i. A reordered enum needs the
    // same reordering here, or files would read back as different values.
    std::array<std::string_view, N> names;
    std::string write(T value) const {
        // There is no bounds check, so the value must be below N when converted to an index.
        return QuoteBytes(std::string(names[static_cast<std::size_t>(value)]));
    }
    Parsed<T> read(std::string_view text) const {
        const auto name = UnquoteBytes(text);
        if (!name) return Refused<T>(kUnreadable);
        // The index of the matching name becomes the value. With kOperations, "Multiply" is found
        // at index 1 and becomes the FieldOperation numbered 1. The comparison is exact, including
        // case.
        for (std::size_t i = 0; i < N; ++i)
            if (names[i] == *name) return Taken(static_cast<T>(i));
        return Refused<T>(kUnknownOption);
    }
};

// A value that may be absent: "null" or the value.
template <typename Inner>
struct OptionalCodec {
    // Handles the value when there is one. Its refusal reasons are passed on unchanged.
    Inner inner;
    template <typename T>
    std::string write(const std::optional<T>& value) const {
        // The bare word null cannot be confused with a text: a string whose content is null is
        // written with its quotes.
        return value ? inner.write(*value) : "null";
    }
    // T cannot be deduced from the text, so the caller passes a pointer to the destination. The
    // pointer serves for its type and is not dereferenced.
    template <typename T>
    Parsed<std::optional<T>> read(std::string_view text, std::optional<T>* /*kind*/) const {
        if (text == "null") return Taken(std::optional<T>());
        auto value = inner.read(text);
        if (!value.value) return Refused<std::optional<T>>(value.reason);
        return Taken(std::optional<T>(std::move(*value.value)));
    }
};

// Lets a use such as OptionalCodec{kForms} leave out the inner codec's type.
template <typename Inner>
OptionalCodec(Inner) -> OptionalCodec<Inner>;

// The items of "[a, b, c]", blanks around each item ignored; none when the brackets are missing.
std::optional<std::vector<std::string_view>> ListItems(std::string_view text) {
    // The length test keeps a lone "[" from being cut and guarantees that the two brackets are
    // separate characters.
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    std::vector<std::string_view> items;
    while (true) {
        // Splitting happens at each comma with no regard for quotes, so this suits lists of
        // numbers but not lists of texts.
        const std::size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        // The item is added before the end test, so the last one is included. "[]" gives one empty
        // item rather than none, and "[1, 2,]" gives three, the last empty. The number codecs then
        // refuse the empty item.
        items.push_back(item);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return items;
}

// A fixed-length array of numbers, each through its own codec.
template <typename T, std::size_t N, typename Element>
struct ArrayCodec {
    // Shared by all positions of the array, so one range applies to every element.
    Element element;
    std::string write(const std::array<T, N>& values) const {
        std::string text = "[";
        for (std::size_t i = 0; i < N; ++i) text += (i ? ", " : "") + element.write(values[i]);
        return text + "]";
    }
    Parsed<std::array<T, N>> read(std::string_view text) const {
        const auto items = ListItems(text);
        // The count must match exactly. Missing elements are not filled with zeros and extra ones
        // are not dropped.
        if (!items || items->size() != N) return Refused<std::array<T, N>>(kUnreadable);
        std::array<T, N> values{};
        for (std::size_t i = 0; i < N; ++i) {
            const auto value = element.read((*items)[i]);
            // One bad element refuses the whole array, with that element's own reason.
            if (!value.value) return Refused<std::array<T, N>>(value.reason);
            values[i] = *value.value;
        }
        return Taken(values);
    }
};

struct ColourCodec {
    // Limits each component to 0 to 255 on reading. "[255, 128, 0]" is accepted, "[256, 0, 0]" is
    // out of range, and "[1, 2]" is unreadable because a component is missing.
    ArrayCodec<int, 3, WholeCodec<int>> components{{0, 255}};
    std::string write(Rgb colour) const { return components.write({colour.r, colour.g, colour.b}); }
    Parsed<Rgb> read(std::string_view text) const {
        const auto parts = components.read(text);
        if (!parts.value) return Refused<Rgb>(parts.reason);
        return Taken(Rgb{(*parts.value)[0], (*parts.value)[1], (*parts.value)[2]});
    }
};

// A stored value as ["empty"], ["double", 0.1], ["single", 0.5], ["integer", 3] or
// ["text", "..."].
struct StoredCodec {
    // The order must be that of the alternatives in StoredValue: `write` picks the name by variant
    // index, and the switch in `read` uses the same numbers.
    static constexpr std::array<std::string_view, 5> kKinds{"empty", "double", "single", "integer",
                                                            "text"};
    std::string write(const StoredValue& value) const {
        const std::string kind = "[\"" + std::string(kKinds[value.index()]) + "\"";
        // One overload per alternative keeps the exact type. A float goes through SingleCodec, so
        // it is not written as the double it would convert to.
        struct Text {
            std::string operator()(EmptyValue) const { return {}; }
            std::string operator()(double v) const { return DoubleCodec{}.write(v); }
            std::string operator()(float v) const { return SingleCodec{}.write(v); }
            std::string operator()(std::int16_t v) const {
                return kFullRange<std::int16_t>.write(v);
            }
            std::string operator()(const std::string& v) const { return BytesCodec{}.write(v); }
        };
        const std::string text = std::visit(Text{}, value);
        // An empty value has no second part, which leaves ["empty"] with no comma.
        return kind + (value.index() == 0 ? "" : ", " + text) + "]";
    }
    Parsed<StoredValue> read(std::string_view text) const {
        if (text.size() < 2 || text.front() != '[' || text.back() != ']')
            return Refused<StoredValue>(kUnreadable);
        const std::string_view body = text.substr(1, text.size() - 2);
        // The first comma ends the kind, since no kind name contains one. Later commas belong to
        // the value: for ["text", "a, b"] the cut falls after "text" and the rest is "a, b" with
        // its quotes.
        const std::size_t comma = body.find(", ");
        const auto kind = ChoiceCodec<std::size_t, 5>{kKinds}.read(body.substr(0, comma));
        if (!kind.value) return Refused<StoredValue>(kind.reason);
        // The value part must be there exactly when the kind needs it. Both ["empty", 1] and
        // ["double"] are refused.
        if ((*kind.value == 0) != (comma == std::string_view::npos))
            return Refused<StoredValue>(kUnreadable);
        const std::string_view rest = comma == std::string_view::npos ? "" : body.substr(comma + 2);
        switch (*kind.value) {
            case 1:
                return Widened(DoubleCodec{}.read(rest));
            case 2:
                return Widened(SingleCodec{}.read(rest));
            case 3:
                return Widened(kFullRange<std::int16_t>.read(rest));
            case 4:
                return Widened(BytesCodec{}.read(rest));
            default:
                return Taken(StoredValue(EmptyValue{}));
        }
    }
    // Turns the result for one alternative into a result for the whole variant. The alternative
    // follows from T, so a float stays a single and is not stored as a double.
    template <typename T>
    static Parsed<StoredValue> Widened(Parsed<T> parsed) {
        if (!parsed.value) return Refused<StoredValue>(parsed.reason);
        return Taken(StoredValue(std::move(*parsed.value)));
    }
};

// The table sizes of the "Size" frame.
struct TableSizeCodec {
    std::string write(std::int16_t size) const { return std::to_string(size); }
    Parsed<std::int16_t> read(std::string_view text) const {
        // The 16-bit range is checked first, so 40000 is already refused here. 1000 gets past this
        // and is refused by the list below.
        const auto size = kFullRange<std::int16_t>.read(text);
        if (!size.value) return size;
        for (const std::int16_t allowed : {512, 1024, 2048, 4096})
            if (*size.value == allowed) return size;
        return Refused<std::int16_t>(kOutOfRange);
    }
};

constexpr FlagCodec kFlag;
constexpr DoubleCodec kDouble;
constexpr SingleCodec kSingle;
constexpr BytesCodec kText;
constexpr UnitsCodec kUnits;
constexpr ColourCodec kColour;
constexpr StoredCodec kStored;
// In this and the following tables the names are what the file holds and their positions are the
// enum values. Changing a name makes existing blocks that use it unreadable.
constexpr ChoiceCodec<FieldOperation, 3> kOperations{{"Constant", "Multiply", "Add"}};
constexpr ChoiceCodec<SeriesForm, 8> kForms{{"A", "rA", "iA", "irA", "B", "rB", "iB", "irB"}};
constexpr ChoiceCodec<TableWarning, 3> kWarnings{
    {"PastEightSegments", "PastPlannedCount", "FirstNotFromOrigin"}};
constexpr ChoiceCodec<EnvelopeOpcode, 2> kOpcodes{{"linseg", "expseg"}};
constexpr ChoiceCodec<EnvelopeTarget, 2> kTargets{{"amplitude", "frequency"}};
constexpr ChoiceCodec<EnvelopeOperation, 2> kEnvelopeOperations{{"multiply", "add"}};
constexpr ChoiceCodec<EnvelopeDefaultButton, 2> kDefaultButtons{{"CmCompila", "CmCompila2"}};

// An option index from 0 to High inclusive, or null when nothing is chosen. High is therefore the
// number of options minus one.
template <int High>
constexpr OptionalCodec<WholeCodec<int>> kOptionalIndex{{0, High}};

// Writes each item as a line "name = value" (the block) or a member "name": value (JSON).
class ItemWriter {
  public:
    // `json` selects the layout for the writer's whole life. Both layouts take their values from
    // the same codecs.
    explicit ItemWriter(bool json) : json_(json) {}

    // Has the same shape as ItemReader::item, so one set of Visit functions describes both writing
    // and reading. `value` is a non-const reference for the reader's sake and is not changed here.
    template <typename T, typename Codec>
    void item(std::string_view key, T& value, const Codec& codec) {
        if (json_) {
            // An empty `text_` means no member has been written yet, so the first one opens the
            // object and later ones start with a comma. Dotted keys stay flat: no nested objects
            // are made.
            text_ += (text_.empty() ? "{\n  " : ",\n  ") + QuoteBytes(std::string(key)) + ": " +
                     codec.write(value);
        } else {
            // One item must stay on one line. This holds because the quoting functions escape line
            // breaks and the other codecs write none.
            text_ += std::string(key) + std::string(kSeparator) + codec.write(value) + "\r\n";
        }
    }
    // Writing has no failure state. The function exists because the Visit functions ask it of
    // whichever visitor they are given.
    bool failed() const { return false; }
    // The closing brace is added to the returned text alone. Without any item the JSON result is
    // "{}".
    std::string take() { return json_ ? (text_.empty() ? "{}" : text_ + "\n}") : text_; }

  private:
    bool json_;
    std::string text_;
};

// Reads the block's lines in the order ItemWriter wrote them; the first line that is not the
// expected item, or whose value its codec refuses, ends the reading as damage.
class ItemReader {
  public:
    // The lines are views, so the file's text must outlive the reader. `firstLine` is the number
    // in the file of the first line passed in, counted from 1.
    ItemReader(std::vector<std::string_view> lines, int firstLine)
        : lines_(std::move(lines)), firstLine_(firstLine) {}

    // The value is replaced and the position advanced only after the codec has accepted the text.
    // On a refusal the destination keeps its old content and line() still points at the offending
    // line.
    template <typename T, typename Codec>
    void item(std::string_view key, T& value, const Codec& codec) {
        const auto text = next(key);
        if (!text) return;
        auto parsed = Read(codec, *text, &value);
        if (!parsed.value) return fail(parsed.reason);
        value = std::move(*parsed.value);
        ++at_;
    }

    // The value text of the next line, which must name `key`.
    std::optional<std::string_view> next(std::string_view key) {
        // The first refusal is final: all later items return here without touching their
        // destinations. Visit functions can thus run on after a failure and need to check failed()
        // only before acting on a value just read.
        if (refusal_) return std::nullopt;
        // Running into the end tag, or out of lines, gets its own message, since the block is then
        // cut short rather than out of order.
        if (at_ >= lines_.size() || lines_[at_] == kBlockEnd) {
            fail("la sessione finisce prima di " + std::string(key));
            return std::nullopt;
        }
        const std::string_view line = lines_[at_];
        // The first separator is the one after the key. In a line such as score.output = "a = b"
        // the second one stays inside the value.
        const std::size_t separator = line.find(kSeparator);
        if (separator == std::string_view::npos || line.substr(0, separator) != key) {
            fail("manca " + std::string(key));
            return std::nullopt;
        }
        return line.substr(separator + kSeparator.size());
    }

    void fail(std::string_view reason) {
        // Keeps the earliest cause. A later call would otherwise replace it with a mere
        // consequence.
        if (refusal_) return;
        refusal_ = SessionRefusal{SessionRefusal::Kind::Damaged, 0, line(), std::string(reason)};
    }
    // With firstLine_ 12 and two items accepted, the current line is 14. After a failure the
    // position stands still, so this remains the line reported.
    int line() const { return firstLine_ + static_cast<int>(at_); }
    bool failed() const { return refusal_.has_value(); }
    const std::optional<SessionRefusal>& refusal() const { return refusal_; }
    // True when the current line is the end tag. Whatever follows that line is not looked at.
    bool atEnd() const { return at_ < lines_.size() && lines_[at_] == kBlockEnd; }
    void skip() { ++at_; }

  private:
    // The destination pointer lets overload resolution choose how to call the codec. This overload
    // takes the codecs that need nothing but the text.
    template <typename Codec, typename T>
    static auto Read(const Codec& codec, std::string_view text, T*) {
        return codec.read(text);
    }
    // More specialised than the overload above, so it wins for OptionalCodec and hands on the
    // pointer from which the optional's type is deduced.
    template <typename Inner, typename T>
    static auto Read(const OptionalCodec<Inner>& codec, std::string_view text,
                     std::optional<T>* kind) {
        return codec.read(text, kind);
    }

    std::vector<std::string_view> lines_;
    int firstLine_;
    std::size_t at_ = 0;
    std::optional<SessionRefusal> refusal_;
};

// An empty prefix adds no dot, which gives the top-level names in the JSON output: "output" there,
// "score.output" in the block.
std::string Join(std::string_view prefix, std::string_view name) {
    return prefix.empty() ? std::string(name) : std::string(prefix) + "." + std::string(name);
}

// A record held in an optional: a line "key = true" and its items, or "key = false".
template <typename A, typename T, typename Visit>
void VisitPresent(A& a, const std::string& key, std::optional<T>& value, Visit visit) {
    // Set from the record for the writer. The reader overwrites it with the flag from the file,
    // and the code below then brings `value` into line with it.
    bool present = value.has_value();
    a.item(key, present, kFlag);
    // After a failed read `present` was not taken from the file, so the record must be neither
    // created nor removed on its account.
    if (a.failed()) return;
    if (!present) {
        value.reset();
        return;
    }
    // When reading, a default record is created for `visit` to fill. When writing, the record
    // already exists and is left alone.
    if (!value) value.emplace();
    visit(*value);
}

// Shared by the score and envelope visits: two lines per button, its flag and then its colour.
template <typename A>
void VisitButton(A& a, const std::string& key, ButtonState& button) {
    a.item(Join(key, "enabled"), button.enabled, kFlag);
    a.item(Join(key, "colour"), button.colour, kColour);
}

// The same key names the presence line and prefixes the members: "score.refusal = true" is
// followed by "score.refusal.box" and "score.refusal.text".
template <typename A>
void VisitRefusal(A& a, const std::string& key, std::optional<Overflow>& refusal) {
    VisitPresent(a, key, refusal, [&](Overflow& overflow) {
        a.item(Join(key, "box"), overflow.box, kText);
        a.item(Join(key, "text"), overflow.text, kText);
    });
}

// Both the layout and the content of the score part. With `key` "score" the lines start with
// "score."; the JSON output passes an empty key.
template <typename A>
void VisitScore(A& a, const std::string& key, ScoreSession& session) {
    ScoreParameters& parameters = session.parameters;
    const std::string p = Join(key, "parameters");
    a.item(Join(p, "instrument"), parameters.instrument, kSingle);
    // The loop runs by field index and takes the key from kFieldNames. Keys and fields stay
    // matched only while that table is in the order of the fields, and the same holds for the
    // inputs below.
    for (int f = 0; f < kFieldCount; ++f) {
        ScoreField& field = parameters.fields[static_cast<std::size_t>(f)];
        const std::string k = Join(p, kFieldNames[static_cast<std::size_t>(f)]);
        a.item(Join(k, "initialValue"), field.initialValue, kDouble);
        a.item(Join(k, "factor"), field.factor, kDouble);
        a.item(Join(k, "operation"), field.operation, OptionalCodec{kOperations});
        a.item(Join(k, "seriesForm"), field.seriesForm, OptionalCodec{kForms});
        a.item(Join(k, "operationLabel"), field.operationLabel, kText);
        a.item(Join(k, "seriesLabel"), field.seriesLabel, kText);
        // Keys count from 1 and entries from 0, so "value1" is entries[0].
        for (int n = 0; n < kNoteCount; ++n)
            a.item(Join(k, "value" + std::to_string(n + 1)),
                   field.values.entries[static_cast<std::size_t>(n)], kStored);
    }
    a.item(Join(p, "startTime"), parameters.startTime, kDouble);
    a.item(Join(p, "chordMode"), parameters.chordMode, kFlag);
    a.item(Join(p, "panLabel"), parameters.panLabel, kText);
    a.item(Join(p, "presetsOn"), parameters.presetsOn, kFlag);

    ScoreInputs& inputs = session.inputs;
    const std::string i = Join(key, "inputs");
    a.item(Join(i, "TbStr"), inputs.instrumentText, kText);
    a.item(Join(i, "TbAtk"), inputs.startText, kText);
    for (int f = 0; f < kFieldCount; ++f) {
        FieldInputs& field = inputs.fields[static_cast<std::size_t>(f)];
        const std::string k = Join(i, kFieldNames[static_cast<std::size_t>(f)]);
        a.item(Join(k, "valueText"), field.valueText, kText);
        a.item(Join(k, "factorText"), field.factorText, kText);
        // Indexes 0 to 2 match the three entries of kOperations; the next line takes its upper
        // bound from the number of series forms.
        a.item(Join(k, "operationOption"), field.operationOption, kOptionalIndex<2>);
        a.item(Join(k, "seriesOption"), field.seriesOption, kOptionalIndex<kSeriesFormCount - 1>);
    }
    a.item(Join(i, "chordMode"), inputs.chordMode, kFlag);

    a.item(Join(key, "output"), session.output, kText);
    a.item(Join(key, "outputReplaced"), session.outputReplaced, kFlag);
    VisitButton(a, Join(key, "CmAssegna"), session.work.assign);
    VisitButton(a, Join(key, "CmCmp"), session.work.compile);
    VisitButton(a, Join(key, "CmOn"), session.pan.on);
    VisitButton(a, Join(key, "CmOff"), session.pan.off);
    for (int d = 0; d < kDirectionCount; ++d)
        VisitButton(a, Join(key, kPanPresets[static_cast<std::size_t>(d)].button),
                    session.pan.directions[static_cast<std::size_t>(d)]);
    VisitRefusal(a, Join(key, "refusal"), session.refusal);
}

// The table part. Its three counts are read separately and are held to the 16-bit range, with no
// comparison between them.
template <typename A>
void VisitTable(A& a, const std::string& key, TableDesigner& designer) {
    const std::string l = Join(key, "list");
    // A slot is one line holding kNoteCount singles in brackets, not one line per number.
    constexpr ArrayCodec<float, kNoteCount, SingleCodec> kSlot{};
    for (int s = 1; s <= kSlotCount; ++s)
        a.item(Join(l, "slot" + std::to_string(s)),
               designer.list.segmentSlots[static_cast<std::size_t>(s - 1)], kSlot);
    a.item(Join(l, "insertedCount"), designer.list.insertedCount, kFullRange<std::int16_t>);
    a.item(Join(l, "shownCount"), designer.list.shownCount, kFullRange<std::int16_t>);
    a.item(Join(l, "plannedCount"), designer.list.plannedCount, kFullRange<std::int16_t>);
    a.item(Join(key, "tableSize"), designer.tableSize, TableSizeCodec{});
    const std::string i = Join(key, "inputs");
    a.item(Join(i, "TbNseg"), designer.inputs.plannedText, kText);
    a.item(Join(i, "TbNTab"), designer.inputs.tableNumberText, kText);
    a.item(Join(i, "TbGen"), designer.inputs.generatorText, kText);
    a.item(Join(i, "TbSegIns"), designer.inputs.shownCountText, kText);
    a.item(Join(key, "output"), designer.output, kText);
    a.item(Join(key, "outputReplaced"), designer.outputReplaced, kFlag);
    a.item(Join(key, "warning"), designer.warning, OptionalCodec{kWarnings});
    VisitRefusal(a, Join(key, "refusal"), designer.refusal);
}

// The envelope part. Label texts are kept beside the numbers they accompany, and nothing here
// recomputes one from the other.
template <typename A>
void VisitEnvelope(A& a, const std::string& key, EnvelopeDesigner& designer) {
    EnvelopeDesign& design = designer.design;
    const std::string d = Join(key, "design");
    // The range is narrower than the 8-bit type: 3 would fit the type but is refused.
    a.item(Join(d, "levelCount"), design.levelCount, WholeCodec<std::uint8_t>{0, 2});
    a.item(Join(d, "segmentCount"), design.segmentCount, kFullRange<std::int16_t>);
    a.item(Join(d, "patternLabel"), design.patternLabel, kText);
    // The array lengths are part of the format: stages 1 and 2 need exactly seven numbers, stages
    // 3 and 4 exactly six.
    constexpr ArrayCodec<float, 7, SingleCodec> kRise{};
    constexpr ArrayCodec<float, 6, SingleCodec> kFall{};
    a.item(Join(d, "stage1"), design.stage1, kRise);
    a.item(Join(d, "stage2"), design.stage2, kRise);
    a.item(Join(d, "stage3"), design.stage3, kFall);
    a.item(Join(d, "stage4"), design.stage4, kFall);
    a.item(Join(d, "operationTag"), design.operationTag, kText);

    StaccatoDesign& staccato = designer.staccato;
    const std::string s = Join(key, "staccato");
    // Unlike the decay series, these are whole numbers, so an element such as 1.5 is unreadable.
    a.item(Join(s, "attackSeries"), staccato.attackSeries,
           ArrayCodec<std::int16_t, 7, WholeCodec<std::int16_t>>{kFullRange<std::int16_t>});
    a.item(Join(s, "decaySeries"), staccato.decaySeries, kFall);
    a.item(Join(s, "attackFraction"), staccato.attackFraction, OptionalCodec{kDouble});
    a.item(Join(s, "decayFraction"), staccato.decayFraction, OptionalCodec{kDouble});
    a.item(Join(s, "pauseDivisor"), staccato.pauseDivisor, kSingle);
    a.item(Join(s, "attackLabel"), staccato.attackLabel, kText);
    a.item(Join(s, "decayLabel"), staccato.decayLabel, kText);
    a.item(Join(s, "pauseLabel"), staccato.pauseLabel, kText);

    EnvelopeInputs& inputs = designer.inputs;
    const std::string i = Join(key, "inputs");
    a.item(Join(i, "TbEnvNome"), inputs.choices.envelopeName, kText);
    a.item(Join(i, "TbK1"), inputs.choices.k1Text, kText);
    a.item(Join(i, "opcode"), inputs.choices.opcode, kOpcodes);
    a.item(Join(i, "target"), inputs.choices.target, kTargets);
    a.item(Join(i, "operation"), inputs.choices.operation, kEnvelopeOperations);
    // The highest index comes from the pattern table's size, so adding a pattern there widens the
    // accepted range without a change here.
    a.item(Join(i, "oneLevelPattern"), inputs.oneLevelPattern,
           kOptionalIndex<static_cast<int>(kOneLevelPatterns.size()) - 1>);
    a.item(Join(i, "twoLevelPattern"), inputs.twoLevelPattern,
           kOptionalIndex<static_cast<int>(kTwoLevelPatterns.size()) - 1>);
    a.item(Join(i, "CbSe1"), inputs.attackText, kText);
    a.item(Join(i, "CbSe2"), inputs.decayText, kText);
    a.item(Join(i, "CbPa"), inputs.pauseText, kText);

    StaccatoControls& controls = designer.staccatoControls;
    const std::string c = Join(key, "staccatoControls");
    a.item(Join(c, "active"), controls.active, kFlag);
    VisitButton(a, Join(c, "CmCompila"), controls.compile);
    VisitButton(a, Join(c, "CmCompila2"), controls.staccatoCompile);
    VisitButton(a, Join(c, "CmAttiva"), controls.activate);
    // This control keeps a flag but no colour, so VisitButton does not fit and the full key is
    // spelled out.
    a.item(Join(c, "CmDisattiva.enabled"), controls.deactivateEnabled, kFlag);
    a.item(Join(c, "listsEnabled"), controls.listsEnabled, kFlag);
    a.item(Join(c, "defaultButton"), controls.defaultButton, kDefaultButtons);

    const std::string pictures = Join(key, "pictures");
    a.item(Join(pictures, "attack"), designer.pictures.attack, kOptionalIndex<2>);
    a.item(Join(pictures, "decay"), designer.pictures.decay, kOptionalIndex<2>);
    a.item(Join(pictures, "pause"), designer.pictures.pause, kOptionalIndex<2>);

    a.item(Join(key, "output"), designer.output, kText);
    a.item(Join(key, "outputReplaced"), designer.outputReplaced, kFlag);
    VisitRefusal(a, Join(key, "refusal"), designer.refusal);
}

// Bounds for window coordinates in either direction, and for width and height from 0 up.
constexpr long long kFarthest = 1'000'000;
// Caps the counts read from a file before a vector is resized to them.
constexpr std::size_t kMostBoxes = 1000;
constexpr int kMostIndex = 1000;

template <typename A>
void VisitWindow(A& a, const std::string& key, KeptWindow& window) {
    a.item(Join(key, "shown"), window.shown, kFlag);
    VisitPresent(a, Join(key, "place"), window.place, [&](WindowPlace& place) {
        const std::string p = Join(key, "place");
        a.item(Join(p, "x"), place.x, WholeCodec<int>{-kFarthest, kFarthest});
        a.item(Join(p, "y"), place.y, WholeCodec<int>{-kFarthest, kFarthest});
        a.item(Join(p, "width"), place.width, WholeCodec<int>{0, kFarthest});
        a.item(Join(p, "height"), place.height, WholeCodec<int>{0, kFarthest});
    });
    // The count has a line of its own ahead of the items, because the reader must know how many
    // follow. When writing, it is the vector's present size.
    std::size_t count = window.boxes.size();
    a.item(Join(key, "boxes"), count, WholeCodec<std::size_t>{0, kMostBoxes});
    // Must come before the resize. After a failed read `count` does not come from the file, and
    // the loop would go on for nothing.
    if (a.failed()) return;
    // When writing, the size already equals `count` and nothing changes. When reading, this makes
    // the elements that the loop fills.
    window.boxes.resize(count);
    for (std::size_t b = 0; b < count; ++b) {
        const std::string k = Join(key, "box" + std::to_string(b + 1));
        a.item(Join(k, "name"), window.boxes[b].name, NameCodec{});
        a.item(Join(k, "text"), window.boxes[b].text, kUnits);
    }
    // The variable is reused, so it has to be set afresh. Otherwise the number of boxes would be
    // written as the number of selections.
    count = window.selected.size();
    a.item(Join(key, "selected"), count, WholeCodec<std::size_t>{0, kMostBoxes});
    if (a.failed()) return;
    window.selected.resize(count);
    for (std::size_t o = 0; o < count; ++o) {
        const std::string k = Join(key, "selected" + std::to_string(o + 1));
        a.item(Join(k, "name"), window.selected[o].name, NameCodec{});
        a.item(Join(k, "index"), window.selected[o].index, kOptionalIndex<kMostIndex>);
    }
    a.item(Join(key, "focus"), window.focus, OptionalCodec{NameCodec{}});
    a.item(Join(key, "focusIndex"), window.focusIndex, kOptionalIndex<kMostIndex>);
}

// The order of these calls is the file format, since the reader expects exactly the sequence the
// writer produced. Adding, removing, renaming or moving an item makes blocks with the same format
// number but the old layout read as damaged.
template <typename A>
void VisitSession(A& a, KeptSession& session) {
    VisitScore(a, "score", session.score);
    VisitWindow(a, "score.window", session.mainWindow);
    // Table and envelope may be absent. Each then takes a single line, "table = false" or
    // "envelope = false", and its designer and window lines are left out.
    VisitPresent(a, "table", session.table, [&](KeptTable& table) {
        VisitTable(a, "table", table.designer);
        VisitWindow(a, "table.window", table.window);
    });
    VisitPresent(a, "envelope", session.envelope, [&](KeptEnvelope& envelope) {
        VisitEnvelope(a, "envelope", envelope.designer);
        VisitWindow(a, "envelope.window", envelope.window);
    });
    a.item("orchestra", session.orchestraPath, kText);
}

// Takes the record by value because the Visit functions need a modifiable reference, while the
// callers hold constant ones.
template <typename Record, typename Visit>
std::string JsonOf(Record record, Visit visit) {
    ItemWriter writer(true);
    visit(writer, std::string(), record);
    return writer.take();
}

// The lines of `text`, each without its line break (LF or CR LF).
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // Without a further line break `end` is npos, substr takes the whole remainder, and the
        // loop stops after adding it. A final line break adds no empty line: "a\r\nb\n" gives "a"
        // and "b".
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

// `version` enters the text for Newer alone, `line` and `reason` for Damaged alone.
std::string RefusalMessage(const SessionRefusal& refusal) {
    switch (refusal.kind) {
        case SessionRefusal::Kind::Newer:
            return "La sessione del file è nel formato " + std::to_string(refusal.version) +
                   ", più recente del formato " + std::to_string(kSessionFormatVersion) +
                   " che questa versione di TIVARNO sa leggere: le finestre restano come sono.";
        case SessionRefusal::Kind::Damaged:
            return "La sessione del file è danneggiata alla riga " + std::to_string(refusal.line) +
                   " (" + refusal.reason + "): le finestre restano come sono.";
        // Leaves the switch for the message at the end, which also keeps a return on every path.
        case SessionRefusal::Kind::Foreign:
            break;
    }
    return "Il file non contiene una sessione di TIVARNO. Per ascoltare un file .csd come "
           "orchestra, sceglilo con \"Orchestra…\".";
}

std::string SessionBlock(const KeptSession& session) {
    // The visit needs a modifiable session, so it works on a copy and the caller's stays
    // untouched.
    KeptSession copy = session;
    ItemWriter writer(false);
    VisitSession(writer, copy);
    // The format number precedes the visited items so that the reader can judge it before it meets
    // a layout it may not know.
    return std::string(kBlockStart) + "\r\nformat" + std::string(kSeparator) +
           std::to_string(kSessionFormatVersion) + "\r\n" + writer.take() + std::string(kBlockEnd) +
           "\r\n";
}

// `csd` must contain the closing tag, or reading gives Foreign. It should hold no block after that
// tag, because the reader takes the first block it finds there.
std::string CsdWithSession(std::string_view csd, const KeptSession& session) {
    std::string text(csd);
    // The start tag is recognised only as a whole line. Without this, a text ending directly in
    // the closing tag would have the block start glued to it.
    if (!text.ends_with('\n')) text += "\r\n";
    return text + SessionBlock(session);
}

std::variant<KeptSession, SessionRefusal> ReadKeptSession(std::string_view fileText) {
    const SessionRefusal foreign{SessionRefusal::Kind::Foreign, 0, 0, {}};
    // The last occurrence counts, so the tag may also appear earlier, for example in a comment of
    // the orchestra.
    const std::size_t csdEnd = fileText.rfind(kCsdEnd);
    if (csdEnd == std::string_view::npos) return foreign;
    // The block starts on a line of its own after the end of the .csd.
    const std::size_t afterEnd = fileText.find('\n', csdEnd);
    if (afterEnd == std::string_view::npos) return foreign;
    int line = 2;
    for (std::size_t at = 0; at < csdEnd; ++at) line += fileText[at] == '\n';
    std::vector<std::string_view> lines = Lines(fileText.substr(afterEnd + 1));
    std::size_t start = 0;
    while (start < lines.size() && lines[start] != kBlockStart) ++start;
    if (start == lines.size()) return foreign;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(start) + 1);

    ItemReader reader(std::move(lines), line + static_cast<int>(start) + 1);
    int version = 0;
    // A number below 1 is damage, not a version.
    reader.item("format", version, WholeCodec<int>{1, std::numeric_limits<int>::max()});
    // Checked before the comparison, since `version` is still 0 after a failed read and would pass
    // as a known format.
    if (reader.failed()) return *reader.refusal();
    if (version > kSessionFormatVersion)
        return SessionRefusal{SessionRefusal::Kind::Newer, version, 0, {}};
    // Filled locally and returned only when the whole block was accepted. A refusal hands back no
    // partly read session.
    KeptSession session;
    VisitSession(reader, session);
    // After the last item the end tag must come next. A surplus line is damage, which catches
    // items this layout does not know.
    if (!reader.failed() && !reader.atEnd()) reader.fail("manca " + std::string(kBlockEnd));
    if (reader.failed()) return *reader.refusal();
    return session;
}

std::string SessionJson(const ScoreSession& session) {
    // VisitScore is a template over the visitor and cannot be passed as a value by itself. The
    // generic lambda picks the instance for ItemWriter when JsonOf calls it.
    return JsonOf(session, [](auto& a, const std::string& key, auto& s) { VisitScore(a, key, s); });
}

// Covers the designer alone: the table's window state is visited by VisitSession and does not
// appear in this JSON.
std::string SessionJson(const TableDesigner& designer) {
    return JsonOf(designer,
                  [](auto& a, const std::string& key, auto& d) { VisitTable(a, key, d); });
}

// As with the table, the window state is left out. The keys are those of the block without the
// leading "envelope.".
std::string SessionJson(const EnvelopeDesigner& designer) {
    return JsonOf(designer,
                  [](auto& a, const std::string& key, auto& d) { VisitEnvelope(a, key, d); });
}

}  // namespace tivarno
