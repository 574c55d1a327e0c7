// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program.hpp"

#include <QAction>
#include <array>

#include "ui/envelope/envelope_window.hpp"
#include "ui/ftable/ftable_window.hpp"
#include "ui/keeping/file_in_play.hpp"
#include "ui/listening/listening_controls.hpp"
#include "ui/listening/wav_export.hpp"
#include "ui/main/export_all.hpp"
#include "ui/main/main_menus.hpp"
#include "ui/main/main_window.hpp"
#include "ui/main/notation_export.hpp"
#include "ui/pictures/playhead_overlay.hpp"
#include "ui/pictures/preview_passage_picture.hpp"
#include "ui/widgets/focus_return.hpp"
#include "ui/widgets/message_window.hpp"
#include "ui/widgets/one_line_boxes.hpp"
#include "ui/widgets/output_box.hpp"

namespace tivarno {
namespace {

// An entry of the main window's menus and what choosing it does.
struct ProgramAction {
    MenuItem item;
    void (Program::*run)();
};

// The main window's menus, in order: a new action is one row here.
constexpr std::array kMenuActions = std::to_array<ProgramAction>({
    {{MainMenu::File, "MnNuovo", "Nuovo", QKeyCombination(Qt::CTRL, Qt::Key_N)},
     &Program::startNew},
    {{MainMenu::File, "MnApri", "Apri…", QKeyCombination(Qt::CTRL, Qt::Key_O)}, &Program::open},
    {{MainMenu::File, "MnSalva", "Salva", QKeyCombination(Qt::CTRL, Qt::Key_S)}, &Program::save},
    {{MainMenu::File, "MnSalvaCsd", "Salva come…",
      QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_S)},
     &Program::saveCsd},
    {{MainMenu::File, "MnCopiaCsd", "Copia .csd"}, &Program::copyCsd},
    {{MainMenu::File, "MnEsportaMidi", "Esporta MIDI…"}, &Program::exportMidi},
    {{MainMenu::File, "MnEsportaMusicXml", "Esporta MusicXML…"}, &Program::exportMusicXml},
    {{MainMenu::File, "MnEsportaWav", "Esporta WAV…"}, &Program::exportWav},
    {{MainMenu::File, "MnEsportaTutto", "Esporta tutto…"}, &Program::exportAll},
    {{MainMenu::File, {}, {}}, nullptr},
    {{MainMenu::File, "MnEsci", "Esci", QKeyCombination(Qt::CTRL, Qt::Key_Q)}, &Program::leave},
    {{MainMenu::Listening, "MnAscolta", "Ascolta", kListenShortcut}, &Program::listen},
    {{MainMenu::Listening, "MnRipeti", "Ripeti", kRepeatShortcut, true}, &Program::repeat},
});

// A caption tells of the texts as they are now: a change of `window`'s output box, or of the
// first note, clears it (and has a repetition rendered ahead checked against them).
void ClearOnChange(ListeningControls& row, QWidget& window, MainWindow& main) {
    for (OutputBox* box : window.findChildren<OutputBox*>()) {
        if (box->window() == &window)
            QObject::connect(box, &OutputBox::textChanged, &row, &ListeningControls::textsChanged);
    }
    QObject::connect(&main, &MainWindow::firstNoteChanged, &row, &ListeningControls::textsChanged,
                     Qt::UniqueConnection);
}

}  // namespace

Program::Program()
    : messages_(std::make_unique<MessageWindow>()),
      main_(std::make_unique<MainWindow>(*messages_)) {
    connect(main_.get(), &MainWindow::fTableRequested, this, &Program::showFTable);
    connect(main_.get(), &MainWindow::envelopeRequested, this, &Program::showEnvelope);
    connect(main_.get(), &MainWindow::exitRequested, this, &Program::leave);
    // Below the piano roll, beside the form; last in the Tab order.
    mainListening_ = new ListeningControls(
        *messages_, [this] { return listeningTexts(); },
        ListeningControls::Buttons::ListenSaveAndCopy, main_.get());
    main_->addUnderPicture(*mainListening_);
    connect(mainListening_, &ListeningControls::saveRequested, this, &Program::saveCsd);
    // The playhead follows what the main window plays, over its piano roll.
    auto* playhead = new PlayheadOverlay(*main_->findChild<PassagePreviewPicture*>());
    connect(mainListening_, &ListeningControls::playheadMoved, playhead,
            &PlayheadOverlay::showTime);
    connect(mainListening_, &ListeningControls::playheadGone, playhead, &PlayheadOverlay::clear);
    for (const ProgramAction& entry : kMenuActions) {
        if (QAction* action = main_->addMenuItem(entry.item))
            connect(action, &QAction::triggered, this, entry.run);
    }
    mainListening_->pressThrough(*main_->findChild<QAction*>("MnAscolta"));
    // The menu's "Ripeti" and the row's stay in step.
    connect(mainListening_, &ListeningControls::repeatingChanged,
            main_->findChild<QAction*>("MnRipeti"), &QAction::setChecked);
    ClearOnChange(*mainListening_, *main_, *main_);
    connect(main_.get(), &MainWindow::firstNoteChanged, this, &Program::showFirstNoteOnEnvelope);
    KeepBoxesOnOneLine(*main_);
    file_ = new FileInPlay(*this, *messages_, [this] { return listeningTexts(); });
    wavExport_ = new WavExport(*messages_, *main_);
    exportAll_ = new ExportAll(*file_, *wavExport_, *messages_, *main_);
    main_->show();
}

