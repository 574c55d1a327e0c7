// SPDX-License-Identifier: GPL-3.0-or-later
#include "audition/listening.hpp"

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audition/csound_messages.hpp"
#include "audition/designer_sound.hpp"
#include "core/numeric_text.hpp"
#include "preview/envelope_preview.hpp"

namespace tivarno {
namespace {

// Tenths of a decibel are all a caption needs.
std::string Decibels(double value) {
    return FormatDouble(std::round(value * 10) / 10);
}

// Hundredths of a second: 2.346 becomes 234.6, rounds to 235 and is written as 2.35.
std::string Seconds(double value) {
    return FormatDouble(std::round(value * 100) / 100);
}

std::string QuotedLine(std::string_view line) {
    return "«" + std::string(line) + "»";
}

// "nella finestra principale": where "Ascolta" was pressed.
std::string PressedIn(ListeningWindow window) {
    switch (window) {
        case ListeningWindow::Main:
            return "finestra principale";
        case ListeningWindow::Table:
            return "f-Table Designer";
        case ListeningWindow::Envelope:
            return "Envelope designer";
    }
    // Reached just when the value matches no enumerator. The switch has no default, so a new
    // window needs its own case or its name comes out empty.
    return {};
}

// «mio.csd»: the composer's orchestra file.
std::string Named(const ListeningOrchestra& orchestra) {
    return "«" + orchestra.name + "»";
}

// Which box's text a line of Csound's is about, when it tells: the orchestra holds only the
// envelope box's text (or is the composer's file), the score the table's and the passage's.
std::string ChokedOn(const ListeningPlan& plan, std::string_view line) {
    const ListeningTexts& texts = plan.texts;
    // Without a line there is nothing to attribute, so the callers append an empty hint and their
    // sentence still reads well.
    if (line.empty()) return {};
    // With the composer's orchestra, a line goes to that file unless it speaks of the score, a
    // section or an ftable. "error: syntax error, instr 1" gives " (orchestra «mio.csd»)", while
    // "ftable 1: ..." goes on to the tests below.
    if (texts.orchestra && line.find("score") == line.npos && line.find("section") == line.npos &&
        line.find("ftable") == line.npos) {
        return " (orchestra " + Named(*texts.orchestra) + ")";
    }
    // Tables are tested before the score, because the table's text is part of the score and a line
    // about it may also contain "score" or "section". Reversed, such a line would be blamed on the
    // passage whenever there is one.
    const bool table = line.find("ftable") != line.npos || line.find("f statement") != line.npos ||
                       line.find("swrite") != line.npos;
    if (table && !texts.table.empty()) return " (testo della tabella, f-Table Designer)";
    // A general score error cannot tell the two boxes apart: the passage is named when it has
    // text, the table otherwise.
    if (line.find("score") != line.npos || line.find("section") != line.npos) {
        if (!texts.passage.empty()) return " (testo del passaggio, finestra principale)";
        if (!texts.table.empty()) return " (testo della tabella, f-Table Designer)";
    }
    // These words are broad, so they come last. The envelope box is named just when it holds an
    // envelope line; without one the instrument is not built from its text, and no hint is given.
    if ((line.find("instr") != line.npos || line.find("line ") != line.npos ||
         line.find("error:") != line.npos) &&
        HoldsEnvelopeLine(texts.envelope)) {
        return " (testo dell'inviluppo, Envelope designer)";
    }
    return {};
}

// Turns the name of the refused system call into the Italian infinitive that completes "il testo
// chiede di ...". Starting a process in whatever way counts as running a command; a call that is
// in neither list is described as writing a file, so a new kind of refusal needs its own test
// here.
std::string RefusedWhat(std::string_view call) {
    if (call == "execve" || call == "execveat" || call == "clone" || call == "fork" ||
        call == "vfork") {
        return "eseguire un comando";
    }
    if (call == "socket" || call == "socketpair") return "aprire una connessione di rete";
    return "scrivere un file";
}

// sigabbrev_np gives the name without its prefix, so 11 becomes "SEGV" and then "SIGSEGV". It
// returns null for a number it does not know, and the caption then shows the bare number.
std::string SignalName(int number) {
    const char* abbreviation = sigabbrev_np(number);
    return abbreviation != nullptr ? "SIG" + std::string(abbreviation) : std::to_string(number);
}

// Csound's line refusing a table ("ftable 1: illegal gen number"), or empty.
// Csound's own words for an expseg it refuses name neither the note nor the breakpoint: the
// program's warning, followed by a space, when the envelope line has one on a note that plays.
std::string ExpsegWarning(const ListeningPlan& plan) {
    // With the composer's orchestra the envelope box is not part of the .csd, so a faulty expseg
    // in it cannot explain the failure.
    if (plan.texts.orchestra) return {};
    const std::vector<NoteFields> notes = PlayedNotes(plan.texts.passage, plan.texts.note);
    const std::optional<ExpsegRefusal> refused = FindExpsegRefusal(plan.texts.envelope, notes);
    // The trailing space belongs to the warning, so callers can put the result in front of their
    // own sentence and get no stray blank when there is nothing to warn about.
    return refused ? refused->message + " " : std::string();
}

// Looks through the messages for each "ftable " and returns the first such line that
// FirstErrorLine accepts as an error. Mentions of a table that are no error are passed over, so a
// refusal further down is still found.
std::string RefusedTable(const RenderAccount& account) {
    const std::string_view messages = account.messages;
    for (std::size_t at = messages.find("ftable "); at != messages.npos;
         at = messages.find("ftable ", at + 1)) {
        const std::size_t end = messages.find('\n', at);
        // On a last line without a break `end` is npos; the count `end - at` is then larger than
        // what remains, and substr stops at the end of the text.
        const std::string line = FirstErrorLine(messages.substr(at, end - at));
        if (!line.empty()) return line;
    }
    return {};
}

// A table Csound read with a warning: its own line.
std::string TableNotice(const RenderAccount& account) {
    // A refusal is looked for first and hides a warning, so the caption quotes one line about
    // tables at most. Both sentences start with a space because they are appended to the verdict.
    if (const std::string table = RefusedTable(account); !table.empty()) {
        return " Csound rifiuta la tabella: " + QuotedLine(table) + ".";
    }
    const std::string_view messages = account.messages;
    const std::size_t warning = messages.find("swrite:");
    if (warning != messages.npos) {
        const std::size_t end = messages.find('\n', warning);
        return " Csound avverte, leggendo la tabella: " +
               QuotedLine(FirstErrorLine(messages.substr(warning, end - warning))) + ".";
    }
    return {};
}

// The header as Csound reads it: the orchestra's statements, then those of the files it includes.
OrchestraHeader HeaderOf(const ListeningOrchestra& orchestra) {
    // The line break keeps the orchestra's last line and the first included line apart when the
    // orchestra does not end with one; joined, neither would be read as a statement.
    return ReadOrchestraHeader(orchestra.instruments + "\n" + orchestra.included);
}

// What the caption adds with the composer's orchestra: amplitudes past its 0dbfs, the envelope
// box that it does not use, the saved session's text playing for a vanished file.
std::string OrchestraNotices(const ListeningTexts& texts) {
    // `texts.orchestra` must be set; Verdict checks it before calling.
    const ListeningOrchestra& orchestra = *texts.orchestra;
    std::string notices;
    const std::optional<double> fullScale = HeaderOf(orchestra).fullScale;
    // Starts at 0, so a score without notes never exceeds full scale. Magnitudes are compared,
    // since a negative p4 is as loud as a positive one; p[3] is p4, the array counting from 0.
    double loudest = 0;
    for (const NoteFields& note : PlayedNotes(texts.passage, texts.note))
        loudest = std::max(loudest, std::fabs(note.p[3]));
    // No comparison when 0dbfs is unknown, as with an expression. A p4 of 20000 is reported
    // against a 0dbfs of 1 and not against 32768; an amplitude equal to 0dbfs is not reported.
    if (fullScale && loudest > *fullScale) {
        notices += " Le ampiezze del passaggio (p4 fino a " + FormatDouble(loudest) +
                   ") superano lo 0dbfs dell'orchestra " + Named(orchestra) + " (" +
                   FormatDouble(*fullScale) + ").";
    }
    // A box holding just blanks and line breaks counts as empty and earns no remark.
    if (texts.envelope.find_first_not_of(" \t\r\n") != std::string::npos) {
        notices += " Con l'orchestra " + Named(orchestra) +
                   " il riquadro dell'inviluppo non si usa: incolla la sua riga nello strumento.";
    }
    if (!orchestra.servedBy.empty()) {
        notices += " L'orchestra " + Named(orchestra) +
                   " non esiste più: suona il testo <CsInstruments> salvato in «" +
                   orchestra.servedBy + "».";
    }
    return notices;
}

// Why the orchestra cannot play the score, before any render: more than two channels, or an
// instrument the score plays that it does not define.
std::string OrchestraRefusal(const ListeningTexts& texts) {
    // `texts.orchestra` must be set, and its text readable: PlanListening calls this after
    // ListeningCsd has succeeded.
    const ListeningOrchestra& orchestra = *texts.orchestra;
    const std::optional<double> channels = HeaderOf(orchestra).channels;
    // A count that is not a plain number is let through, because its value is not known before
    // Csound runs. With nchnls = 4 the press is refused here.
    if (channels && *channels != 1 && *channels != 2) {
        return "L'orchestra " + Named(orchestra) + " ha nchnls = " + FormatDouble(*channels) +
               ": l'ascolto suona 1 o 2 canali.";
    }
    for (double number : PlayedInstruments(texts.passage, texts.note)) {
        // An instrument may be defined in the orchestra or in a file it includes, so both texts
        // are searched. The first number found in neither ends the loop and is the one named in
        // the refusal.
        if (DefinesInstrument(orchestra.instruments, number) ||
            DefinesInstrument(orchestra.included, number)) {
            continue;
        }
        return "Lo strumento " + FormatDouble(number) + " non c'è nell'orchestra " +
               Named(orchestra) + ": nessuna riga «instr " + FormatDouble(number) + "».";
    }
    return {};
}

// Describes a render that finished, then appends the remarks that apply to it. The peak must be
// finite: a NaN fails both comparisons below and would be announced as silence, which is why
// ListeningCaption sorts such peaks out beforehand.
std::string Verdict(const ListeningPlan& plan, const RenderOutcomeRecord& outcome) {
    std::string caption;
    // The excess is the peak in decibels relative to 1: a peak of 2 gives 20 * log10(2) = 6.02,
    // shown as 6 dB over full scale.
    if (outcome.peak > kListeningFullScale) {
        caption = "Suono di " + Seconds(outcome.seconds) +
                  " s: il picco supera il fondo scala di " +
                  Decibels(20 * std::log10(outcome.peak)) +
                  " dB e si sente saturato al fondo scala, come suonerebbe il .csd salvato.";
    } else if (outcome.peak > 0) {
        // Below full scale the figure is zero or negative: a peak of 0.5 gives -6.02, shown as -6.
        // A peak of exactly 0 has its own branch, since its logarithm is minus infinity.
        caption = "Suono di " + Seconds(outcome.seconds) + " s, picco a " +
                  Decibels(20 * std::log10(outcome.peak)) + " dB dal fondo scala.";
    } else {
        caption = "Suono di " + Seconds(outcome.seconds) + " s, tutto silenzio.";
    }
    const ListeningTexts& texts = plan.texts;
    if (texts.window != ListeningWindow::Main) caption += " " + PlayedSoundSentence(texts);
    // The checks after this one read the envelope box, which an orchestra of the composer's leaves
    // unused, so that case ends here with its own notices.
    if (texts.orchestra) return caption + OrchestraNotices(texts);
    if (const auto frequency = FrequencyAboveNyquist(texts.passage, texts.envelope, texts.note)) {
        caption += " La frequenza arriva a " + FormatDouble(std::round(*frequency)) +
                   " Hz, oltre la metà della frequenza di campionamento (" +
                   FormatDouble(kAuditionSampleRate / 2.0) +
                   " Hz): si sentirà ripiegata (aliasing).";
    }
    // An empty box passes without remark. Text in it that has no linseg or expseg line is pointed
    // out, because what plays is then not what the box shows.
    const bool envelopeText = texts.envelope.find_first_not_of(" \t\r\n") != std::string::npos;
    if (envelopeText && !HoldsEnvelopeLine(texts.envelope)) {
        caption +=
            " Il riquadro dell'inviluppo non ha una riga linseg o expseg: suona "
            "l'inviluppo di base (attacco e rilascio brevi su p4).";
    }
    return caption;
}

// Saving and copying belong to the main window: a designer's caption says where they are.
std::string TooLong(ListeningWindow window) {
    return "Il suono dura più di " + FormatDouble(kLongestRender) +
           " s: troppo per l'ascolto. «Salva .csd…» e «Copia .csd»" +
           (window == ListeningWindow::Main ? "" : " della finestra principale") +
           " danno comunque il testo intero.";
}

}  // namespace

// Used by PlanListening and for saving and copying, so what is heard and what is saved come from
// the same composition.
Result<std::string, CompositionFailure> ListeningCsd(const ListeningTexts& texts) {
    // Checked before composing: an unreadable orchestra has empty instruments, and composing with
    // them would give a .csd without the composer's sound instead of the reason.
    if (texts.orchestra && !texts.orchestra->unreadable.empty()) {
        return CompositionFailure{texts.orchestra->unreadable};
    }
    // The envelope text is passed just to the program's own instrument; the composer's orchestra
    // takes the passage, the table and the note.
    Result<std::string> csd =
        texts.orchestra ? ComposeOrchestraCsd(texts.orchestra->instruments, texts.passage,
                                              texts.table, texts.note)
                        : ComposeCsd(texts.passage, texts.table, texts.envelope, texts.note);
    if (!csd) return CompositionFailure{OverflowMessage(csd.failure())};
    return std::move(csd).value();
}

// Runs the checks in order and stops at the first refusal, leaving `csd` empty. Composition comes
// first, as it catches unreadable orchestras and overflowing notes before the later checks read
// them. Callers must look at `refusal` before rendering.
ListeningPlan PlanListening(ListeningTexts texts) {
    ListeningPlan plan;
    // From here on `texts` is moved from; everything below reads `plan.texts`.
    plan.texts = std::move(texts);
    Result<std::string, CompositionFailure> csd = ListeningCsd(plan.texts);
    if (!csd) {
        plan.refusal = csd.failure().message;
        return plan;
    }
    if (plan.texts.orchestra) {
        plan.refusal = OrchestraRefusal(plan.texts);
        if (!plan.refusal.empty()) return plan;
        plan.folder = plan.texts.orchestra->folder;
    }
    // Csound is not even started on a score far too long (a typed 1E300 would keep it busy for
    // good); a score that runs on by other statements is stopped by the renderer at the limit.
    const double length = ScoreLength(plan.texts.passage, plan.texts.note);
    // Written as a negation so that a length that is NaN is refused too, which `length >
    // kLongestRender` would let through. A score of exactly 180 s is accepted.
    if (!(length <= kLongestRender)) {
        plan.refusal = TooLong(plan.texts.window);
        return plan;
    }
    // The options are dropped from the renderer's copy alone; ListeningCsd still returns the text
    // with them.
    plan.csd = WithoutCsOptions(*csd);
    return plan;
}

// An account without an outcome means the render never reported an end. A finished render with a
// NaN or infinite peak fails as well, while plain silence, with a peak of 0, counts as a success.
bool ListeningFailed(const RenderAccount& account) {
    if (!account.outcome) return true;
    return account.outcome->end != RenderEnd::Finished || !std::isfinite(account.outcome->peak);
}

std::string NoAudioOutputMessage(ListeningWindow window) {
    std::string message =
        "Nessuna uscita audio: manca un dispositivo audio o il server del suono (PulseAudio) non "
        "risponde.";
    if (window == ListeningWindow::Main) {
        message += " «Salva .csd…» e «Copia .csd» funzionano comunque.";
    }
    return message;
}

std::string PlayingCaption(double playedSeconds) {
    // Rounded down, so the count shows whole seconds already played: 2.9 reads as 2.
    return "In ascolto: " + FormatDouble(std::floor(playedSeconds)) + " s; «Ferma» interrompe.";
}

std::string ListeningCaption(const ListeningPlan& plan, const RenderAccount& account,
                             const ListeningPlayback& playback) {
    // Causes are examined from the earliest to the latest: the plan's refusal, the supervisor's
    // stop, the way the render ended, the peak, and at last the verdict. A refused plan returns
    // before `account` is read, so its contents do not matter then.
    if (!plan.refusal.empty()) return plan.refusal;
    const std::string window = PressedIn(plan.texts.window);
    const std::string stopped = "Ascolto fermato (" + window + "): ";
    // Each stop other than None returns its sentence from inside the switch, so the code after it
    // deals with a render that ended by itself.
    switch (account.stop) {
        case SupervisorStop::None:
            break;
        case SupervisorStop::Stopped:
            return "Ascolto fermato.";
        case SupervisorStop::CompileHang:
            return stopped + "Csound non finisce di leggere il testo (fermo da 20 s).";
        case SupervisorStop::PerformanceHang:
            return stopped +
                   "Csound non dà più suono (un ciclo senza fine nel testo?): l'ascolto lo ha "
                   "interrotto.";
        case SupervisorStop::MemoryLimit:
            return stopped + "Csound ha superato il limite di memoria dell'ascolto.";
        // The word "score" passed to ChokedOn is not from Csound: it steers the hint past the
        // orchestra to the passage, or to the table when the passage is empty.
        case SupervisorStop::MissingInclude:
            return stopped +
                   "Csound non apre il file di un #include: " + QuotedLine(account.stopLine) +
                   ChokedOn(plan, "score") + ".";
        case SupervisorStop::Died:
        // A dead renderer and a broken stream read alike to the listener. The signal is added when
        // there is one (0 means none), and so is Csound's line if the messages received before the
        // end contain an error.
        case SupervisorStop::BrokenStream: {
            std::string caption = "Csound si è interrotto (" + window + ")";
            if (account.signal != 0) caption += " con il segnale " + SignalName(account.signal);
            const std::string line = FirstErrorLine(account.messages);
            if (!line.empty()) caption += ": " + QuotedLine(line) + ChokedOn(plan, line);
            return caption + ". Le finestre e i loro testi sono intatti.";
        }
        case SupervisorStop::NotStarted:
            return "Non si può ascoltare: il programma di resa non parte (" + account.stopLine +
                   ").";
    }
    // Requires an outcome whenever `account.stop` is None; unlike ListeningFailed, this does not
    // test for a missing one.
    const RenderOutcomeRecord& outcome = *account.outcome;
    switch (outcome.end) {
        case RenderEnd::Refused:
            return stopped + "il testo chiede di " + RefusedWhat(outcome.refusedCall) +
                   ", e l'ascolto non lo permette (chiamata " + outcome.refusedCall +
                   " rifiutata). Non si è eseguito né scritto nulla.";
        // The same sentence as PlanListening gives, here for a score whose computed length was
        // within the limit but whose sound ran past it.
        case RenderEnd::TooLong:
            return TooLong(plan.texts.window);
        // The expseg warning goes in front of Csound's words, which do not say which note or
        // breakpoint is at fault. It is empty for an ordinary error.
        case RenderEnd::CompileFailed:
            return ExpsegWarning(plan) +
                   (outcome.firstErrorLine.empty()
                        ? "Csound rifiuta il testo (" + window + "): non suona nulla."
                        : "Csound rifiuta il testo (" + window +
                              "): " + QuotedLine(outcome.firstErrorLine) +
                              ChokedOn(plan, outcome.firstErrorLine) + ".");
        case RenderEnd::PerformanceFailed:
            // A refused table is looked for first, because the error reported by the performance
            // may be just a consequence of it. When one is found its line is quoted alone, without
            // the expseg warning.
            if (const std::string table = RefusedTable(account); !table.empty()) {
                return "Csound rifiuta la tabella (" + window + "): " + QuotedLine(table) + ".";
            }
            // If the outcome carries no line, a generic "errore d'esecuzione" is quoted, and
            // ChokedOn adds nothing for the empty line.
            return ExpsegWarning(plan) + "Csound non riesce a suonare il testo (" + window + "): " +
                   QuotedLine(outcome.firstErrorLine.empty() ? std::string("errore d'esecuzione")
                                                             : outcome.firstErrorLine) +
                   ChokedOn(plan, outcome.firstErrorLine) + ".";
        case RenderEnd::Finished:
            break;
    }
    // Must stay ahead of Verdict, whose comparisons and logarithm need a finite peak.
    if (std::isnan(outcome.peak) || std::isinf(outcome.peak)) {
        return "Il suono di Csound trabocca (" + window + "): il picco " +
               std::string(std::isnan(outcome.peak) ? "non è un numero (nan)"
                                                    : "è infinito (inf)") +
               ", e non si ascolta.";
    }
    std::string caption = Verdict(plan, outcome) + TableNotice(account);
    if (!playback.audioFailure.empty()) caption = playback.audioFailure + " " + caption;
    return caption;
}

}  // namespace tivarno
