// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program.hpp"

#include <malloc.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <array>

#include "audition/designer_sound.hpp"
#include "ui/envelope/envelope_window.hpp"
#include "ui/file_in_play.hpp"
#include "ui/ftable/ftable_window.hpp"
#include "ui/keeping/open_dialog.hpp"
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
    {{MainMenu::File, "MnOrchestra", "Orchestra…"}, &Program::chooseOrchestra},
    {{MainMenu::File, "MnStrumentoProva", "Strumento di prova"}, &Program::useTestInstrument},
    {{MainMenu::File, "MnEsportaMidi", "Esporta MIDI…"}, &Program::exportMidi},
    {{MainMenu::File, "MnEsportaMusicXml", "Esporta MusicXML…"}, &Program::exportMusicXml},
    {{MainMenu::File, "MnEsportaWav", "Esporta WAV…"}, &Program::exportWav},
    {{MainMenu::File, "MnEsportaTutto", "Esporta tutto…"}, &Program::exportAll},
    {{MainMenu::File, {}, {}}, nullptr},
    {{MainMenu::File, "MnEsci", "Esci", QKeyCombination(Qt::CTRL, Qt::Key_Q)}, &Program::leave},
    {{MainMenu::Listening, "MnAscolta", "Ascolta", kListenShortcut}, &Program::listen},
    {{MainMenu::Listening, "MnRipeti", "Ripeti", kRepeatShortcut, true}, &Program::repeat},
});

// A caption tells of the texts as they are now: a change of the output box of `window`, which
// the row plays, clears it (and has a repetition rendered ahead checked against the texts).
template <typename Window>
void ClearOnChange(ListeningControls& row, Window& window) {
    QObject::connect(&window, &Window::outputChanged, &row, &ListeningControls::textsChanged);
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
    orchestraLine_ = new QLabel(mainListening_);
    orchestraLine_->setObjectName("LbOrchestra");
    mainListening_->addUnderButtons(*orchestraLine_);
    // The playhead follows what the main window plays, over its piano roll.
    auto* playhead = new PlayheadOverlay(main_->passagePicture());
    connect(mainListening_, &ListeningControls::playheadMoved, playhead, &PlayheadOverlay::follow);
    connect(mainListening_, &ListeningControls::playheadGone, playhead, &PlayheadOverlay::clear);
    for (const ProgramAction& entry : kMenuActions) {
        if (QAction* action = main_->addMenuItem(entry.item)) {
            connect(action, &QAction::triggered, this, entry.run);
            if (entry.run == &Program::listen) mainListening_->pressThrough(*action);
            // The menu's "Ripeti" and the row's stay in step.
            if (entry.run == &Program::repeat) {
                repeatAction_ = action;
                connect(mainListening_, &ListeningControls::repeatingChanged, action,
                        &QAction::setChecked);
            }
        }
    }
    ClearOnChange(*mainListening_, *main_);
    // Without a passage the main window plays its first note.
    connect(main_.get(), &MainWindow::firstNoteChanged, mainListening_,
            &ListeningControls::textsChanged);
    // The passage box decides what the designers play, and so the note the envelope is drawn on.
    connect(main_.get(), &MainWindow::outputChanged, this, &Program::showDesignerNotesOnEnvelope);
    KeepBoxesOnOneLine(*main_);
    file_ = new FileInPlay(*this, *messages_, [this] { return listeningTexts(); });
    wavExport_ = new WavExport(*messages_, *main_);
    exportAll_ = new ExportAll([this](const QString& path) { return file_->saveTo(path); },
                               *wavExport_, *messages_, *main_);
    main_->show();
    // What building the windows used and freed (the window icon's copies for X11 above all)
    // goes back to the system before the first paint, instead of staying in the heap for good.
    QTimer::singleShot(0, this, [] { malloc_trim(0); });
}

Program::~Program() = default;

void Program::showFTable() {
    createFTable();
    fTable_->show();
    fTable_->raise();
}

