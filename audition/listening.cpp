// SPDX-License-Identifier: GPL-3.0-or-later
#include "audition/listening.hpp"

#include <algorithm>
#include <cmath>

#include "core/numeric_text.hpp"
#include "preview/envelope_preview.hpp"

namespace tivarno {
namespace {

// Tenths of a decibel are all a caption needs.
std::string Decibels(double value) {
    return FormatDouble(std::round(value * 10) / 10);
}

std::string Seconds(double value) {
    return FormatDouble(std::round(value * 100) / 100);
}

}  // namespace

Result<std::string> ListeningCsd(const ListeningTexts& texts) {
    return ComposeCsd(texts.passage, texts.table, texts.envelope, texts.note);
}

ListeningTake PrepareListening(const ListeningTexts& texts, Renderer render) {
    ListeningTake take;
    Result<std::string> csd = ListeningCsd(texts);
    if (!csd) {
        take.caption = OverflowMessage(csd.failure());
        return take;
    }
    take.csd = std::move(csd).value();

    // Csound is not even started on a score far too long (a typed 1E300 would keep it busy for
    // good); a score that runs on by other statements is stopped by the render at the limit.
    const std::string tooLong = "Il suono dura più di " + FormatDouble(kLongestRender) +
                                " s: troppo per l'ascolto. «Salva .csd…» e «Copia .csd» danno "
                                "comunque il testo intero.";
    const double length = ScoreLength(texts.passage, texts.note);
    if (!(length <= kLongestRender)) {
        take.caption = tooLong;
        return take;
    }
    const RenderOutcome outcome = render(take.csd);
    if (const auto* refusal = std::get_if<RenderRefusal>(&outcome); refusal && refusal->tooLong) {
        take.caption = tooLong;
        return take;
    }
    if (const auto* refusal = std::get_if<RenderRefusal>(&outcome)) {
        take.caption = refusal->firstErrorLine.empty()
                           ? std::string("Csound rifiuta il testo: non suona nulla.")
                           : "Csound rifiuta il testo: " + refusal->firstErrorLine;
        // Csound's own words for an expseg it refuses name neither the note nor the breakpoint.
        const std::vector<NoteFields> notes = PlayedNotes(texts.passage, texts.note);
        if (const auto refused = FindExpsegRefusal(texts.envelope, notes)) {
            take.caption = refused->message + " " + take.caption;
        }
        return take;
    }
    const Rendering& sound = std::get<Rendering>(outcome);
    take.seconds = sound.seconds();

    double gain = 1 / sound.fullScale;
    if (sound.peak > sound.fullScale) {
        take.loweredDecibels = 20 * std::log10(sound.peak / sound.fullScale);
        gain = 1 / sound.peak;
        take.caption = "Il picco supera il fondo scala di " + Decibels(take.loweredDecibels) +
                       " dB: l'ascolto è abbassato di " + Decibels(take.loweredDecibels) +
                       " dB, ma il .csd salvato saturerebbe in Csound.";
    } else if (sound.peak > 0) {
        take.caption = "Suono di " + Seconds(take.seconds) + " s, picco a " +
                       Decibels(20 * std::log10(sound.peak / sound.fullScale)) +
                       " dB dal fondo scala.";
    } else {
        take.caption = "Suono di " + Seconds(take.seconds) + " s, tutto silenzio.";
    }
    if (const auto frequency = FrequencyAboveNyquist(texts.passage, texts.envelope, texts.note)) {
        take.caption += " La frequenza arriva a " + FormatDouble(std::round(*frequency)) +
                        " Hz, oltre la metà della frequenza di campionamento (" +
                        FormatDouble(sound.sampleRate / 2) +
                        " Hz): si sentirà ripiegata "
                        "(aliasing).";
    }

    // Two channels always: the composed orchestra writes two.
    const std::size_t tail = static_cast<std::size_t>(
        std::lround(kPlaybackTailSeconds * sound.sampleRate) * sound.channels);
    take.pcm.reserve(sound.samples.size() + tail);
    for (double sample : sound.samples) {
        const double scaled = std::clamp(sample * gain, -1.0, 1.0) * 32767;
        take.pcm.push_back(static_cast<std::int16_t>(std::lround(scaled)));
    }
    take.pcm.insert(take.pcm.end(), tail, 0);
    return take;
}

}  // namespace tivarno
