// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows and their wiring, built the same way by main and by the scenario runner.
#pragma once

#include <QObject>
#include <memory>

#include "audition/listening.hpp"
#include "ui/listening/orchestra_file.hpp"

class QAction;
class QLabel;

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
    // "Orchestra…": asks for a .csd or .orc, which "Ascolta", the saved .csd and the WAV use from
    // then on; a file that gives no orchestra is refused in the message window. "Strumento di
    // prova": the program's own instrument again.
    void chooseOrchestra();
    void useTestInstrument();
    // The orchestra in use (an opened session's, or none), shown on the main window's line
    // LbOrchestra.
    void useOrchestra(OrchestraChoice choice);
    const OrchestraChoice& orchestra() const { return orchestra_; }
    bool hasEnded() const { return ended_; }

  signals:
    void ended();

  private:
    // The passage, table and envelope as the three windows show them, on the first note.
    ListeningTexts listeningTexts() const;
    // What the designers play: the main window's passage, or their own note.
    ListeningTexts designerTexts() const;
    // A designer's texts for its "Ascolta": with the composer's orchestra, the main window's
    // whole score played through it.
    ListeningTexts throughOrchestra(ListeningTexts own) const;
    // The envelope designer's picture follows what the designers play.
    void showDesignerNotesOnEnvelope();
    void showOrchestra();

    std::unique_ptr<MessageWindow> messages_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<FTableWindow> fTable_;
    std::unique_ptr<EnvelopeWindow> envelope_;
    FileInPlay* file_ = nullptr;
    ListeningControls* mainListening_ = nullptr;
    WavExport* wavExport_ = nullptr;
    ExportAll* exportAll_ = nullptr;
    OrchestraChoice orchestra_;
    QLabel* orchestraLine_ = nullptr;
    // The menu's "Ripeti", checked with the row's.
    QAction* repeatAction_ = nullptr;
    bool ended_ = false;
};

}  // namespace tivarno
