// SPDX-License-Identifier: GPL-3.0-or-later
// The designer window Envelope: one- and two-level envelopes and the staccato section.
#pragma once

#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "envelope/envelope_designer.hpp"
#include "preview/csound_expression.hpp"
#include "ui/envelope/envelope_places.hpp"
#include "ui/widgets/twips.hpp"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tivarno {

class ChoiceCombo;
class ColourButton;
class EnvelopePreviewPicture;
class MessageWindow;
class OutputBox;
class StaccatoPicture;

// Holds the window's EnvelopeDesigner for the life of the program. Each handler reads the
// controls into EnvelopeInputs, calls one designer operation and shows the new designer: option
// clicks record into the designs, the two "COMPILA" buttons replace the output box with the
// compiled text or show the out-of-range message, and "Esci" (and Escape) empties the output box
// and hides the window.
class EnvelopeWindow : public QDialog {
    Q_OBJECT

  public:
    // `rowUnderPicture` (the listening row) is placed under the preview picture and owned.
    EnvelopeWindow(MessageWindow& messages, QWidget& rowUnderPicture, QWidget* parent = nullptr);

    // What the output box shows, for listening.
    QString outputText() const;

    // The picture draws the envelope over the first of `notes` from now on, calling it
    // `firstName`, and warns of the first of them on which Csound would refuse an expseg line; an
    // empty list keeps the notes.
    void showNotes(std::vector<NoteFields> notes, std::string firstName);

    // The controls each row of kEnvelopePlaces placed, to read the built window back against it.
    const PlacedControls& placedControls() const { return places_; }

    // The designer the window shows, to keep it in a saved .csd.
    const EnvelopeDesigner& designer() const { return designer_; }
    // Shows `designer` as a saved .csd kept it, with no message open. Cannot fail.
    void restoreDesigner(const EnvelopeDesigner& designer);

  signals:
    // What the output box shows changed, by the window or by the user.
    void outputChanged();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildMainControls();
    void buildPatternFrames();
    void buildStaccatoFrame();
    // The picture and the option of `pattern` in `frame`, the option in `group`.
    QRadioButton* addPattern(QGroupBox* frame, QButtonGroup* group, const EnvelopePattern& pattern);

    EnvelopeInputs readInputs() const;
    // Keeps `designer` and shows it.
    void apply(EnvelopeDesigner designer);
    // Writes the designer onto the controls; the message window shows a refusal.
    void showDesigner(const EnvelopeDesigner& designer);
    void showStaccatoControls(const EnvelopeDesigner& designer);
    void leave();

    MessageWindow& messages_;
    EnvelopeDesigner designer_;
    PlacedControls places_{kEnvelopePlaces};

    QLineEdit* name_ = nullptr;
    QLineEdit* k1_ = nullptr;
    QRadioButton* level1_ = nullptr;
    QRadioButton* level2_ = nullptr;
    QRadioButton* linear_ = nullptr;
    QRadioButton* exponential_ = nullptr;
    QRadioButton* amplitude_ = nullptr;
    QRadioButton* frequency_ = nullptr;
    QRadioButton* multiply_ = nullptr;
    QRadioButton* add_ = nullptr;
    QGroupBox* oneLevel_ = nullptr;
    QGroupBox* twoLevels_ = nullptr;
    QButtonGroup* oneLevelPatterns_ = nullptr;
    QButtonGroup* twoLevelPatterns_ = nullptr;
    std::array<QRadioButton*, kOneLevelPatterns.size()> oneLevelOptions_{};
    std::array<QRadioButton*, kTwoLevelPatterns.size()> twoLevelOptions_{};
    OutputBox* output_ = nullptr;
    EnvelopePreviewPicture* picture_ = nullptr;
    ColourButton* compile_ = nullptr;

    ChoiceCombo* attackList_ = nullptr;  // CbSe1
    ChoiceCombo* decayList_ = nullptr;   // CbSe2
    ChoiceCombo* pauseList_ = nullptr;   // CbPa
    ColourButton* activate_ = nullptr;
    QPushButton* deactivate_ = nullptr;
    ColourButton* staccatoCompile_ = nullptr;  // the staccato section's COMPILA
    std::array<StaccatoPicture*, 3> attackPictures_{};
    std::array<StaccatoPicture*, 3> decayPictures_{};
    std::array<StaccatoPicture*, 3> pausePictures_{};
};

}  // namespace tivarno
