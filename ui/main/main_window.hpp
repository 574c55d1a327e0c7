// SPDX-License-Identifier: GPL-3.0-or-later
// The main window Form1: the first line of the score, series, operations, factors and presets.
#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <string_view>

class QAction;
class QGridLayout;
class QLineEdit;
class QMenu;
class QMenuBar;
class QVBoxLayout;
class QRadioButton;

namespace tivarno {

class ColourButton;
class MessageWindow;
class OptionGroup;
class OutputBox;
class PanPresetsPanel;
class PassagePreviewPicture;
struct FirstNote;
struct MenuItem;
struct ScoreInputs;
struct ScoreSession;
struct WorkButtons;

// Score fields P3..P10.
inline constexpr int kMainFieldCount = 8;

// A dialog-type top-level window, so that Enter presses the default button "Assegna" from any
// control but the output box; every push button has autoDefault off, so a focused button does
// not take Enter for itself. The window owns its score session for the life of the program; each
// handler reads the controls into ScoreInputs, calls one session operation and shows the new
// session.
class MainWindow : public QDialog {
    Q_OBJECT

  public:
    explicit MainWindow(MessageWindow& messages, QWidget* parent = nullptr);
    ~MainWindow() override;

    // For listening: the first note as typed (TbStr, TbP3, TbP4, TbP5) and what TbOut shows.
    FirstNote firstNote() const;
    QString outputText() const;

    // The session the window shows, to keep it in a saved .csd.
    const ScoreSession& session() const;
    // Shows `session` as a saved .csd kept it: boxes, options, buttons and output as it holds
    // them, no message for its refusal. Cannot fail.
    void restoreSession(const ScoreSession& session);

    // Appends `item` to its menu of the window's menu bar ("File", "Ascolto"); gives the action,
    // or null for a separator.
    QAction* addMenuItem(const MenuItem& item);
    // Puts an empty submenu `item` in its menu before the entry named `before` and gives it.
    QMenu* insertSubmenu(const MenuItem& item, std::string_view before);

    // Puts `row` under the passage picture, in the column beside the form.
    void addUnderPicture(QWidget& row);
    // The piano roll of the output box, for what is drawn over it while the passage plays.
    PassagePreviewPicture& passagePicture() { return *passagePicture_; }

  signals:
    // The text of TbStr, TbP3, TbP4 or TbP5 changed.
    void firstNoteChanged();
    // What the output box TbOut shows changed, by the window or by the user.
    void outputChanged();
    void fTableRequested();
    void envelopeRequested();
    void exitRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildFirstLine(QGridLayout* grid);
    void buildSeriesArea(QGridLayout* grid);
    void buildOperationArea(QGridLayout* grid);
    QWidget* buildRightColumn();
    QWidget* buildScoreFrame();

    ScoreInputs readInputs() const;
    // Writes the session onto the controls; the message window shows a refusal.
    void showSession(const ScoreSession& session);
    void showWorkButtons(const WorkButtons& buttons);

    void assign();
    void compile();

    MessageWindow& messages_;
    QMenuBar* menuBar_ = nullptr;
    QVBoxLayout* side_ = nullptr;
    PassagePreviewPicture* passagePicture_ = nullptr;
    // Held apart so that this header needs no score header.
    std::unique_ptr<ScoreSession> session_;

    QLineEdit* instrumentBox_ = nullptr;
    QLineEdit* startBox_ = nullptr;
    std::array<QLineEdit*, kMainFieldCount> valueBoxes_{};
    std::array<QLineEdit*, kMainFieldCount> factorBoxes_{};
    std::array<OptionGroup*, kMainFieldCount> seriesGroups_{};
    std::array<OptionGroup*, kMainFieldCount> operationGroups_{};
    QRadioButton* chordOn_ = nullptr;
    QRadioButton* chordOff_ = nullptr;
    ColourButton* assignButton_ = nullptr;
    ColourButton* compileButton_ = nullptr;
    PanPresetsPanel* presets_ = nullptr;
    OutputBox* output_ = nullptr;
};

}  // namespace tivarno
