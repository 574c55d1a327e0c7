// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows and their wiring, built the same way by main and by the scenario runner.
#pragma once

#include <QObject>
#include <memory>

namespace tivarno {

class EnvelopeWindow;
class FTableWindow;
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
    bool hasEnded() const { return ended_; }

  signals:
    void ended();

  private:
    std::unique_ptr<MessageWindow> messages_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<FTableWindow> fTable_;
    std::unique_ptr<EnvelopeWindow> envelope_;
    bool ended_ = false;
};

}  // namespace tivarno
