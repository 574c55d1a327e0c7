// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listening/listening_controls.hpp"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "renderer/render_supervisor.hpp"
#include "ui/listening/listening_engine.hpp"
#include "ui/listening/sound_output.hpp"
#include "ui/widgets/message_window.hpp"
#include "ui/widgets/status_caption.hpp"
#include "ui/widgets/text.hpp"

namespace tivarno {
namespace {

// The caption's room, whatever it says: a longer one moves nothing.
constexpr int kCaptionLines = 3;

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter keeps pressing the window's default button.
    button->setAutoDefault(false);
    return button;
}

std::string& RendererOverride() {
    static std::string path;
    return path;
}

// The next press's renderer, started when a press begins so that the next one does not pay for
// the process start (never at the program's start).
std::unique_ptr<RenderProcess>& Spare() {
    static std::unique_ptr<RenderProcess> spare;
    return spare;
}

std::unique_ptr<RenderProcess> StartRenderer(std::string& error) {
    std::unique_ptr<RenderProcess> process = std::move(Spare());
    if (!process) process = RenderProcess::Start(RendererProgram(), error);
    std::string unused;
    Spare() = RenderProcess::Start(RendererProgram(), unused);
    return process;
}

constexpr const char* kListenText = "Ascolta";
constexpr const char* kStopText = "Ferma";

}  // namespace

void UseRendererProgram(const std::string& path) {
    RendererOverride() = path;
}

// The renderer beside the running program: ../libexec/tivarno from its bin folder, installed and
// in the build tree.
std::string RendererProgram() {
    if (!RendererOverride().empty()) return RendererOverride();
    return (QCoreApplication::applicationDirPath() + "/../" TIVARNO_RENDERER_DIR
                                                     "/tivarno-renderer")
        .toStdString();
}

ListeningControls::ListeningControls(MessageWindow& messages, TextSource source, Buttons buttons,
                                     QWidget* parent)
    : QWidget(parent), messages_(messages), source_(std::move(source)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    row_ = row;
    row->setSpacing(6);
    column->addLayout(row);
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
        connect(save, &QPushButton::clicked, this, &ListeningControls::saveRequested);
        row->addWidget(save, 0, Qt::AlignTop);
        QPushButton* copy = Button(this, "CmCopiaCsd", "Copia .csd");
        connect(copy, &QPushButton::clicked, this, &ListeningControls::copy);
        row->addWidget(copy, 0, Qt::AlignTop);
    }

    caption_ = new StatusCaption(kCaptionLines, this);
    caption_->setObjectName("LbAscolto");
    // Beside the lone "Ascolta"; under the three buttons of the main window, across their row.
    if (buttons == Buttons::ListenOnly) {
        row->addWidget(caption_, 1);
    } else {
        row->addStretch(1);
        column->addWidget(caption_);
    }

    pump_ = new QTimer(this);
    pump_->setInterval(10);
    connect(pump_, &QTimer::timeout, this, &ListeningControls::pump);
}

ListeningControls::~ListeningControls() = default;

bool ListeningControls::isPlaying() const {
    return output_ != nullptr && output_->state() == SoundOutputState::Playing;
}

bool ListeningControls::isBusy() const {
    return render_ != nullptr || isPlaying();
}

QString ListeningControls::caption() const {
    return caption_->text();
}

void ListeningControls::showCaption(const QString& text) {
    caption_->announce(text);
    caption_->setToolTip(text);
}

void ListeningControls::stopListening() {
    if (render_) render_->stop();
    render_.reset();
    if (output_) output_->stop();
    output_.reset();
    pump_->stop();
    listen_->setText(kListenText);
}

void ListeningControls::addBesideButtons(QWidget& widget) {
    // The widget takes the room after the buttons, which the row's stretch held until now.
    for (int at = 0; at < row_->count(); ++at) {
        if (row_->itemAt(at)->spacerItem() != nullptr) row_->setStretch(at, 0);
    }
    widget.setSizePolicy(QSizePolicy::Ignored, widget.sizePolicy().verticalPolicy());
    row_->addWidget(&widget, 1, Qt::AlignVCenter);
}

void ListeningControls::clearCaption() {
    showCaption({});
}

