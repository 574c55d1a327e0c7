// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows and their wiring, built the same way by main and by the scenario runner.
#pragma once

#include <QObject>
#include <memory>

#include "audition/listening.hpp"

namespace tivarno {

class EnvelopeWindow;
class FileInPlay;
class FTableWindow;
class ListeningControls;
class MainWindow;
class MessageWindow;
class WavExport;
class ExportAll;

// Owns every window for the life of the program. The main window is created and shown at once;
// each designer is created on its first request and only shown again later.
class Program : public QObject {
    Q_OBJECT

  public:
    Program();
    ~Program() override;

    MainWindow& mainWindow() { return *main_; }
    MessageWindow& messages() { return *messages_; }

    // Null until first shown.
    FTableWindow* fTableWindow() const { return fTable_.get(); }
    EnvelopeWindow* envelopeWindow() const { return envelope_.get(); }

    // Creates the designer on the first call and shows it, modeless.
    void showFTable();
    void showEnvelope();
    // Creates the designer on the first call, hidden.
    FTableWindow& createFTable();
    EnvelopeWindow& createEnvelope();
    // Removes both designers, as before their first request.
    void closeDesigners();

    // The saved .csd the windows are the work of.
    FileInPlay& file() { return *file_; }

    // Closes every window at once and reports `ended`; nothing is asked or saved.
    void end();
    // "Esci": ends the program, asking first when a file in play has changes.
    void leave();

    // The main window's "Ascolta", "Salva come…" ("Salva .csd…") and "Copia .csd", for its
    // menus and buttons.
    void listen();
    // "Ripeti", checkable: the passage again and again, as the menu's action now stands.
    void repeat();
    void saveCsd();
    void copyCsd();
    // Tells under the main window's "Ascolta" that the windows were saved to `path`.
    void showSaved(const QString& path);
    // The main window's "Esporta MIDI…" and "Esporta MusicXML…": the passage of its output box.
    void exportMidi();
    void exportMusicXml();
    // "Esporta WAV…": the sound of the main window's "Ascolta", as a 24-bit WAV file.
    void exportWav();
    // "Esporta tutto…": the .csd, the WAV, the MIDI and the MusicXML from one name.
    void exportAll();
    // "Nuovo", "Apri…" and "Salva" of the file in play.
    void startNew();
    void open();
    void save();
    bool hasEnded() const { return ended_; }

  signals:
    void ended();

  private:
    // The passage, table and envelope as the three windows show them, on the first note.
    ListeningTexts listeningTexts() const;
    // The envelope designer's picture follows the main window's first note.
    void showFirstNoteOnEnvelope();

    std::unique_ptr<MessageWindow> messages_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<FTableWindow> fTable_;
    std::unique_ptr<EnvelopeWindow> envelope_;
    FileInPlay* file_ = nullptr;
    ListeningControls* mainListening_ = nullptr;
    WavExport* wavExport_ = nullptr;
    ExportAll* exportAll_ = nullptr;
    bool ended_ = false;
};

}  // namespace tivarno
