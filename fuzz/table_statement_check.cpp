// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/table_statement_check.hpp"

#include <array>
#include <cstdint>
#include <string>

#include "core/failure.hpp"
#include "core/series.hpp"
#include "ftable/table_designer.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/output_shape_check.hpp"

namespace tivarno {

namespace {

// Plays a byte sequence as typing and clicks against the table designer and checks its counters
// and each build. Each step draws an action by its position in this list, and the functions return
// a new designer that replaces the old one. Typed texts wait in `inputs` until a click passes them
// on; after a segment click or a clear the boxes are copied back from the designer. A build is
// judged by the designer's planned count, which decides between warning, statement and nothing.
enum class TableAction {
    TypePlanned,
    TypeTableNumber,
    TypeGenerator,
    ChooseSize,
    ClickSegment,
    ClearAll,
    Close,
    Build,
    kCount
};

constexpr std::array<std::int16_t, 4> kSizes{512, 1024, 2048, 4096};
constexpr int kShapes = 8;

}  // namespace

std::optional<std::string> CheckTableStatementActions(std::string_view bytes) {
    FuzzInput input(bytes);
    TableDesigner designer;
    // What the window's boxes hold: typing changes them, a click reads them.
    TableInputs inputs = designer.inputs;
    // The planned box starts empty, whatever text the designer's own inputs begin with.
    inputs.plannedText.clear();
    while (!input.done()) {
        switch (static_cast<TableAction>(input.choice(static_cast<int>(TableAction::kCount)))) {
            case TableAction::TypePlanned:
                inputs.plannedText = input.text();
                break;
            case TableAction::TypeTableNumber:
                inputs.tableNumberText = input.text();
                break;
            case TableAction::TypeGenerator:
                inputs.generatorText = input.text();
                break;
            case TableAction::ChooseSize:
                designer =
                    ChooseTableSize(designer, inputs,
                                    kSizes[static_cast<std::size_t>(input.choice(kSizes.size()))]);
                break;
            case TableAction::ClickSegment:
                // The draw is cast straight to SeriesForm, so the forms must keep the values 0 to
                // kShapes - 1.
                designer =
                    PressSegment(designer, inputs, static_cast<SeriesForm>(input.choice(kShapes)));
                inputs = designer.inputs;
                if (designer.list.insertedCount < 0 || designer.list.shownCount < 0)
                    return "a counter went negative";
                break;
            case TableAction::ClearAll:
                designer = PressClearAll(designer, inputs);
                inputs = designer.inputs;
                break;
            case TableAction::Close:
                designer = LeaveTableDesigner(designer, inputs);
                break;
            case TableAction::Build: {
                designer = PressBuild(designer, inputs);
                if (designer.refusal) {
                    const Overflow& failure = *designer.refusal;
                    if (failure.box != "N.Tab" && failure.box != "Gen") {
                        return "build: overflow names \"" + failure.box + "\"";
                    }
                    break;
                }
                // The count is the one the designer holds after the build, not a fresh reading of
                // the box text.
                const int planned = designer.list.plannedCount;
                const bool warned = designer.warning == TableWarning::PastEightSegments;
                // Tested both ways: a missing warning fails just as a needless one does.
                if (warned != (planned > kSlotCount)) return "build: wrong over-eight warning";
                // A statement must appear exactly for counts from 1 to kSlotCount; for 0, a
                // negative count or a larger one the output must be left alone.
                if (designer.outputReplaced != (planned >= 1 && planned <= kSlotCount)) {
                    return "build: a statement for " + std::to_string(planned) + " segments";
                }
                // Without a replacement the output is not this build's text, so it must not be
                // held against this build's count.
                if (!designer.outputReplaced) break;
                if (auto problem = CheckTableStatement(designer.output, planned)) {
                    return "build: " + *problem;
                }
                break;
            }
            case TableAction::kCount:
                break;
        }
    }
    return std::nullopt;
}

}  // namespace tivarno