Program::~Program() = default;

void Program::showFTable() {
    createFTable();
    fTable_->show();
    fTable_->raise();
}

FTableWindow& Program::createFTable() {
    if (!fTable_) {
        // The first note through the built table.
        auto* listening = new ListeningControls(
            *messages_,
            [this] {
                ListeningTexts texts;
                texts.table = fTable_->outputText().toStdString();
                texts.note = main_->firstNote();
                texts.window = ListeningWindow::Table;
                return texts;
            },
            ListeningControls::Buttons::ListenOnly);
        fTable_ = std::make_unique<FTableWindow>(*messages_, *listening);
        ClearOnChange(*listening, *fTable_, *main_);
        ClearOnChange(*mainListening_, *fTable_, *main_);
        KeepBoxesOnOneLine(*fTable_);
        ReturnFocusWhenShownAgain(*fTable_);
    }
    return *fTable_;
}

void Program::showEnvelope() {
    createEnvelope();
    envelope_->show();
    envelope_->raise();
}

EnvelopeWindow& Program::createEnvelope() {
    if (!envelope_) {
        // The first note shaped by the line the box shows (the envelope or the staccato).
        auto* listening = new ListeningControls(
            *messages_,
            [this] {
                ListeningTexts texts;
                texts.envelope = envelope_->outputText().toStdString();
                texts.note = main_->firstNote();
                texts.window = ListeningWindow::Envelope;
                return texts;
            },
            ListeningControls::Buttons::ListenOnly);
        envelope_ = std::make_unique<EnvelopeWindow>(*messages_, *listening);
        ClearOnChange(*listening, *envelope_, *main_);
        ClearOnChange(*mainListening_, *envelope_, *main_);
        showFirstNoteOnEnvelope();
        KeepBoxesOnOneLine(*envelope_);
        ReturnFocusWhenShownAgain(*envelope_);
    }
    return *envelope_;
}

void Program::closeDesigners() {
    envelope_.reset();
    fTable_.reset();
}

ListeningTexts Program::listeningTexts() const {
    ListeningTexts texts;
    texts.passage = main_->outputText().toStdString();
    if (fTable_) texts.table = fTable_->outputText().toStdString();
    if (envelope_) texts.envelope = envelope_->outputText().toStdString();
    texts.note = main_->firstNote();
    return texts;
}

void Program::showFirstNoteOnEnvelope() {
    if (!envelope_) return;
    // A box beyond the double range shows the note with 0 there, as the score would not play it.
    const Result<NoteFields> note = FirstNoteFields(main_->firstNote());
    envelope_->showNotes({note ? *note : NoteFields{{0, 0, 0, 0, 0}}});
}

void Program::listen() {
    mainListening_->listen();
}

void Program::repeat() {
    mainListening_->setRepeating(main_->findChild<QAction*>("MnRipeti")->isChecked());
}

void Program::saveCsd() {
    file_->saveAs();
}

void Program::copyCsd() {
    mainListening_->copy();
}

void Program::showSaved(const QString& path) {
    mainListening_->showSaved(path);
}

void Program::exportMidi() {
    ExportNotation(NotationFormat::Midi, main_->outputText().toStdString(), *main_, *messages_);
}

void Program::exportMusicXml() {
    ExportNotation(NotationFormat::MusicXml, main_->outputText().toStdString(), *main_, *messages_);
}

void Program::exportWav() {
    wavExport_->start(listeningTexts());
}

void Program::exportAll() {
    exportAll_->start(listeningTexts());
}

void Program::startNew() {
    file_->startNew();
}

void Program::open() {
    file_->open();
}

void Program::save() {
    file_->save();
}

void Program::leave() {
    if (file_->mayEnd()) end();
}

void Program::end() {
    if (ended_) return;
    ended_ = true;
    if (envelope_) envelope_->hide();
    if (fTable_) fTable_->hide();
    messages_->hide();
    main_->hide();
    emit ended();
}

}  // namespace tivarno