void ListeningControls::pressThrough(QAction& action) {
    listen_->setShortcut({});
    disconnect(listen_, &QPushButton::clicked, this, &ListeningControls::listen);
    connect(listen_, &QPushButton::clicked, &action, &QAction::trigger);
}

void ListeningControls::listen() {
    if (isBusy()) {
        // A second press stops at once; the caption says so. Stopped is an outcome too.
        stopListening();
        showCaption("Ascolto fermato.");
        emit listeningSettled();
        return;
    }
    if (const Attempt<const ListeningEngine*> engine = LoadListeningEngine(); !engine) {
        showCaption(engine.failure().message);
        emit listeningSettled();
        return;
    }
    // One reading of the three texts for composing, judging and the caption.
    plan_ = PlanListening(source_());
    account_.reset();
    playback_ = {};
    verdict_.clear();
    drained_ = false;
    output_.reset();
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
    render_->send(plan_.csd, plan_.folder);
    listen_->setText(kStopText);
    showCaption("Csound prepara il suono… «Ferma» lo interrompe.");
    pump_->start();
}

void ListeningControls::pump() {
    if (render_) {
        render_->pump();
        if (!output_ && playback_.audioFailure.empty() && render_->format()) {
            const SoundBlockFormat& format = *render_->format();
            std::string error;
            output_ = OpenSoundOutput(
                {static_cast<int>(std::lround(format.sampleRate)), format.channels}, error);
            if (!output_) {
                // The designers have no save or copy button to name.
                playback_.audioFailure = error == NoAudioOutputMessage(ListeningWindow::Main)
                                             ? NoAudioOutputMessage(plan_.texts.window)
                                             : error;
            }
        }
        const std::size_t channels = render_->format() ? render_->format()->channels : 2;
        float block[8192];
        while (render_->queuedSamples() > 0) {
            std::size_t wanted = std::size(block) / channels * channels;
            if (output_) wanted = std::min(wanted, output_->room() * channels);
            if (wanted == 0) break;
            const std::size_t taken = render_->take(block, wanted);
            for (std::size_t k = 0; k < taken; ++k) {
                // Past full scale the listener hears the sound clipped; a nan plays as silence.
                block[k] = std::isnan(block[k])
                               ? 0.0f
                               : std::clamp(block[k], -kListeningFullScale, kListeningFullScale);
            }
            if (output_) output_->write(block, taken / channels);
        }
        // The outcome arrives as soon as Csound stops, well before the sound has played.
        if (!account_ && (render_->ended() || render_->outcome())) {
            account_ = render_->end();
            settle();
            if (!output_ || ListeningFailed(*account_)) {
                finish();
                return;
            }
        }
        if (render_ && render_->ended() && render_->queuedSamples() == 0) {
            render_.reset();
            if (output_ && !drained_) {
                output_->drain();
                drained_ = true;
            }
        }
    }
    if (!output_) return;
    switch (output_->state()) {
        case SoundOutputState::Playing:
            if (account_) {
                showCaption(verdict_ + " " + Text(PlayingCaption(output_->playedSeconds())));
            }
            break;
        case SoundOutputState::Finished:
            finish();
            emit playbackFinished();
            break;
        case SoundOutputState::Lost:
            playback_.audioFailure = output_->lostReason();
            if (account_) verdict_ = Text(ListeningCaption(plan_, *account_, playback_));
            finish();
            break;
        case SoundOutputState::Stopped:
            finish();
            break;
    }
}

void ListeningControls::settle() {
    account_->messages = render_->messages();
    verdict_ = Text(ListeningCaption(plan_, *account_, playback_));
    showCaption(verdict_);
    emit listeningSettled();
}

void ListeningControls::finish() {
    if (output_ && output_->state() == SoundOutputState::Playing) output_->stop();
    output_.reset();
    render_.reset();
    pump_->stop();
    listen_->setText(kListenText);
    if (!verdict_.isEmpty()) showCaption(verdict_);
}

void ListeningControls::showSaved(const QString& path) {
    showCaption("Salvato in «" + QFileInfo(path).fileName() + "».");
    caption_->setToolTip(path);
}

void ListeningControls::copy() {
    const auto csd = ListeningCsd(source_());
    if (!csd) {
        messages_.showMessage(Text(csd.failure().message));
        return;
    }
    QGuiApplication::clipboard()->setText(Text(*csd));
    showCaption("Il .csd è negli appunti.");
}

}  // namespace tivarno
