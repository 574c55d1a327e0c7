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
constexpr const char* kStoppedText = "Ascolto fermato.";

// The least time between two renders ahead that changes of the texts start.
constexpr qint64 kReplanPauseMs = 100;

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
    column_ = column;
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    column->addLayout(row);
    QPushButton* listen = Button(this, "CmAscolta", kListenText);
    listen_ = listen;
    // The designers keep their Tab cycle as it always was, so the keyboard reaches "Ascolta"
    // through its shortcut, the same in every window.
    listen->setShortcut(kListenShortcut);
    if (buttons == Buttons::ListenOnly) listen->setFocusPolicy(Qt::ClickFocus);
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
        // After the row's first three, which keep their places.
        repeat_ = Button(this, "CmRipeti", "Ripeti");
        repeat_->setCheckable(true);
        repeat_->setToolTip("Ripeti: suona il passaggio ancora e ancora (Ctrl+R)");
        connect(repeat_, &QPushButton::clicked, this, &ListeningControls::setRepeating);
        row->addWidget(repeat_, 0, Qt::AlignTop);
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
    return render_ != nullptr || next_.render != nullptr || isPlaying();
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
    next_ = {};
    if (output_) output_->stop();
    output_.reset();
    pump_->stop();
    listen_->setText(kListenText);
    endRepeating();
    emit playheadGone();
}

void ListeningControls::addUnderButtons(QWidget& widget) {
    widget.setSizePolicy(QSizePolicy::Ignored, widget.sizePolicy().verticalPolicy());
    column_->insertWidget(1, &widget);
}

void ListeningControls::clearCaption() {
    showCaption({});
}

void ListeningControls::textsChanged() {
    clearCaption();
    textsChanged_ = true;
}

void ListeningControls::showRepeating() {
    if (repeat_ != nullptr && repeat_->isChecked() != repeating_) {
        const QSignalBlocker quiet(repeat_);
        repeat_->setChecked(repeating_);
    }
    emit repeatingChanged(repeating_);
}

void ListeningControls::endRepeating() {
    next_ = {};
    if (!repeating_) return;
    repeating_ = false;
    showRepeating();
}

void ListeningControls::setRepeating(bool on) {
    if (on == repeating_) {
        showRepeating();
        return;
    }
    if (!on) {
        const bool busy = isBusy();
        endRepeating();
        if (busy) {
            stopListening();
            showCaption(kStoppedText);
            emit listeningSettled();
        }
        return;
    }
    repeating_ = true;
    showRepeating();
    if (!isBusy()) {
        listen();
        return;
    }
    // The sound under way repeats; its outcome, when already told, is this click's too.
    if (settled_) emit listeningSettled();
}

void ListeningControls::pressThrough(QAction& action) {
    listen_->setShortcut({});
    disconnect(listen_, &QPushButton::clicked, this, &ListeningControls::listen);
    connect(listen_, &QPushButton::clicked, &action, &QAction::trigger);
}

void ListeningControls::listen() {
    if (isBusy()) {
        // A second press stops at once, repetitions too; the caption says so. Stopped is an
        // outcome too.
        stopListening();
        showCaption(kStoppedText);
        emit listeningSettled();
        return;
    }
    startListening();
    // Nothing is to play: nothing repeats either.
    if (!isBusy()) endRepeating();
}

void ListeningControls::startListening() {
    settled_ = false;
    next_ = {};
    written_ = 0;
    repetitions_.clear();
    if (const Attempt<const ListeningEngine*> engine = LoadListeningEngine(); !engine) {
        showCaption(engine.failure().message);
        emit listeningSettled();
        return;
    }
    // One reading of the three texts for composing, judging and the caption.
    plan_ = PlanListening(source_());
    repetitions_.push_back({0, QString::fromStdString(plan_.texts.passage)});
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
            streamRate_ = static_cast<int>(std::lround(format.sampleRate));
            streamChannels_ = format.channels;
            output_ = OpenSoundOutput({streamRate_, streamChannels_}, error);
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
            if (output_) written_ += output_->write(block, taken / channels);
        }
        // The outcome arrives as soon as Csound stops, well before the sound has played.
        if (!account_ && (render_->ended() || render_->outcome())) {
            account_ = render_->end();
            settle();
            if (!output_ || ListeningFailed(*account_)) {
                endRepeating();
                finish();
                return;
            }
        }
        if (render_ && render_->ended() && render_->queuedSamples() == 0) render_.reset();
    }
    if (repeating_ && output_ && !drained_) {
        // A burst of changes (typing in a box) starts a renderer now and then, not at each one.
        planNext(textsChanged_ && sincePlanned_.hasExpired(kReplanPauseMs));
        pumpNext();
    }
    // The repetition's last samples are queued: the next one follows once the queue has run
    // down to the lead, late enough for the texts changed meanwhile to be heard in it.
    if (!render_ && output_ && !drained_ &&
        static_cast<double>(written_) / streamRate_ - output_->playedSeconds() <=
            kRepetitionLeadSeconds &&
        takeNext() == NextTaken::None) {
        output_->drain();
        drained_ = true;
    }
    if (!output_) return;
    switch (output_->state()) {
        case SoundOutputState::Playing:
            movePlayhead();
            if (account_) {
                showCaption(verdict_ + " " + Text(PlayingCaption(output_->playedSeconds())));
            }
            break;
        case SoundOutputState::Finished:
            finish();
            emit playbackFinished();
            // A repetition that could not follow on this stream (a sound of another rate or
            // channels), or "Ripeti" checked after the sound's end was queued: it starts afresh.
            if (repeating_) listen();
            break;
        case SoundOutputState::Lost:
            playback_.audioFailure = output_->lostReason();
            if (account_) verdict_ = Text(ListeningCaption(plan_, *account_, playback_));
            endRepeating();
            finish();
            break;
        case SoundOutputState::Stopped:
            endRepeating();
            finish();
            break;
    }
}

