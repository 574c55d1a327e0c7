// SPDX-License-Identifier: GPL-3.0-or-later
// The envelope designer's whole state and its clicks: each click is the old designer and the
// window's controls read into EnvelopeInputs, giving the new designer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/button_state.hpp"
#include "core/failure.hpp"
#include "envelope/envelope_design.hpp"
#include "envelope/envelope_pattern.hpp"
#include "envelope/staccato_design.hpp"

namespace tivarno {

// What the window shows besides the lasting designs, as read at a click; the defaults are what
// it shows when it opens.
struct EnvelopeInputs {
    // TbEnvNome, TbK1 and the opcode, target and operation options.
    EnvelopeChoices choices;
    // The selected option of the "Ad 1 Livello" and "A 2 livelli" frames, index in
    // kOneLevelPatterns and kTwoLevelPatterns, or none.
    std::optional<int> oneLevelPattern;
    std::optional<int> twoLevelPattern;
    // The edit fields of the lists CbSe1, CbSe2 and CbPa.
    std::string attackText = "Ser1";
    std::string decayText = "Ser2";
    std::string pauseText = "Pausa";

    friend bool operator==(const EnvelopeInputs&, const EnvelopeInputs&) = default;
};

enum class EnvelopeDefaultButton { Compile, StaccatoCompile };  // CmCompila, CmCompila2

// The controls the staccato switch changes, in its two states.
struct StaccatoControls {
    bool active = false;
    ButtonState compile;             // CmCompila
    ButtonState staccatoCompile;     // CmCompila2
    ButtonState activate;            // CmAttiva
    bool deactivateEnabled = false;  // CmDisattiva
    bool listsEnabled = false;       // CbSe1, CbSe2, CbPa
    // The button Enter presses.
    EnvelopeDefaultButton defaultButton = EnvelopeDefaultButton::Compile;

    friend constexpr bool operator==(const StaccatoControls&, const StaccatoControls&) = default;
};

// At start and after "Disattiva": the envelope's COMPILA yellow, enabled and default; ATTIVA
// enabled; the lists, "Disattiva" and the staccato COMPILA (grey) disabled.
inline constexpr StaccatoControls kStaccatoOff{false,
                                               {true, kYellow},
                                               {false, kGrey},
                                               {true, kCyan},
                                               false,
                                               false,
                                               EnvelopeDefaultButton::Compile};
// After "ATTIVA": the reverse, the staccato COMPILA yellow and default.
inline constexpr StaccatoControls kStaccatoOn{true,
                                              {false, kGrey},
                                              {true, kYellow},
                                              {false, kCyan},
                                              true,
                                              true,
                                              EnvelopeDefaultButton::StaccatoCompile};

// Which picture of each staccato place is shown (index of its three), or none.
struct StaccatoPictures {
    std::optional<int> attack = 0;
    std::optional<int> decay = 0;
    std::optional<int> pause;

    friend constexpr bool operator==(const StaccatoPictures&, const StaccatoPictures&) = default;
};

// Everything Envelope shows that a click decides. The window writes a box or list only where
// `inputs` holds another text, the frames' patterns only where the selection differs, and TbOut
// only when `outputReplaced`.
struct EnvelopeDesigner {
    EnvelopeDesign design;
    StaccatoDesign staccato;
    EnvelopeInputs inputs;
    StaccatoControls staccatoControls = kStaccatoOff;
    StaccatoPictures pictures;
    // The text of TbOut, and whether the last click replaced the box's text with it.
    std::string output;
    bool outputReplaced = false;
    // The out-of-range number by which the last click was refused.
    std::optional<Overflow> refusal;

    friend bool operator==(const EnvelopeDesigner&, const EnvelopeDesigner&) = default;
};

// The "Livelli" options (1 or 2): the number of levels (SelectLevels); the other frame's pattern
// option is deselected. The frame of `levelCount` is the one enabled.
EnvelopeDesigner ChooseLevels(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs,
                              std::uint8_t levelCount);

// A pattern option of either frame: the option selected in its frame, and its stages, segment
// count and name (SelectPattern).
EnvelopeDesigner ChoosePattern(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs,
                               const EnvelopePattern& pattern);

// "l'ampiezza" / "la frequenza": the target, and the name box becomes "kamp1" / "kfreq1".
EnvelopeDesigner ChooseTarget(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs,
                              EnvelopeTarget target);

// "X" / "+": the operation tag (SetOperationTag).
EnvelopeDesigner ChooseOperation(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs,
                                 EnvelopeOperation operation);

enum class StaccatoList { Attack, Decay, Pause };  // CbSe1, CbSe2, CbPa

// An entry chosen from a staccato list: recorded into the staccato design, and the entry's
// picture shown. A position outside the list changes nothing.
EnvelopeDesigner ChooseStaccatoEntry(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs,
                                     StaccatoList list, int position);

// The envelope's "COMPILA" (CompileEnvelope) and the staccato "COMPILA" (CompileStaccato): the
// text replaces the output and the design keeps its operation tag. Refused with the overflow,
// nothing else changed. A press of a disabled button changes nothing.
EnvelopeDesigner PressCompile(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs);
EnvelopeDesigner PressStaccatoCompile(const EnvelopeDesigner& designer,
                                      const EnvelopeInputs& inputs);

// "ATTIVA": the staccato section on (kStaccatoOn). "Disattiva": off (kStaccatoOff), the lists
// show "Ser1", "Ser2", "Pausa" and the pictures those of the start; the staccato design stays.
EnvelopeDesigner PressActivate(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs);
EnvelopeDesigner PressDeactivate(const EnvelopeDesigner& designer, const EnvelopeInputs& inputs);

// "Esci" or Escape: the output box empties; the window hides.
EnvelopeDesigner LeaveEnvelopeDesigner(const EnvelopeDesigner& designer,
                                       const EnvelopeInputs& inputs);

}  // namespace tivarno
