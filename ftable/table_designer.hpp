// SPDX-License-Identifier: GPL-3.0-or-later
// The f-table designer's whole state and its clicks: each click is the old designer and the
// window's boxes read into TableInputs, giving the new designer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/failure.hpp"
#include "core/series.hpp"
#include "ftable/segment_list.hpp"

namespace tivarno {

// The warnings by which the designer refuses a click or a build.
enum class TableWarning {
    PastEightSegments,   // a ninth segment, or a build of more than eight planned
    PastPlannedCount,    // a segment past the planned count
    FirstNotFromOrigin,  // a first segment whose shape does not start from 0
};

// The boxes of the window, texts exactly as typed; the defaults are what it shows when it opens.
struct TableInputs {
    std::string plannedText = "2";      // TbNseg
    std::string tableNumberText = "1";  // TbNTab
    std::string generatorText = "7";    // TbGen
    std::string shownCountText = "0";   // TbSegIns, "Segmenti inseriti"

    friend bool operator==(const TableInputs&, const TableInputs&) = default;
};

inline constexpr std::int16_t kStartTableSize = 4096;

// Everything FTable shows that a click decides. The window writes a box only where `inputs`
// holds another text than the box, and TbOutTable only when `outputReplaced`.
struct TableDesigner {
    SegmentList list;
    // The selected option of the "Size" frame: 512, 1024, 2048 or 4096.
    std::int16_t tableSize = kStartTableSize;
    TableInputs inputs;
    // The text of TbOutTable, and whether the last click replaced the box's text with it.
    std::string output;
    bool outputReplaced = false;
    // The warning window the last click opens, and the out-of-range number it was refused by.
    std::optional<TableWarning> warning;
    std::optional<Overflow> refusal;

    friend bool operator==(const TableDesigner&, const TableDesigner&) = default;
};

// A click of the segment button of `shape` (InsertSegment with the N.Seg text): "Segmenti
// inseriti" shows the new count, and a refused segment opens its warning.
TableDesigner PressSegment(const TableDesigner& designer, const TableInputs& inputs,
                           SeriesForm shape);

// The build button (BuildTableStatement with the boxes and the size): the statement replaces the
// output; more than eight planned segments open the PastEightSegments warning; fewer than one
// change nothing. Refused with the overflow of N.Tab or Gen, the output unchanged.
TableDesigner PressBuild(const TableDesigner& designer, const TableInputs& inputs);

// "Cancella tutto": the list cleared (ClearAll), N.Seg empty, "Segmenti inseriti" "0" and the
// output empty. The table size and the other boxes stay.
TableDesigner PressClearAll(const TableDesigner& designer, const TableInputs& inputs);

// A click of a "Size" option.
TableDesigner ChooseTableSize(const TableDesigner& designer, const TableInputs& inputs,
                              std::int16_t size);

// "Esci" or the close box: the shown count starts again from 0 (ResetShownCount), though the
// box keeps its text until the next segment click or "Cancella tutto".
TableDesigner LeaveTableDesigner(const TableDesigner& designer, const TableInputs& inputs);

}  // namespace tivarno
