#include "fuzz/table_statement_check.hpp"

#include <array>
#include <cstdint>
#include <string>

#include "core/failure.hpp"
#include "core/series.hpp"
#include "ftable/segment_list.hpp"
#include "ftable/table_statement.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/output_shape_check.hpp"

namespace tivarno {

namespace {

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
    SegmentList list;
    std::string plannedText;
    std::string tableNumberText = "1";
    std::string generatorText = "7";
    std::int16_t size = kSizes.back();
    while (!input.done()) {
        switch (static_cast<TableAction>(input.choice(static_cast<int>(TableAction::kCount)))) {
            case TableAction::TypePlanned:
                plannedText = input.text();
                break;
            case TableAction::TypeTableNumber:
                tableNumberText = input.text();
                break;
            case TableAction::TypeGenerator:
                generatorText = input.text();
                break;
            case TableAction::ChooseSize:
                size = kSizes[static_cast<std::size_t>(input.choice(kSizes.size()))];
                break;
            case TableAction::ClickSegment:
                InsertSegment(list, static_cast<SeriesForm>(input.choice(kShapes)), plannedText);
                if (list.insertedCount < 0 || list.shownCount < 0) return "a counter went negative";
                break;
            case TableAction::ClearAll:
                ClearAll(list);
                break;
            case TableAction::Close:
                ResetShownCount(list);
                break;
            case TableAction::Build: {
                const Result<TableStatementResult> built =
                    BuildTableStatement(list, plannedText, tableNumberText, generatorText, size);
                if (!built) {
                    const Overflow& failure = built.failure();
                    if (failure.box != "N.Tab" && failure.box != "Gen") {
                        return "build: overflow names \"" + failure.box + "\"";
                    }
                    break;
                }
                const int planned = list.plannedCount;
                if (built->overEight != (planned > kSlotCount))
                    return "build: wrong over-eight flag";
                if (built->statement.has_value() != (planned >= 1 && planned <= kSlotCount)) {
                    return "build: a statement for " + std::to_string(planned) + " segments";
                }
                if (!built->statement) break;
                if (auto problem = CheckTableStatement(*built->statement, planned)) {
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
