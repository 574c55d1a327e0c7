// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/csound_expression.hpp"

#include <optional>

#include "preview/csound_text.hpp"

namespace tivarno {
namespace {

// Computes the value of an expression in one pass from left to right, without building a tree. Sum
// calls Product, Product calls Unary and Unary calls Primary, so the tighter operators are applied
// first, and a parenthesis leads back to Sum. All of them advance the shared position at_. A
// failure climbs back as an empty optional, with fault_ set beside it when the cause is a division
// by zero.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A recursive-descent reader over one expression; the first fault met stops it.
class Reader {
  public:
    Reader(std::string_view text, const NoteFields& note) : text_(text), note_(note) {}

    std::variant<double, ExpressionFault> Evaluate() {
        const std::optional<double> value = Sum();
        SkipBlanks();
        // Tested before the value, because a division by zero also comes back empty. Text left
        // over, as the 3 of "2 3", makes the expression Incomplete.
        if (fault_) return *fault_;
        if (!value || at_ != text_.size()) return ExpressionFault::Incomplete;
        return *value;
    }

  private:
    std::optional<double> Sum() {
        std::optional<double> left = Product();
        while (left) {
            const char op = Peek();
            if (op != '+' && op != '-') break;
            ++at_;
            const std::optional<double> right = Product();
            if (!right) return std::nullopt;
            // Folding into left at once groups from the left: "8-3-2" gives 5, then 3.
            left = op == '+' ? *left + *right : *left - *right;
        }
        return left;
    }

    std::optional<double> Product() {
        std::optional<double> left = Unary();
        while (left) {
            const char op = Peek();
            if (op != '*' && op != '/') break;
            ++at_;
            const std::optional<double> right = Unary();
            if (!right) return std::nullopt;
            if (op == '/' && *right == 0) {
                fault_ = ExpressionFault::DivisionByZero;
                return std::nullopt;
            }
            left = op == '*' ? *left * *right : *left / *right;
        }
        return left;
    }

    std::optional<double> Unary() {
        const char op = Peek();
        if (op == '-' || op == '+') {
            ++at_;
            const std::optional<double> operand = Unary();
            if (!operand) return std::nullopt;
            // A sign met where an operand is due belongs to that operand: "2--3" gives 5.
            return op == '-' ? -*operand : *operand;
        }
        return Primary();
    }

    std::optional<double> Primary() {
        const char c = Peek();
        if (c == '(') {
            ++at_;
            const std::optional<double> inner = Sum();
            if (!inner || Peek() != ')') return std::nullopt;
            ++at_;
            return inner;
        }
        if (c == 'p') {
            std::size_t end = at_ + 1;
            while (end < text_.size() && IsDigit(text_[end])) ++end;
            const std::optional<double> index =
                ReadCsoundNumber(text_.substr(at_ + 1, end - at_ - 1));
            // A bare "p" leaves no digits to read, and "p0" names no field, since p-fields count
            // from 1.
            if (!index || *index < 1) return std::nullopt;
            at_ = end;
            // Compared as a double before the cast, so a huge index is never converted: p5 reads
            // element 4, p6 gives 0.
            return *index <= note_.p.size() ? note_.p[static_cast<std::size_t>(*index) - 1] : 0.0;
        }
        return Number();
    }

    // The longest run that can belong to a number, read whole.
    std::optional<double> Number() {
        std::size_t end = at_;
        while (end < text_.size()) {
            const char c = text_[end];
            // A sign continues the number only right after its e: "1e-3" is one run, while "2-1"
            // stops after the 2.
            const bool exponentSign = (c == '+' || c == '-') && end > at_ &&
                                      (text_[end - 1] == 'e' || text_[end - 1] == 'E');
            if (!IsDigit(c) && c != '.' && c != 'e' && c != 'E' && !exponentSign) break;
            ++end;
        }
        const std::optional<double> value = ReadCsoundNumber(text_.substr(at_, end - at_));
        if (value) at_ = end;
        return value;
    }

    char Peek() {
        SkipBlanks();
        // The end reads as NUL, which matches no operator, so the callers' loops stop there.
        return at_ < text_.size() ? text_[at_] : '\0';
    }

    void SkipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }

    std::string_view text_;
    const NoteFields& note_;
    std::size_t at_ = 0;
    std::optional<ExpressionFault> fault_;
};

}  // namespace

std::variant<double, ExpressionFault> EvaluateExpression(std::string_view text,
                                                         const NoteFields& note) {
    return Reader(text, note).Evaluate();
}

}  // namespace tivarno
