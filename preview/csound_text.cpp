// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/csound_text.hpp"

#include <charconv>
#include <limits>
#include <system_error>

namespace tivarno {
namespace {

// Takes a score or orchestra text apart in stages: StatementLines gives the lines, StatementFields
// the fields of one statement, and ReadPFields or ReadStatementValues their numbers.
// ReadCsoundNumber is the strict reader under both; ReadStatementValues adds the looser reading of
// ReadScoreWriterField from p4 on. The lines and fields are views into the caller's text, which
// must outlive them. The functions share no state.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The characters the score reader keeps in one field after a number's first character.
constexpr std::string_view kKeptInAField = "0123456789.+-eEznp<>~()";

// The characters at which the score reader stops a statement ("unexpected char"), as Csound
// 6.18 does; the others it gives a meaning of its own.
bool StopsTheScoreReader(char c) {
    // The letters e and E would count here too, but they are among the kept characters, so the
    // caller never asks about them.
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return (letter && c != 'n' && c != 'p' && c != 'z') || c == ',' || c == '_';
}

}  // namespace

std::vector<std::string_view> StatementLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // With start equal to the size the last pass sees an empty line, which is dropped; end + 1
    // then ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Without a ";" find gives npos, and substr keeps the whole line.
        line = line.substr(0, line.find(';'));
        if (line.find_first_not_of(" \t") != std::string_view::npos) lines.push_back(line);
        // CR LF counts as one break.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;
    }
    return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        // Blanks at the end of the line leave i equal to start, which must not become an empty
        // field: StatementFields takes the first character of a field unchecked.
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

std::optional<std::vector<std::string_view>> StatementFields(std::string_view line, char letter) {
    std::vector<std::string_view> fields = SplitFields(line);
    if (fields.empty() || fields.front().front() != letter) return std::nullopt;
    if (fields.front().size() > 1) {
        fields.front().remove_prefix(1);
    } else {
        // A letter standing alone is removed whole, so that p1 comes first either way: "i1 0 2"
        // and "i 1 0 2" both give 1, 0, 2.
        fields.erase(fields.begin());
    }
    return fields;
}

std::variant<std::vector<double>, std::string_view> ReadPFields(
    const std::vector<std::string_view>& fields) {
    std::vector<double> p;
    for (std::string_view field : fields) {
        const std::optional<double> value = ReadCsoundNumber(field);
        // The view returned is the caller's own field, so a message can quote it as written.
        if (!value) return field;
        p.push_back(*value);
    }
    return p;
}

std::optional<ScoreWriterReading> ReadScoreWriterField(std::string_view token) {
    if (const std::optional<double> value = ReadCsoundNumber(token)) return {{*value, false}};
    constexpr std::string_view kFirst = "0123456789.+-z";
    if (token.empty() || kFirst.find(token.front()) == token.npos ||
        token.find_first_not_of(kKeptInAField) != token.npos || token == "." || token == "+") {
        return std::nullopt;
    }
    std::size_t i = 0;
    if (token[i] == '+' || token[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < token.size() && IsDigit(token[i])) ++i, ++digits;
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && IsDigit(token[i])) ++i, ++digits;
    }
    // A point with no digit is read otherwise (".e5" gives 0 without a message).
    if (digits == 0 && token.find('.') < i) return std::nullopt;
    std::size_t number = i;  // the end of what the number spells
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < token.size() && (token[j] == '+' || token[j] == '-')) ++j;
        const std::size_t exponent = j;
        while (j < token.size() && IsDigit(token[j])) ++j;
        if (j > exponent) number = j;
        i = j;
    }
    // Reached by tokens such as "zz" or "-", which begin like a field but spell no number.
    if (digits == 0) return {{0, true}};
    // Only the spelled part is read again: for "2e3z" that is "2e3", giving 2000. It can fail only
    // by lying beyond the double range.
    const std::optional<double> value = ReadCsoundNumber(token.substr(0, number));
    if (!value) return std::nullopt;
    // For "1e" i has passed the e while number stays before it, so the value is 1 and nothing is
    // illegal; "1ez" leaves the z over and is.
    return {{*value, i != token.size()}};
}

std::variant<StatementValues, std::string_view> ReadStatementValues(
    const std::vector<std::string_view>& fields) {
    StatementValues values;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // p1 to p3 are read before the writer: the number, the start and the duration.
        if (i < 3) {
            const std::optional<double> value = ReadCsoundNumber(fields[i]);
            if (!value) return fields[i];
            values.p.push_back(*value);
            continue;
        }
        const std::size_t stop = fields[i].find_first_not_of(kKeptInAField);
        const std::string_view kept = fields[i].substr(0, stop);
        // A character that is neither kept nor a stopping one, such as a quote, fails the whole
        // statement.
        if (stop != std::string_view::npos && !StopsTheScoreReader(fields[i][stop])) {
            return fields[i];
        }
        std::optional<ScoreWriterReading> reading;
        // Nothing is kept when the field begins with the stopping character; p then gets no value
        // for it and ends at the field before.
        if (!kept.empty()) {
            reading = ReadScoreWriterField(kept);
            if (!reading) return fields[i];
            values.p.push_back(reading->value);
        }
        MisreadField misread{i + 1, std::string(fields[i]), reading ? reading->value : 0,
                             std::nullopt};
        if (stop != std::string_view::npos) {
            misread.stop = fields[i][stop];
            values.misread.push_back(std::move(misread));
            // The fields after the stop are not read: with "0.5abc" as p4, p ends at 0.5 and the
            // misread entry records the "a".
            break;
        }
        // Without a stop the whole field was kept, so reading holds a value as long as the field
        // is not empty, which SplitFields ensures.
        if (reading->illegal) values.misread.push_back(std::move(misread));
    }
    return values;
}

// The form is checked by hand before the conversion, because from_chars would also take "inf" and
// "nan", and would read "1e" as 1.
std::optional<double> ReadCsoundNumber(std::string_view token) {
    std::size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    // The sign stays out of the conversion, since from_chars refuses a leading "+"; a "-" is
    // applied at the end.
    const std::size_t mantissaStart = i;
    std::size_t digits = 0;
    while (i < token.size() && IsDigit(token[i])) ++i, ++digits;
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && IsDigit(token[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < token.size() && (token[j] == '+' || token[j] == '-')) ++j;
        const std::size_t exponentStart = j;
        while (j < token.size() && IsDigit(token[j])) ++j;
        if (j == exponentStart) return std::nullopt;
        i = j;
    }
    if (i != token.size()) return std::nullopt;

    double magnitude = 0;
    const char* first = token.data() + mantissaStart;
    const char* last = token.data() + token.size();
    const auto [end, error] = std::from_chars(first, last, magnitude);
    // A magnitude too large or too small for a double is reported as an error here and refused,
    // not turned into infinity or 0.
    if (error != std::errc() || end != last) return std::nullopt;
    return token[0] == '-' ? -magnitude : magnitude;
}

std::int32_t TruncateToCount(double value) {
    constexpr double kLimit = 2147483648.0;
    // Written as a negated range so that NaN, which fails both comparisons, takes this way too.
    // The lower bound lies one below the minimum because -2147483648.5 still truncates to a value
    // that fits; casting anything outside the range would be undefined.
    if (!(value > -kLimit - 1 && value < kLimit)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace tivarno