void ListeningControls::settle() {
    account_->messages = render_->messages();
    verdict_ = Text(ListeningCaption(plan_, *account_, playback_));
    showCaption(verdict_);
    if (settled_) return;
    settled_ = true;
    emit listeningSettled();
}

void ListeningControls::finish() {
    if (output_ && output_->state() == SoundOutputState::Playing) output_->stop();
    output_.reset();
    render_.reset();
    pump_->stop();
    listen_->setText(kListenText);
    next_ = {};
    emit playheadGone();
    if (!verdict_.isEmpty()) showCaption(verdict_);
}

void ListeningControls::planNext(bool reread) {
    if (next_.planned && !reread) return;
    textsChanged_ = false;
    ListeningPlan plan = PlanListening(source_());
    if (next_.planned && plan.csd == next_.plan.csd && plan.refusal == next_.plan.refusal) return;
    // Rendered ahead from texts that are no longer those the windows show: thrown away.
    next_ = {};
    next_.plan = std::move(plan);
    next_.planned = true;
    sincePlanned_.start();
    if (!next_.plan.refusal.empty()) {
        next_.failed = true;
        verdict_ = Text(next_.plan.refusal);
        return;
    }
    std::string failure;
    next_.render = StartRenderer(failure);
    if (!next_.render) {
        next_.failed = true;
        RenderAccount account;
        account.stop = SupervisorStop::NotStarted;
        account.stopLine = failure;
        verdict_ = Text(ListeningCaption(next_.plan, account, {}));
        return;
    }
    next_.render->send(next_.plan.csd);
}

void ListeningControls::pumpNext() {
    if (!next_.render) return;
    next_.render->pump();
    if (!next_.render->ended() && !next_.render->outcome()) return;
    RenderAccount account = next_.render->end();
    if (!ListeningFailed(account)) return;
    account.messages = next_.render->messages();
    verdict_ = Text(ListeningCaption(next_.plan, account, playback_));
    next_.render.reset();
    next_.failed = true;
}

ListeningControls::NextTaken ListeningControls::takeNext() {
    if (!repeating_) return NextTaken::None;
    // The texts as they stand now decide what the next repetition plays: read once when it is
    // due.
    if (!next_.readWhenDue) {
        planNext(true);
        next_.readWhenDue = true;
    }
    pumpNext();
    if (next_.failed) {
        endRepeating();
        return NextTaken::None;
    }
    RenderProcess& next = *next_.render;
    if (!next.format()) return NextTaken::Waiting;
    if (static_cast<int>(std::lround(next.format()->sampleRate)) != streamRate_ ||
        next.format()->channels != streamChannels_) {
        // Not on this stream: it starts afresh once this one has played.
        next_ = {};
        return NextTaken::None;
    }
    if (next.queuedSamples() == 0 && !next.ended()) return NextTaken::Waiting;
    plan_ = std::move(next_.plan);
    render_ = std::move(next_.render);
    next_ = {};
    account_.reset();
    repetitions_.push_back({written_, QString::fromStdString(plan_.texts.passage)});
    return NextTaken::Taken;
}

void ListeningControls::movePlayhead() {
    const double played = output_->playedSeconds() * streamRate_;
    while (repetitions_.size() > 1 && static_cast<double>(repetitions_[1].start) <= played)
        repetitions_.pop_front();
    const Repetition& sounding = repetitions_.front();
    emit playheadMoved((played - static_cast<double>(sounding.start)) / streamRate_,
                       sounding.passage);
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
