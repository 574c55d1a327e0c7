// SPDX-License-Identifier: GPL-3.0-or-later
// "Esporta tutto…": the .csd, the WAV, the MIDI and the MusicXML of the same texts, from one name.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "audition/listening.hpp"

class QWidget;

namespace tivarno {

class MessageWindow;
class WavExport;

inline constexpr const char* kExportAllName = "ExportAll";

// Asks for one name (its suffix dropped) and writes name.csd (which becomes the file in play),
// name.wav, name.mid and name.musicxml through their own writers, each atomically, asking once
// before replacing any that exist. One message says what was written and, for each file that
// failed, why (with the notices of the writers); a failed file leaves the others written.
class ExportAll : public QObject {
    Q_OBJECT

  public:
    // Saves the .csd to a path as "Salva come…" does once it is chosen; false when nothing was
    // written (it says why in the message window).
    using CsdSaver = std::function<bool(const QString& path)>;

    ExportAll(CsdSaver saveCsd, WavExport& wav, MessageWindow& messages, QWidget& window);

    // Does nothing while the WAV of an export is under way.
    void start(const ListeningTexts& texts);

  signals:
    // All four files are written or refused, or the dialog or the question was cancelled.
    void exportSettled();

  private:
    // The WAV has an outcome: the message, then the signal.
    void finish();
    // Keeps what a writer said in the message window since it showed `before`.
    void keepSaid(const QString& before);

    CsdSaver saveCsd_;
    WavExport& wav_;
    MessageWindow& messages_;
    QWidget& window_;
    bool running_ = false;
    QString wavName_;
    QStringList written_;
    QString beforeWav_;
    // The failures and notices of the writers, in the order they wrote.
    QStringList said_;
};

}  // namespace tivarno