FTableWindow& Program::createFTable() {
    if (!fTable_) {
        // The passage, or the designers' note, through the built table.
        auto* listening = new ListeningControls(
            *messages_,
            [this] {
                ListeningTexts texts = designerTexts();
                texts.table = fTable_->outputText().toStdString();
                texts.window = ListeningWindow::Table;
                return throughOrchestra(std::move(texts));
            },
            ListeningControls::Buttons::ListenOnly);
        fTable_ = std::make_unique<FTableWindow>(*messages_, *listening);
        ClearOnChange(*listening, *fTable_);
        ClearOnChange(*listening, *main_);
        ClearOnChange(*mainListening_, *fTable_);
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
        // The passage, or the designers' note, shaped by the line the box shows (the envelope or
        // the staccato).
        auto* listening = new ListeningControls(
            *messages_,
            [this] {
                ListeningTexts texts = designerTexts();
                texts.envelope = envelope_->outputText().toStdString();
                texts.window = ListeningWindow::Envelope;
                return throughOrchestra(std::move(texts));
            },
            ListeningControls::Buttons::ListenOnly);
        envelope_ = std::make_unique<EnvelopeWindow>(*messages_, *listening);
        ClearOnChange(*listening, *envelope_);
        ClearOnChange(*listening, *main_);
        ClearOnChange(*mainListening_, *envelope_);
        showDesignerNotesOnEnvelope();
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
    // Read afresh at every press: an edit made in an editor is heard at the next one.
    texts.orchestra = ReadOrchestra(orchestra_);
    return texts;
}

ListeningTexts Program::designerTexts() const {
    return DesignerTexts(main_->outputText().toStdString());
}

ListeningTexts Program::throughOrchestra(ListeningTexts own) const {
    if (orchestra_.path.isEmpty()) return own;
    ListeningTexts all = listeningTexts();
    // Without a passage the designers' own note plays, as their caption says.
    all.note = own.note;
    all.window = own.window;
    return all;
}

void Program::chooseOrchestra() {
    const QString path = AskOpenPath(main_.get(), kOrchestraChoice);
    if (path.isEmpty()) return;
    const std::optional<ListeningOrchestra> read = ReadOrchestra({path, {}, {}});
    if (!read->unreadable.empty()) {
        messages_->showMessage(QString::fromStdString(read->unreadable));
        return;
    }
    useOrchestra({path, {}, {}});
}

void Program::useTestInstrument() {
    useOrchestra({});
}

void Program::useOrchestra(OrchestraChoice choice) {
    orchestra_ = std::move(choice);
    showOrchestra();
    // A repetition rendered ahead with the old orchestra is rendered again.
    mainListening_->textsChanged();
}

void Program::showOrchestra() {
    if (orchestra_.path.isEmpty()) {
        orchestraLine_->clear();
        orchestraLine_->setToolTip({});
        return;
    }
    QString line = "Orchestra: " + QFileInfo(orchestra_.path).fileName();
    QString tip = orchestra_.path;
    if (!orchestra_.sessionFile.isEmpty()) {
        line += " (sessione)";
        tip += "\nIl file non esiste più: suona il testo <CsInstruments> salvato in " +
               orchestra_.sessionFile + ".";
    }
    // One line in the room the row gives it, whatever the name's length; the tooltip has it all.
    orchestraLine_->setText(
        orchestraLine_->fontMetrics().elidedText(line, Qt::ElideMiddle, mainListening_->width()));
    orchestraLine_->setToolTip(tip);
}

void Program::showDesignerNotesOnEnvelope() {
    if (!envelope_) return;
    const ListeningTexts texts = designerTexts();
    // A passage whose notes cannot be read keeps the notes drawn before: Csound says more.
    envelope_->showNotes(PlayedNotes(texts.passage, texts.note), DrawnNoteName(texts));
}

void Program::listen() {
    mainListening_->listen();
}

void Program::repeat() {
    mainListening_->setRepeating(repeatAction_->isChecked());
}

void Program::saveCsd() {
    file_->saveAs();
}

void Program::copyCsd() {
    mainListening_->copy();
}

void Program::showSaved(const QString& path) {
    mainListening_->showSaved(path);
    const std::optional<ListeningOrchestra> orchestra = ReadOrchestra(orchestra_);
    if (!orchestra || !IncludesRelativeFiles(orchestra->instruments)) return;
    const QString folder = QString::fromStdString(orchestra->folder);
    if (QFileInfo(path).absoluteDir() == QDir(folder)) return;
    messages_->showMessage("«" + QFileInfo(path).fileName() +
                           "» include file per percorso relativo (#include) dell'orchestra «" +
                           QString::fromStdString(orchestra->name) +
                           "»: suona solo accanto a quei file, nella cartella «" + folder + "».");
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
