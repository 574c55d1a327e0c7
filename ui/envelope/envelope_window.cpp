// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/envelope/envelope_window.hpp"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <initializer_list>
#include <optional>
#include <string>

#include "envelope/envelope_design.hpp"
#include "ui/accessible_names.hpp"
#include "ui/envelope/envelope_places.hpp"
#include "ui/envelope/staccato_picture.hpp"
#include "ui/pictures/curve_picture.hpp"
#include "ui/pictures/preview_attach.hpp"
#include "ui/pictures/preview_envelope_picture.hpp"
#include "ui/widgets/box_text.hpp"
#include "ui/widgets/choice_combo.hpp"
#include "ui/widgets/colour_button.hpp"
#include "ui/widgets/message_window.hpp"
#include "ui/widgets/option_choice.hpp"
#include "ui/widgets/output_box.hpp"
#include "ui/widgets/text.hpp"
#include "ui/widgets/twips.hpp"

namespace tivarno {

namespace {

// Plain text format stops QLabel from guessing at rich text, so markup in a caption would be shown
// as typed.
QLabel* NewLabel(QWidget* parent, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A push button in a QDialog is auto-default unless told otherwise, and would then take Enter for
// itself while it has the focus. With this off, Enter goes to the default button that
// showStaccatoControls chooses.
QPushButton* NewButton(QWidget* parent, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    return button;
}

// Deselects every option of `group` from code; no click is raised, so nothing is recorded.
void ClearOptions(QButtonGroup* group) {
    QAbstractButton* checked = group->checkedButton();
    if (!checked) return;
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for that
    // one call and restored at once.
    group->setExclusive(false);
    checked->setChecked(false);
    group->setExclusive(true);
}

// Compares first, because showDesigner runs after each action and mostly finds the colour it wants
// already there.
void Paint(ColourButton* button, Rgb colour) {
    const QColor shown(colour.r, colour.g, colour.b);
    if (button->colour() != shown) button->setColour(shown);
}

// Selects option `index` of `options` from code (no click, nothing recorded), or deselects all.
template <typename Options>
void SelectOption(QButtonGroup* group, const Options& options, std::optional<int> index) {
    if (!index) {
        ClearOptions(group);
        return;
    }
    // The index is not range-checked: it must be a position in `options`, as SelectedOf returns
    // it.
    QRadioButton* option = options[static_cast<std::size_t>(*index)];
    if (!option->isChecked()) option->setChecked(true);
}

// Turns one option on; its exclusive group turns the other one off. There is no way back to "none
// selected" through here, which is what ClearOptions is for.
void Check(QRadioButton* option) {
    if (!option->isChecked()) option->setChecked(true);
}

// The index of the selected option of `options`, or none.
template <typename Options>
std::optional<int> SelectedOf(const Options& options) {
    // The options share an exclusive group, so at most one is checked and the first hit is the
    // answer. The result is a position in `options`, which SelectOption takes back unchanged.
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i]->isChecked()) return static_cast<int>(i);
    }
    return std::nullopt;
}

// For a one-sign caption: with nothing to shape, the face's layout tables are never read.
QFont BoldFace(const char* family, double points) {
    QFont font(family);
    // Set as a floating-point size, since one caller asks for 14.25 points, which setPointSize
    // could not hold.
    font.setPointSizeF(points);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// One choice among `options`; an explicit group, since Qt's grouping by parent does not keep
// the two options placed on the window itself apart from those in its frames.
QButtonGroup* Group(QObject* owner, std::initializer_list<QRadioButton*> options) {
    // A QButtonGroup is exclusive by default and does not own its buttons: they belong to their
    // parent widgets, the group to `owner`. Callers may therefore drop the returned pointer.
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* option : options) group->addButton(option);
    return group;
}

