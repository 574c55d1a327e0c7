// SPDX-License-Identifier: GPL-3.0-or-later
// "Esporta WAV…": the sound the main window's "Ascolta" renders, written as a 24-bit WAV file.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "audition/listening.hpp"
#include "audition/wav_file.hpp"

class QProgressDialog;
class QTimer;
class QWidget;

namespace tivarno {

class MessageWindow;
class RenderProcess;

inline constexpr const char* kWavExportName = "WavExport";

// Renders the texts in the sandboxed renderer process, off the window's thread (a short timer
// reads what it sends), and writes Csound's samples at their true level, at the render's rate and
// channels, atomically. The window is never blocked; a render longer than a second shows a
// progress dialog whose "Annulla" stops it and writes nothing.
class WavExport : public QObject {
    Q_OBJECT

  public:
    WavExport(MessageWindow& messages, QWidget& window);
    ~WavExport() override;

    // Asks where to save, then renders `texts`. A text beyond the number range, a score longer
    // than listening plays, or a render Csound refuses is said in the message window and writes
    // nothing; a failed write keeps the old file and says why; samples past full scale are
    // written clipped and the message says how many. Does nothing while an export is under way.
    // A `path` given is written without asking.
    void start(const ListeningTexts& texts, const QString& path = {});
    // A render is under way.
    bool isBusy() const { return render_ != nullptr; }
    // The last export that settled wrote its file.
    bool wrote() const { return wrote_; }

  signals:
    // The export has an outcome: the file written, or refused, failed or cancelled.
    void exportSettled();

  private:
    void pump();
    void cancel();
    // The renderer has ended: write the file or say why not.
    void finish();
    void settle();

    MessageWindow& messages_;
    QWidget& window_;
    QTimer* pump_;
    QProgressDialog* progress_ = nullptr;
    std::unique_ptr<RenderProcess> render_;
    ListeningPlan plan_;
    QString path_;
    Pcm24 pcm_;
    double seconds_ = 0;
    bool wrote_ = false;
};

}  // namespace tivarno
