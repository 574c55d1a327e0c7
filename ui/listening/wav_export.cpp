// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listening/wav_export.hpp"

#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "renderer/render_supervisor.hpp"
#include "ui/listening/listening_controls.hpp"
#include "ui/listening/save_dialog.hpp"
#include "ui/widgets/message_window.hpp"
#include "ui/widgets/scripted_cancel.hpp"
#include "ui/widgets/text.hpp"

namespace tivarno {
namespace {

// Renders a plan to a 24-bit WAV file without blocking the window: start() plans, settles the path
// and launches the renderer, then a timer calls pump(), which gathers samples in pcm_ until
// finish() can build and save the file. Once start() has got past its busy check, refusal,
// failure, cancel and success all end in settle(), which emits exportSettled. A non-null render_
// is also the busy flag, so it is released before settling.
constexpr SaveChoice kWavChoice{"Esporta WAV", "tivarno.wav", "WAV (*.wav);;Tutti i file (*)"};

// The dialog's steps: thousandths of the score's length.
constexpr int kProgressSteps = 1000;

}  // namespace

WavExport::WavExport(MessageWindow& messages, QWidget& window)
    : QObject(&window), messages_(messages), window_(window) {
    setObjectName(kWavExportName);
    pump_ = new QTimer(this);
    pump_->setInterval(10);
    connect(pump_, &QTimer::timeout, this, &WavExport::pump);
}

WavExport::~WavExport() = default;

void WavExport::start(const ListeningTexts& texts, const QString& path) {
    // A call made while busy gets no signal of its own, so a caller that waits for exportSettled
    // checks isBusy() first.
    if (isBusy()) return;
    // Cleared before the early returns, so that a refused or cancelled export does not report the
    // success of the one before.
    wrote_ = false;
    plan_ = PlanListening(texts);
    if (!plan_.refusal.empty()) {
        messages_.showMessage("Il WAV non è stato scritto: " + Text(plan_.refusal));
        return settle();
    }
    path_ = path.isEmpty() ? AskSavePath(&window_, kWavChoice) : path;
    if (path_.isEmpty()) return settle();
    std::string failure;
    render_ = RenderProcess::Start(RendererProgram(), failure);
    if (!render_) {
        RenderAccount account;
        account.stop = SupervisorStop::NotStarted;
        account.stopLine = failure;
        messages_.showMessage("Il WAV non è stato scritto: " +
                              Text(ListeningCaption(plan_, account, {})));
        return settle();
    }
    pcm_ = {};
    seconds_ = ScoreLength(plan_.texts.passage, plan_.texts.note);
    render_->send(plan_.csd, plan_.folder);
    progress_ =
        new QProgressDialog("Csound prepara il WAV…", "Annulla", 0, kProgressSteps, &window_);
    progress_->setObjectName("DlEsportaWav");
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(1000);
    // The dialog neither closes nor resets itself at its maximum: settle() decides when it goes.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    connect(progress_, &QProgressDialog::canceled, this, &WavExport::cancel);
    progress_->setValue(0);
    pump_->start();
    PressScriptedCancel(*progress_);
}

void WavExport::pump() {
    render_->pump();
    float block[8192];
    while (render_->queuedSamples() > 0) {
        const std::size_t taken = render_->take(block, std::size(block));
        AppendPcm24(block, taken, pcm_);
    }
    if (render_->format() && seconds_ > 0) {
        // Each sample takes 3 bytes. At 48000 Hz stereo, 2880000 bytes are 480000 frames, or 10
        // seconds; of a 40 second score that is 0.25, shown as step 249 of 1000.
        const double frames = static_cast<double>(pcm_.bytes.size()) / 3.0 /
                              static_cast<double>(render_->format()->channels);
        const double done = frames / render_->format()->sampleRate / seconds_;
        progress_->setValue(static_cast<int>(std::min(done, 1.0) * (kProgressSteps - 1)));
    }
    if (render_->ended() && render_->queuedSamples() == 0) finish();
}

void WavExport::cancel() {
    if (!render_) return;
    // Nothing has reached the disk yet, as only finish() writes, and wrote_ is still false from
    // start().
    render_->stop();
    render_.reset();
    settle();
}

void WavExport::finish() {
    // The account, messages and format are taken out before render_ is released, since they are
    // read through it.
    RenderAccount account = render_->end();
    account.messages = render_->messages();
    const std::optional<SoundBlockFormat> format = render_->format();
    render_.reset();
    // Without a format there is no rate or channel count for the WAV header, so this counts as a
    // failure too.
    if (ListeningFailed(account) || !format) {
        messages_.showMessage("Il WAV non è stato scritto: " +
                              Text(ListeningCaption(plan_, account, {})));
        return settle();
    }
    // Up to three minutes of sound: held whole, and written without another copy.
    const std::optional<std::string> file =
        WavFile({static_cast<int>(std::lround(format->sampleRate)), format->channels}, pcm_);
    if (!file) {
        messages_.showMessage(
            "Il WAV non è stato scritto: il suono è troppo lungo per un file WAV.");
        return settle();
    }
    // The QByteArray only points into `file`, which must stay alive and unchanged until the save
    // returns.
    if (const Attempt<> saved = SaveAtomically(
            path_, QByteArray::fromRawData(file->data(), static_cast<qsizetype>(file->size())));
        !saved) {
        messages_.showMessage(saved.failure().message);
        return settle();
    }
    wrote_ = true;
    // Clipping is a notice and not a failure: wrote_ stays true.
    if (pcm_.clipped > 0) {
        messages_.showMessage(QString("Il suono supera il fondo scala: nel file «%1» %2 campioni "
                                      "sono tagliati al fondo scala.")
                                  .arg(QFileInfo(path_).fileName())
                                  .arg(pcm_.clipped));
    }
    settle();
}

void WavExport::settle() {
    pump_->stop();
    if (progress_) {
        // deleteLater() leaves the dialog alive until the event loop runs; disconnected, it can no
        // longer call cancel() on a settled export.
        progress_->disconnect(this);
        progress_->deleteLater();
        progress_ = nullptr;
    }
    pcm_ = {};
    // Emitted last: a slot may start the next export, whose timer, dialog and samples a later
    // cleanup would wipe.
    emit exportSettled();
}

}  // namespace tivarno