// Shows picture `index` of a place and hides the others; none when `index` is empty.
void ShowOnly(const std::array<StaccatoPicture*, 3>& pictures, std::optional<int> index) {
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
        // An empty optional equals no number, so all three pictures are hidden then. With index 1,
        // pictures 0 and 2 are hidden and picture 1 is shown.
        pictures[static_cast<std::size_t>(i)]->setVisible(index == i);
    }
}

// Adds a zero before the first breakpoint and after the last, so the drawn curve rises from and
// returns to the base line. A pattern with n breakpoints gives n + 2 points.
std::vector<double> PicturePath(const EnvelopePattern& pattern) {
    std::vector<double> path{0};
    for (float v : PatternBreakpoints(pattern)) path.push_back(v);
    path.push_back(0);
    return path;
}

// The icon is drawn, not loaded: the first one-level pattern, through the same PicturePath that
// feeds the pattern pictures, over the full 32 by 32 pixels. It needs a running QApplication, as
// every QPixmap does.
QIcon WindowIcon() {
    QPixmap pixmap(32, 32);
    QPainter painter(&pixmap);
    const std::vector<double> path = PicturePath(kOneLevelPatterns[0]);
    PaintCurve(painter, QRectF(0, 0, 32, 32), path);
    return QIcon(pixmap);
}

}  // namespace

