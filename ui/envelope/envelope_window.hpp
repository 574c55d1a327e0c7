// The designer window Envelope: one- and two-level envelopes and the staccato section.
#pragma once

#include <QDialog>
#include <array>

#include "core/failure.hpp"
#include "envelope/envelope_compiler.hpp"
#include "envelope/staccato_design.hpp"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tivarno {

class ChoiceCombo;
class ColourButton;
class MessageWindow;
class OutputBox;
class StaccatoPicture;

// Holds the window's EnvelopeDesign and StaccatoDesign for the life of the program. Option
// clicks record into them; the two "COMPILA" buttons read the other controls and replace the
// output box with the compiled text, or show the out-of-range message and change nothing.
// "Esci" (and Escape) empties the output box and hides the window.
class EnvelopeWindow : public QDialog {
    Q_OBJECT

  public:
    explicit EnvelopeWindow(MessageWindow& messages, QWidget* parent = nullptr);

    // What the output box shows, for listening.
    QString outputText() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildMainControls();
    void buildPatternFrames();
    void buildStaccatoFrame();

    EnvelopeChoices gatherChoices() const;
    void showOutput(const Result<EnvelopeOutput>& result);

    void chooseLevels(std::uint8_t levelCount);
    void compile();
    void compileStaccato();
    void activateStaccato();
    void deactivateStaccato();
    void leave();

    MessageWindow& messages_;
    EnvelopeDesign design_;
    StaccatoDesign staccato_;

    QLineEdit* name_ = nullptr;
    QLineEdit* k1_ = nullptr;
    QRadioButton* linear_ = nullptr;
    QRadioButton* amplitude_ = nullptr;
    QRadioButton* multiply_ = nullptr;
    QGroupBox* oneLevel_ = nullptr;
    QGroupBox* twoLevels_ = nullptr;
    QButtonGroup* oneLevelPatterns_ = nullptr;
    QButtonGroup* twoLevelPatterns_ = nullptr;
    OutputBox* output_ = nullptr;
    ColourButton* compile_ = nullptr;

    std::array<ChoiceCombo*, 3> lists_{};  // attack, decay, pause
    ColourButton* activate_ = nullptr;
    QPushButton* deactivate_ = nullptr;
    ColourButton* compile2_ = nullptr;
    std::array<StaccatoPicture*, 3> attackPictures_{};
    std::array<StaccatoPicture*, 3> decayPictures_{};
    std::array<StaccatoPicture*, 3> pausePictures_{};
};

}  // namespace tivarno
