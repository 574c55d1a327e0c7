// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listening/listening_controls.hpp"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>

#include "ui/listening/listening_engine.hpp"
#include "ui/listening/save_dialog.hpp"
#include "ui/widgets/message_window.hpp"

namespace tivarno {
namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter keeps pressing the window's default button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

ListeningControls::ListeningControls(MessageWindow& messages, TextSource source, Buttons buttons,
                                     QWidget* parent)
    : QWidget(parent), messages_(messages), source_(std::move(source)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    QPushButton* listen = Button(this, "CmAscolta", "Ascolta");
    // The designers keep their Tab cycle as it always was, so the keyboard reaches "Ascolta"
    // through its shortcut, the same in every window.
    listen->setShortcut(kListenShortcut);
    listen->setToolTip("Ascolta (Ctrl+L)");
    connect(listen, &QPushButton::clicked, this, &ListeningControls::listen);
    row->addWidget(listen, 0, Qt::AlignTop);
    if (buttons == Buttons::ListenSaveAndCopy) {
        QPushButton* save = Button(this, "CmSalvaCsd", "Salva .csd…");
        connect(save, &QPushButton::clicked, this, &ListeningControls::save);
        row->addWidget(save, 0, Qt::AlignTop);
        QPushButton* copy = Button(this, "CmCopiaCsd", "Copia .csd");
        connect(copy, &QPushButton::clicked, this, &ListeningControls::copy);
        row->addWidget(copy, 0, Qt::AlignTop);
    }

    caption_ = new QLabel(this);
    caption_->setObjectName("LbAscolto");
    caption_->setTextFormat(Qt::PlainText);
    caption_->setWordWrap(true);
    caption_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(caption_, 1);
}

ListeningControls::~ListeningControls() {
    QString unused;
    if (playing_) LoadListeningEngine(unused)->stop();
}

bool ListeningControls::isPlaying() const {
    return playing_;
}

void ListeningControls::Ended(void* context, bool toTheEnd) {
    auto* self = static_cast<ListeningControls*>(context);
    self->playing_ = false;
    if (toTheEnd) emit self->playbackFinished();
}

QString ListeningControls::caption() const {
    return caption_->text();
}

void ListeningControls::showCaption(const QString& text) {
    caption_->setText(text);
    caption_->setToolTip(text);
}

void ListeningControls::pressThrough(QAction& action) {
    auto* listen = findChild<QPushButton*>("CmAscolta");
    listen->setShortcut({});
    disconnect(listen, &QPushButton::clicked, this, &ListeningControls::listen);
    connect(listen, &QPushButton::clicked, &action, &QAction::trigger);
}

void ListeningControls::listen() {
    QString error;
    const ListeningEngine* engine = LoadListeningEngine(error);
    if (engine == nullptr) {
        showCaption(error);
        return;
    }
    if (playing_) {
        engine->stop();
        return;
    }
    const ListeningTake take = PrepareListening(source_(), engine->render);
    showCaption(Text(take.caption));
    if (take.pcm.empty()) return;
    const std::string failure = engine->play(take.pcm, kAuditionSampleRate, &Ended, this);
    if (failure.empty()) {
        playing_ = true;
    } else {
        showCaption(Text(failure));
    }
}

void ListeningControls::save() {
    const Result<std::string> csd = ListeningCsd(source_());
    if (!csd) {
        messages_.showMessage(Text(OverflowMessage(csd.failure())));
        return;
    }
    const QString path = AskSavePath(window());
    if (path.isEmpty()) return;
    const QByteArray bytes(csd->data(), static_cast<qsizetype>(csd->size()));
    if (const std::optional<QString> failure = SaveAtomically(path, bytes)) {
        messages_.showMessage(*failure);
        return;
    }
    showCaption("Salvato in «" + QFileInfo(path).fileName() + "».");
    caption_->setToolTip(path);
}

void ListeningControls::copy() {
    const Result<std::string> csd = ListeningCsd(source_());
    if (!csd) {
        messages_.showMessage(Text(OverflowMessage(csd.failure())));
        return;
    }
    QGuiApplication::clipboard()->setText(Text(*csd));
    showCaption("Il .csd è negli appunti.");
}

}  // namespace tivarno