// Builds the controls, then shows the initial state in them. From then on the option, list and
// button handlers follow one path: they pass designer_ and a fresh readInputs() to a function of
// the envelope design, and hand the state it returns to apply, which stores and shows it. The
// handlers change no control themselves.
EnvelopeWindow::EnvelopeWindow(MessageWindow& messages, QWidget& rowUnderPicture, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      messages_(messages) {
    // NameControls compares this name with the window column of its tables, so it must be set
    // before that call and changed in both places together.
    setObjectName("Envelope");
    setWindowTitle("Envelope designer");
    setWindowIcon(WindowIcon());
    // Looked up at compile time, as the constexpr reference demands.
    constexpr const TwipsPlace& window = PlaceOf(kEnvelopePlaces, "Envelope");
    setGeometry(Twips(window.left), Twips(window.top), Twips(window.width), Twips(window.height));
    setFixedSize(Twips(window.width), Twips(window.height));

    buildMainControls();
    buildPatternFrames();
    buildStaccatoFrame();

    auto* outputFrame = places_.place(new QGroupBox("Output", this), "FrOutput");
    output_ = places_.place(new OutputBox(outputFrame), "TbOut");
    connect(output_, &OutputBox::textChanged, this, &EnvelopeWindow::outputChanged);
    output_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    output_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    picture_ = AttachEnvelopePreview(*this, *output_, rowUnderPicture);

    compile_ = places_.place(new ColourButton("COMPILA", this), "CmCompila");
    compile_->setToolTip("La sezione staccati è indipendente");
    auto* leaveButton = places_.place(NewButton(this, "Esci"), "CmEscEnv");

    connect(compile_, &QPushButton::clicked, this,
            [this] { apply(PressCompile(designer_, readInputs())); });
    connect(leaveButton, &QPushButton::clicked, this, &EnvelopeWindow::leave);

    // When a switch disables the focused button, focus moves on along this chain; it must land
    // on a push button, never in the output box, which would keep Enter for itself.
    setTabOrder(staccatoCompile_, compile_);
    setTabOrder(compile_, leaveButton);
    setTabOrder(leaveButton, output_);

    // Comes after all the building, because it writes to nearly every control through the member
    // pointers the build methods fill in. It also selects one option in each of the opcode, target
    // and operation pairs, which readInputs counts on.
    showDesigner(designer_);
    NameControls(*this);
}

void EnvelopeWindow::buildMainControls() {
    places_.place(NewLabel(this, "Nome"), "LbNome");
    name_ = places_.place(new QLineEdit(this), "TbEnvNome");

    auto* levels = places_.place(new QGroupBox("Livelli", this), "frame Livelli");
    level1_ = places_.place(new QRadioButton("1", levels), "OpLv1");
    level2_ = places_.place(new QRadioButton("2", levels), "OpLv2");
    Group(this, {level1_, level2_});
    OnOptionChosen(*level1_, *this, [this] { apply(ChooseLevels(designer_, readInputs(), 1)); });
    OnOptionChosen(*level2_, *this, [this] { apply(ChooseLevels(designer_, readInputs(), 2)); });

    auto* target = places_.place(new QGroupBox("Controlla", this), "frame Controlla");
    amplitude_ = places_.place(new QRadioButton("l'ampiezza", target), "OpAmp");
    frequency_ = places_.place(new QRadioButton("la frequenza", target), "OpFrq");
    Group(this, {amplitude_, frequency_});
    OnOptionChosen(*amplitude_, *this, [this] {
        apply(ChooseTarget(designer_, readInputs(), EnvelopeTarget::Amplitude));
    });
    OnOptionChosen(*frequency_, *this, [this] {
        apply(ChooseTarget(designer_, readInputs(), EnvelopeTarget::Frequency));
    });

    // An empty frame behind the two options that sit on the window itself.
    places_.place(new QGroupBox("Opzioni", this), "FrOption");
    // These two have no handler of their own, nor do the name and K1 boxes: what they hold enters
    // the state when the next action calls readInputs.
    linear_ = places_.place(new QRadioButton("Linseg", this), "OpLin");
    exponential_ = places_.place(new QRadioButton("Expseg", this), "OpExp");
    Group(this, {linear_, exponential_});

    auto* operation = places_.place(new QGroupBox("Operazione", this), "frame Operazione");
    multiply_ = places_.place(new QRadioButton("X", operation), "OpPerX");
    multiply_->setFont(BoldFace("Arial Black", 12));
    multiply_->setToolTip("Moltiplica K1 per ogni elemento della serie scelta");
    add_ = places_.place(new QRadioButton("+", operation), "OpPiu");
    add_->setFont(BoldFace("Arial Black", 14.25));
    add_->setToolTip("Somma K1 ad ogni elemento della serie scelta");
    Group(this, {multiply_, add_});
    OnOptionChosen(*multiply_, *this, [this] {
        apply(ChooseOperation(designer_, readInputs(), EnvelopeOperation::Multiply));
    });
    OnOptionChosen(*add_, *this, [this] {
        apply(ChooseOperation(designer_, readInputs(), EnvelopeOperation::Add));
    });

    places_.place(NewLabel(this, "K1"), "LbK1");
    k1_ = places_.place(new QLineEdit(this), "TbK1");
    k1_->setAlignment(Qt::AlignRight);
    // Tab goes down the column: the opcode options, the K1 box below them, then the operation.
    setTabOrder(exponential_, k1_);
}

void EnvelopeWindow::buildPatternFrames() {
    oneLevel_ = places_.place(new QGroupBox("Ad 1 Livello ", this), "Fr1Lev");
    oneLevelPatterns_ = new QButtonGroup(this);
    // Option i stands for pattern i of the table. This shared index is what readInputs reports and
    // showDesigner selects by, so both must keep the same order.
    for (std::size_t i = 0; i < kOneLevelPatterns.size(); ++i) {
        oneLevelOptions_[i] = addPattern(oneLevel_, oneLevelPatterns_, kOneLevelPatterns[i]);
    }
    twoLevels_ = places_.place(new QGroupBox("A 2 livelli", this), "Fr2Lev");
    twoLevelPatterns_ = new QButtonGroup(this);
    for (std::size_t i = 0; i < kTwoLevelPatterns.size(); ++i) {
        twoLevelOptions_[i] = addPattern(twoLevels_, twoLevelPatterns_, kTwoLevelPatterns[i]);
    }
}

// The click handler keeps a reference to `pattern`, not a copy, so the pattern must outlive the
// window. Pass an element of the pattern tables, never a temporary.
QRadioButton* EnvelopeWindow::addPattern(QGroupBox* frame, QButtonGroup* group,
                                         const EnvelopePattern& pattern) {
    const std::string name(pattern.name);
    // The pattern's name builds the keys into the places table: "AB" gives "picture AB" here and
    // "OpAB" for the option below. A new or renamed pattern needs both rows there.
    places_.place(new CurvePicture(PicturePath(pattern), frame), "picture " + name);
    auto* option = places_.place(new QRadioButton(Text(pattern.name), frame), "Op" + name);
    group->addButton(option);
    OnOptionChosen(*option, *this,
                   [this, &pattern] { apply(ChoosePattern(designer_, readInputs(), pattern)); });
    return option;
}

void EnvelopeWindow::buildStaccatoFrame() {
    auto* frame = places_.place(new QGroupBox("Staccati", this), "frame Staccati");
    // Each caption doubles as a key: "Serie1" is placed by the row "label Serie1", and the
    // accessible-name tables list the same caption to tie the label to its list. A changed caption
    // must be changed there too.
    for (const char* caption : {"Serie1", "Serie2", "Pausa (%)"}) {
        places_.place(NewLabel(frame, caption), std::string("label ") + caption)
            ->setAlignment(Qt::AlignHCenter);
    }

    auto list = [&](const char* name, auto entries) {
        auto* combo = places_.place(new ChoiceCombo(frame), name);
        // Entries go in by table order, so a row of the list and its table entry have the same
        // index.
        for (const auto& entry : entries) combo->addItem(Text(entry.entry));
        return combo;
    };
    attackList_ = list("CbSe1", kAttackEntries);
    decayList_ = list("CbSe2", kDecayEntries);
    pauseList_ = list("CbPa", kPauseEntries);

    auto pictures = [&](StaccatoPlace place, const char* name, const char* tip) {
        std::array<StaccatoPicture*, 3> set{};
        for (int i = 0; i < 3; ++i) {
            // All three pictures take the same place and lie on top of each other; ShowOnly leaves
            // one of them visible at most.
            auto* picture = places_.place(new StaccatoPicture(place, i, frame), name);
            picture->setProperty("index", i);
            picture->setToolTip(tip);
            set[static_cast<std::size_t>(i)] = picture;
        }
        return set;
    };
    attackPictures_ = pictures(StaccatoPlace::Attack, "PcStac01", "Attack");
    decayPictures_ = pictures(StaccatoPlace::Decay, "PcStac02", "Decay");
    pausePictures_ = pictures(StaccatoPlace::Pause, "PcStac03", "Percentuale di P3");

    activate_ = places_.place(new ColourButton("ATTIVA", frame), "CmAttiva");
    deactivate_ = places_.place(NewButton(frame, "Disattiva"), "CmDisattiva");
    staccatoCompile_ = places_.place(new ColourButton("COMPILA", frame), "CmCompila2");
    staccatoCompile_->setToolTip("Questa sezione è indipendente");

    auto choose = [this](StaccatoList list) {
        // `list` is captured by value, since the parameter is gone by the time the signal arrives.
        return [this, list](int position) {
            apply(ChooseStaccatoEntry(designer_, readInputs(), list, position));
        };
    };
    connect(attackList_, &ChoiceCombo::chosen, this, choose(StaccatoList::Attack));
    connect(decayList_, &ChoiceCombo::chosen, this, choose(StaccatoList::Decay));
    connect(pauseList_, &ChoiceCombo::chosen, this, choose(StaccatoList::Pause));
    connect(activate_, &QPushButton::clicked, this,
            [this] { apply(PressActivate(designer_, readInputs())); });
    connect(deactivate_, &QPushButton::clicked, this,
            [this] { apply(PressDeactivate(designer_, readInputs())); });
    connect(staccatoCompile_, &QPushButton::clicked, this,
            [this] { apply(PressStaccatoCompile(designer_, readInputs())); });
}

// Takes a snapshot of what the user can set, without changing anything. Handlers call it before
// apply, so text typed since the last action is carried into the new state instead of being
// overwritten by the old one.
EnvelopeInputs EnvelopeWindow::readInputs() const {
    EnvelopeInputs inputs;
    // The values are positional. The three enumerations have different types, but the name and K1
    // are both strings, and swapping them would still compile.
    inputs.choices = EnvelopeChoices{
        name_->text().toStdString(),
        k1_->text().toStdString(),
        linear_->isChecked() ? EnvelopeOpcode::Linear : EnvelopeOpcode::Exponential,
        amplitude_->isChecked() ? EnvelopeTarget::Amplitude : EnvelopeTarget::Frequency,
        multiply_->isChecked() ? EnvelopeOperation::Multiply : EnvelopeOperation::Add,
    };
    // Both frames are read, whichever is enabled, so the selection in the disabled one is kept; no
    // selection gives an empty optional.
    inputs.oneLevelPattern = SelectedOf(oneLevelOptions_);
    inputs.twoLevelPattern = SelectedOf(twoLevelOptions_);
    // The text is read, not the index, because a list that is switched off shows a caption with no
    // entry current.
    inputs.attackText = attackList_->currentText().toStdString();
    inputs.decayText = decayList_->currentText().toStdString();
    inputs.pauseText = pauseList_->currentText().toStdString();
    return inputs;
}

// The argument is complete before designer_ is replaced, so a handler may compute it from
// designer_ itself.
void EnvelopeWindow::apply(EnvelopeDesigner designer) {
    designer_ = std::move(designer);
    showDesigner(designer_);
}

void EnvelopeWindow::restoreDesigner(const EnvelopeDesigner& designer) {
    EnvelopeDesigner shown = designer;
    // These two changes are made to a copy: the output box must be filled even if the last action
    // left it alone, and an old refusal must not raise its message again. designer_ gets the state
    // as it was given.
    shown.outputReplaced = true;
    shown.refusal.reset();
    showDesigner(shown);
    designer_ = designer;
}

void EnvelopeWindow::showDesigner(const EnvelopeDesigner& designer) {
    // A named object, so that it lasts until the function returns and covers each option set
    // below.
    const QuietOptions quiet(*this);
    const EnvelopeChoices& choices = designer.inputs.choices;
    ShowBoxText(*name_, choices.envelopeName);
    ShowBoxText(*k1_, choices.k1Text);
    Check(choices.opcode == EnvelopeOpcode::Linear ? linear_ : exponential_);
    Check(choices.target == EnvelopeTarget::Amplitude ? amplitude_ : frequency_);
    Check(choices.operation == EnvelopeOperation::Multiply ? multiply_ : add_);

    // No level is chosen at start: neither option is selected and both frames are disabled.
    const std::uint8_t levels = designer.design.levelCount;
    if (levels == 1) Check(level1_);
    if (levels == 2) Check(level2_);
    // Disabling a group box disables the options inside it. With levelCount 2 the one-level frame
    // goes off and the two-level frame on; with 0 both are off.
    oneLevel_->setEnabled(levels == 1);
    twoLevels_->setEnabled(levels == 2);
    SelectOption(oneLevelPatterns_, oneLevelOptions_, designer.inputs.oneLevelPattern);
    SelectOption(twoLevelPatterns_, twoLevelOptions_, designer.inputs.twoLevelPattern);

    showStaccatoControls(designer);
    ShowOnly(attackPictures_, designer.pictures.attack);
    ShowOnly(decayPictures_, designer.pictures.decay);
    ShowOnly(pausePictures_, designer.pictures.pause);

    // Without a replacement the box keeps the text it has.
    if (designer.outputReplaced) output_->setText(Text(designer.output));
    // Comes last, so the controls already show the new state when the message is raised.
    if (designer.refusal) {
        messages_.showMessage(Text(OverflowMessage(*designer.refusal)));
    }
}

void EnvelopeWindow::showStaccatoControls(const EnvelopeDesigner& designer) {
    // The orders below keep the keyboard focus on a push button: a focused button that disables
    // itself hands the focus on along the chain to one enabled before it ("ATTIVA" to
    // "Disattiva", "Disattiva" to the envelope's COMPILA).
    const StaccatoControls& controls = designer.staccatoControls;
    // The same order as `texts` below, which the loop there pairs with this array by index.
    const std::array<ChoiceCombo*, 3> lists{attackList_, decayList_, pauseList_};
    const bool compileDefault = controls.defaultButton == EnvelopeDefaultButton::Compile;
    if (controls.active) {
        for (ChoiceCombo* list : lists) list->setEnabled(controls.listsEnabled);
        // Must precede the line that may disable "ATTIVA": focus goes to the next enabled button,
        // and would pass over "Disattiva" if that were still disabled.
        deactivate_->setEnabled(controls.deactivateEnabled);
        activate_->setEnabled(controls.activate.enabled);
        Paint(activate_, controls.activate.colour);
        compile_->setEnabled(controls.compile.enabled);
        compile_->setDefault(compileDefault);
        staccatoCompile_->setEnabled(controls.staccatoCompile.enabled);
        Paint(staccatoCompile_, controls.staccatoCompile.colour);
        Paint(compile_, controls.compile.colour);
        staccatoCompile_->setDefault(!compileDefault);
        return;
    }
    // Off, the lists show their captions again, with no entry current, so that choosing any entry
    // reports it; a list that had an entry current was just switched off.
    const std::array<const std::string*, 3> texts{
        &designer.inputs.attackText, &designer.inputs.decayText, &designer.inputs.pauseText};
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const QString text = Text(*texts[i]);
        // Either difference is enough: a list may show the right text while an entry is still
        // current. One that already matches is left untouched.
        if (lists[i]->currentText() != text || lists[i]->currentIndex() != -1) {
            lists[i]->showText(text);
        }
    }
    for (ChoiceCombo* list : lists) list->setEnabled(controls.listsEnabled);
    activate_->setEnabled(controls.activate.enabled);
    Paint(activate_, controls.activate.colour);
    deactivate_->setEnabled(controls.deactivateEnabled);
    // Focus leaving "Disattiva" can stop first at the staccato COMPILA, the next in the chain.
    // This button is therefore enabled before that one may be disabled, so that the focus can move
    // on to it.
    compile_->setEnabled(controls.compile.enabled);
    Paint(staccatoCompile_, controls.staccatoCompile.colour);
    compile_->setDefault(compileDefault);
    Paint(compile_, controls.compile.colour);
    staccatoCompile_->setEnabled(controls.staccatoCompile.enabled);
    staccatoCompile_->setDefault(!compileDefault);
}

// The window is only hidden, so its controls and designer_ remain for the next time it is shown.
void EnvelopeWindow::leave() {
    apply(LeaveEnvelopeDesigner(designer_, readInputs()));
    hide();
}

void EnvelopeWindow::keyPressEvent(QKeyEvent* event) {
    // Escape leaves as "Esci" does, not by the dialog's reject.
    if (event->key() == Qt::Key_Escape) {
        leave();
        return;
    }
    // Other keys keep the dialog's handling, in which Enter presses the default button.
    QDialog::keyPressEvent(event);
}

void EnvelopeWindow::showNotes(std::vector<NoteFields> notes, std::string firstName) {
    picture_->setNotes(std::move(notes), std::move(firstName));
}

QString EnvelopeWindow::outputText() const {
    // Read from the box, not from designer_.output, because showDesigner copies that into the box
    // only when outputReplaced is set.
    return output_->text();
}

}  // namespace tivarno
