// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program.hpp"

#include <QLayout>

#include "ui/envelope/envelope_window.hpp"
#include "ui/ftable/ftable_window.hpp"
#include "ui/keeping/file_in_play.hpp"
#include "ui/listening/listening_controls.hpp"
#include "ui/listening/listening_placement.hpp"
#include "ui/main/main_window.hpp"
#include "ui/pictures/preview_envelope_picture.hpp"
#include "ui/widgets/focus_return.hpp"
#include "ui/widgets/message_window.hpp"
#include "ui/widgets/one_line_boxes.hpp"

namespace tivarno {

Program::Program()
    : messages_(std::make_unique<MessageWindow>()),
      main_(std::make_unique<MainWindow>(*messages_)) {
    connect(main_.get(), &MainWindow::fTableRequested, this, &Program::showFTable);
    connect(main_.get(), &MainWindow::envelopeRequested, this, &Program::showEnvelope);
    connect(main_.get(), &MainWindow::exitRequested, this, [this] {
        if (file_->mayEnd()) end();
    });
    // Below the piano roll, where the picture already widened the window; last in the Tab order.
    mainListening_ = new ListeningControls(
        *messages_, [this] { return listeningTexts(); },
        ListeningControls::Buttons::ListenSaveAndCopy, main_.get());
    main_->layout()->addWidget(mainListening_);
    // The window grows by the row, so the output box and the piano roll keep their sizes.
    main_->resize(main_->width(), main_->height() + mainListening_->sizeHint().height() +
                                      main_->layout()->spacing());
    connect(main_.get(), &MainWindow::firstNoteChanged, this, &Program::showFirstNoteOnEnvelope);
    KeepBoxesOnOneLine(*main_);
    file_ = new FileInPlay(*this, *messages_, [this] { return listeningTexts(); });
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
        fTable_ = std::make_unique<FTableWindow>(*messages_);
        // The first note through the built table.
        auto* listening = new ListeningControls(
            *messages_,
            [this] {
                ListeningTexts texts;
                texts.table = fTable_->outputText().toStdString();
                texts.note = main_->firstNote();
                return texts;
            },
            ListeningControls::Buttons::ListenOnly, fTable_.get());
        PlaceUnderPicture(*fTable_, *listening);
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
        envelope_ = std::make_unique<EnvelopeWindow>(*messages_);
        // The first note shaped by the line the box shows (the envelope or the staccato).
        auto* listening = new ListeningControls(
            *messages_,
            [this] {
                ListeningTexts texts;
                texts.envelope = envelope_->outputText().toStdString();
                texts.note = main_->firstNote();
                return texts;
            },
            ListeningControls::Buttons::ListenOnly, envelope_.get());
        PlaceUnderPicture(*envelope_, *listening);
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
    auto* picture = envelope_->findChild<EnvelopePreviewPicture*>();
    if (picture == nullptr) return;
    // A box beyond the double range shows the note with 0 there, as the score would not play it.
    const Result<NoteFields> note = FirstNoteFields(main_->firstNote());
    picture->setNote(note ? *note : NoteFields{{0, 0, 0, 0, 0}});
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
