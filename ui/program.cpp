// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program.hpp"

#include "ui/envelope/envelope_window.hpp"
#include "ui/ftable/ftable_window.hpp"
#include "ui/main/main_window.hpp"
#include "ui/widgets/message_window.hpp"

namespace tivarno {

Program::Program()
    : messages_(std::make_unique<MessageWindow>()),
      main_(std::make_unique<MainWindow>(*messages_)) {
    connect(main_.get(), &MainWindow::fTableRequested, this, &Program::showFTable);
    connect(main_.get(), &MainWindow::envelopeRequested, this, &Program::showEnvelope);
    connect(main_.get(), &MainWindow::exitRequested, this, &Program::end);
    main_->show();
}

Program::~Program() = default;

void Program::showFTable() {
    if (!fTable_) fTable_ = std::make_unique<FTableWindow>(*messages_);
    fTable_->show();
    fTable_->raise();
}

void Program::showEnvelope() {
    if (!envelope_) envelope_ = std::make_unique<EnvelopeWindow>(*messages_);
    envelope_->show();
    envelope_->raise();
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
