// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows and their wiring, built the same way by main and by the scenario runner.
#pragma once

#include <QObject>
#include <memory>

#include "audition/listening.hpp"

namespace tivarno {

class EnvelopeWindow;
class FTableWindow;
class ListeningControls;
class MainWindow;
class MessageWindow;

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

    // Closes every window at once and reports `ended`; nothing is asked or saved.
    void end();

    // The main window's "Ascolta", "Salva .csd…" and "Copia .csd", for its menus and buttons.
    void listen();
    void saveCsd();
    void copyCsd();
    // The main window's "Esporta MIDI…" and "Esporta MusicXML…": the passage of its output box.
    void exportMidi();
    void exportMusicXml();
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
    ListeningControls* mainListening_ = nullptr;
    bool ended_ = false;
};

}  // namespace tivarno
