// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listening/listening_controls.hpp"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "renderer/render_supervisor.hpp"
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

// The renderer beside the running program: ../libexec/tivarno from its bin folder, installed and
// in the build tree. Test tools started elsewhere name it in TIVARNO_RENDERER.
std::string RendererProgram() {
    if (const char* named = std::getenv("TIVARNO_RENDERER"); named != nullptr && *named != 0) {
        return named;
    }
    return (QCoreApplication::applicationDirPath() + "/../" TIVARNO_RENDERER_DIR
                                                     "/tivarno-renderer")
        .toStdString();
}

// The next press's renderer, started when a press begins so that the next one does not pay for
// the process start (never at the program's start).
std::unique_ptr<RenderProcess>& Spare() {
    static std::unique_ptr<RenderProcess> spare;
    return spare;
}

std::unique_ptr<RenderProcess> StartRenderer(std::string& error) {
    std::unique_ptr<RenderProcess> process = std::move(Spare());
    if (!process || process->ended()) process = RenderProcess::Start(RendererProgram(), error);
    Spare() = RenderProcess::Start(RendererProgram(), error);
    return process;
}

constexpr const char* kListenText = "Ascolta";
constexpr const char* kStopText = "Ferma";

}  // namespace

ListeningControls::ListeningControls(MessageWindow& messages, TextSource source, Buttons buttons,
                                     QWidget* parent)
    : QWidget(parent), messages_(messages), source_(std::move(source)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    QPushButton* listen = Button(this, "CmAscolta", kListenText);
    listen_ = listen;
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

    pump_ = new QTimer(this);
    pump_->setInterval(10);
    connect(pump_, &QTimer::timeout, this, &ListeningControls::pump);
}

ListeningControls::~ListeningControls() {
    QString unused;
    if (playing_) LoadListeningEngine(unused)->stop();
}

bool ListeningControls::isPlaying() const {
    return playing_;
}

bool ListeningControls::isBusy() const {
    return playing_ || render_ != nullptr;
}

void ListeningControls::Ended(void* context, bool toTheEnd) {
    auto* self = static_cast<ListeningControls*>(context);
    self->playing_ = false;
    self->listen_->setText(kListenText);
    if (toTheEnd) emit self->playbackFinished();
}

QString ListeningControls::caption() const {
    return caption_->text();
}

void ListeningControls::showCaption(const QString& text) {
    caption_->setText(text);
    caption_->setToolTip(text);
}

void ListeningControls::stopListening() {
    if (render_) render_->stop();
    render_.reset();
    pump_->stop();
    if (playing_) {
        QString unused;
        LoadListeningEngine(unused)->stop();
    }
    playing_ = false;
    listen_->setText(kListenText);
}

void ListeningControls::listen() {
    if (isBusy()) {
        stopListening();
        showCaption("Ascolto fermato.");
        emit listeningSettled();
        return;
    }
    QString error;
    if (LoadListeningEngine(error) == nullptr) {
        showCaption(error);
        emit listeningSettled();
        return;
    }
    // One reading of the three texts for composing, judging and the caption.
    plan_ = PlanListening(source_());
    if (!plan_.refusal.empty()) {
        showCaption(Text(plan_.refusal));
        emit listeningSettled();
        return;
    }
    std::string failure;
    render_ = StartRenderer(failure);
    if (!render_) {
        RenderAccount account;
        account.stop = SupervisorStop::NotStarted;
        account.stopLine = failure;
        showCaption(Text(ListeningCaption(plan_, account, {})));
        emit listeningSettled();
        return;
    }
    render_->send(plan_.csd);
    pcm_.clear();
    listen_->setText(kStopText);
    showCaption("Csound prepara il suono… «Ferma» lo interrompe.");
    pump_->start();
}

void ListeningControls::pump() {
    if (!render_) return;
    render_->pump();
    float block[4096];
    while (render_->queuedSamples() > 0) {
        const std::size_t taken = render_->take(block, std::size(block));
        for (std::size_t k = 0; k < taken; ++k) {
            // Past full scale the listener hears the sound clipped; a nan plays as silence.
            const float sample = std::isnan(block[k]) ? 0.0f
                                                      : std::clamp(block[k], -kListeningFullScale,
                                                                   kListeningFullScale);
            pcm_.push_back(static_cast<std::int16_t>(std::lround(sample * 32767)));
        }
    }
    if (render_->ended()) settle();
}

void ListeningControls::settle() {
    pump_->stop();
    RenderAccount account = render_->end();
    account.messages = render_->messages();
    render_.reset();
    ListeningPlayback playback;
    if (!ListeningFailed(account)) {
        QString unused;
        const ListeningEngine* engine = LoadListeningEngine(unused);
        // A short silent tail: the sound server reports the end before it has played its queue.
        pcm_.insert(pcm_.end(), static_cast<std::size_t>(kAuditionSampleRate), 0);
        const std::string failure = engine->play(pcm_, kAuditionSampleRate, &Ended, this);
        if (failure.empty()) {
            playing_ = true;
        } else {
            playback.audioFailure = failure == NoAudioOutputMessage(ListeningWindow::Main)
                                        ? NoAudioOutputMessage(plan_.texts.window)
                                        : failure;
        }
    }
    std::vector<std::int16_t>().swap(pcm_);
    listen_->setText(playing_ ? kStopText : kListenText);
    showCaption(Text(ListeningCaption(plan_, account, playback)));
    emit listeningSettled();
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
