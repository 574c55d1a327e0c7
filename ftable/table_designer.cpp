// SPDX-License-Identifier: GPL-3.0-or-later
#include "ftable/table_designer.hpp"

#include "core/numeric_text.hpp"
#include "ftable/table_statement.hpp"

namespace tivarno {
namespace {

// The designer at the start of a click: the boxes as read, no warning, the output untouched.
TableDesigner Begin(const TableDesigner& designer, const TableInputs& inputs) {
    TableDesigner next = designer;
    next.inputs = inputs;
    // The new designer starts as a copy, so without these resets the warning, refusal or output
    // flag of the previous click would be reported again.
    next.outputReplaced = false;
    next.warning.reset();
    next.refusal.reset();
    return next;
}

std::optional<TableWarning> WarningOf(InsertOutcome outcome) {
    switch (outcome) {
        case InsertOutcome::Stored:
            return std::nullopt;
        case InsertOutcome::NotFromOrigin:
            return TableWarning::FirstNotFromOrigin;
        case InsertOutcome::OverEight:
            return TableWarning::PastEightSegments;
        case InsertOutcome::OverPlanned:
            return TableWarning::PastPlannedCount;
    }
    return std::nullopt;
}

}  // namespace

TableDesigner PressSegment(const TableDesigner& designer, const TableInputs& inputs,
                           SeriesForm shape) {
    TableDesigner next = Begin(designer, inputs);
    const InsertOutcome outcome = InsertSegment(next.list, shape, inputs.plannedText);
    // Written for a refused segment too, because InsertSegment counts every click: from a cleared
    // list with two planned, the third click shows "3" and warns PastPlannedCount.
    next.inputs.shownCountText = FormatInteger(next.list.shownCount);
    next.warning = WarningOf(outcome);
    return next;
}

TableDesigner PressBuild(const TableDesigner& designer, const TableInputs& inputs) {
    TableDesigner next = Begin(designer, inputs);
    // `next.list` is passed by reference, so the planned count read here stays in the new designer
    // even when the build is refused.
    const Result<TableStatementResult> built =
        BuildTableStatement(next.list, inputs.plannedText, inputs.tableNumberText,
                            inputs.generatorText, next.tableSize);
    if (!built) {
        next.refusal = built.failure();
        return next;
    }
    // A planned count below 1 gives neither a statement nor `overEight`, so both the old output
    // and the cleared flag stand.
    if (built->statement) {
        next.output = *built->statement;
        next.outputReplaced = true;
    }
    if (built->overEight) next.warning = TableWarning::PastEightSegments;
    return next;
}

TableDesigner PressClearAll(const TableDesigner& designer, const TableInputs& inputs) {
    TableDesigner next = Begin(designer, inputs);
    ClearAll(next.list);
    next.inputs.plannedText.clear();
    next.inputs.shownCountText = FormatInteger(next.list.shownCount);
    next.output.clear();
    // Set although the output is empty, since the window rewrites its output box only when this
    // flag is on.
    next.outputReplaced = true;
    return next;
}

TableDesigner ChooseTableSize(const TableDesigner& designer, const TableInputs& inputs,
                              std::int16_t size) {
    TableDesigner next = Begin(designer, inputs);
    // Only the next build uses the size; a statement already shown is not recomputed.
    next.tableSize = size;
    return next;
}

TableDesigner LeaveTableDesigner(const TableDesigner& designer, const TableInputs& inputs) {
    TableDesigner next = Begin(designer, inputs);
    // `insertedCount` is kept, so after three clicks the next one still goes for slot 4 while the
    // shown count restarts at 1.
    ResetShownCount(next.list);
    return next;
}

}  // namespace tivarno
