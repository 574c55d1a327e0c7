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

#include "envelope/envelope_design.hpp"
#include "ui/accessible_names.hpp"
#include "ui/envelope/staccato_picture.hpp"
#include "ui/pictures/curve_picture.hpp"
#include "ui/pictures/preview_attach.hpp"
#include "ui/widgets/box_text.hpp"
#include "ui/widgets/choice_combo.hpp"
#include "ui/widgets/colour_button.hpp"
#include "ui/widgets/message_window.hpp"
#include "ui/widgets/output_box.hpp"
#include "ui/widgets/twips.hpp"

namespace tivarno {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <typename W>
W* Placed(W* widget, const char* name, int x, int y, int w, int h) {
    if (name) widget->setObjectName(name);
    PlaceTwips(widget, x, y, w, h);
    return widget;
}

QRadioButton* Option(QWidget* parent, const char* name, const QString& caption, int x, int y, int w,
                     int h) {
    return Placed(new QRadioButton(caption, parent), name, x, y, w, h);
}

QGroupBox* Frame(QWidget* parent, const char* name, const QString& title, int x, int y, int w,
                 int h) {
    return Placed(new QGroupBox(title, parent), name, x, y, w, h);
}

QLabel* Label(QWidget* parent, const char* name, const QString& caption, int x, int y, int w,
              int h) {
    auto* label = Placed(new QLabel(caption, parent), name, x, y, w, h);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int x, int y, int w,
                    int h) {
    auto* button = Placed(new QPushButton(caption, parent), name, x, y, w, h);
    button->setAutoDefault(false);
    return button;
}

// Deselects every option of `group` from code; no click is raised, so nothing is recorded.
void ClearOptions(QButtonGroup* group) {
    QAbstractButton* checked = group->checkedButton();
    if (!checked) return;
    group->setExclusive(false);
    checked->setChecked(false);
    group->setExclusive(true);
}

ColourButton* ColouredButton(QWidget* parent, const char* name, const QString& caption, int x,
                             int y, int w, int h) {
    return Placed(new ColourButton(caption, parent), name, x, y, w, h);
}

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
    QRadioButton* option = options[static_cast<std::size_t>(*index)];
    if (!option->isChecked()) option->setChecked(true);
}

void Check(QRadioButton* option) {
    if (!option->isChecked()) option->setChecked(true);
}

// The index of the selected option of `options`, or none.
template <typename Options>
std::optional<int> SelectedOf(const Options& options) {
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i]->isChecked()) return static_cast<int>(i);
    }
    return std::nullopt;
}

// For a one-sign caption: with nothing to shape, the face's layout tables are never read.
QFont BoldFace(const char* family, double points) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// One choice among `options`; an explicit group, since Qt's grouping by parent does not keep
// the two options placed on the window itself apart from those in its frames.
QButtonGroup* Group(QObject* owner, std::initializer_list<QRadioButton*> options) {
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* option : options) group->addButton(option);
    return group;
}

// Shows picture `index` of a place and hides the others; none when `index` is empty.
void ShowOnly(const std::array<StaccatoPicture*, 3>& pictures, std::optional<int> index) {
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
        pictures[static_cast<std::size_t>(i)]->setVisible(index == i);
    }
}

std::vector<double> PicturePath(const EnvelopePattern& pattern) {
    std::vector<double> path{0};
    for (float v : PatternBreakpoints(pattern)) path.push_back(v);
    path.push_back(0);
    return path;
}

QIcon WindowIcon() {
    QPixmap pixmap(32, 32);
    QPainter painter(&pixmap);
    const std::vector<double> path = PicturePath(kOneLevelPatterns[0]);
    PaintCurve(painter, QRectF(0, 0, 32, 32), path);
    return QIcon(pixmap);
}

}  // namespace

EnvelopeWindow::EnvelopeWindow(MessageWindow& messages, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      messages_(messages) {
    setObjectName("Envelope");
    setWindowTitle("Envelope designer");
    setWindowIcon(WindowIcon());
    setGeometry(Twips(870), Twips(1290), Twips(9900), Twips(7020));
    setFixedSize(Twips(9900), Twips(7020));

    buildMainControls();
    buildPatternFrames();
    buildStaccatoFrame();

    auto* outputFrame = Frame(this, "FrOutput", "Output", 5760, 2280, 4095, 3735);
    output_ = Placed(new OutputBox(outputFrame), "TbOut", 120, 240, 3855, 3375);
    output_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    output_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AttachEnvelopePreview(*this, *output_);

    compile_ = ColouredButton(this, "CmCompila", "COMPILA", 5880, 6360, 1215, 375);
    compile_->setToolTip("La sezione staccati è indipendente");
    auto* leaveButton = Button(this, "CmEscEnv", "Esci", 7080, 6360, 1215, 375);

    connect(compile_, &QPushButton::clicked, this,
            [this] { apply(PressCompile(designer_, readInputs())); });
    connect(leaveButton, &QPushButton::clicked, this, &EnvelopeWindow::leave);

    // When a switch disables the focused button, focus moves on along this chain; it must land
    // on a push button, never in the output box, which would keep Enter for itself.
    setTabOrder(staccatoCompile_, compile_);
    setTabOrder(compile_, leaveButton);
    setTabOrder(leaveButton, output_);

    showDesigner(designer_);
    NameControls(*this);
}

void EnvelopeWindow::buildMainControls() {
    Label(this, "LbNome", "Nome", 240, 120, 495, 255);
    name_ = Placed(new QLineEdit(this), "TbEnvNome", 960, 120, 1335, 285);

    auto* levels = Frame(this, nullptr, "Livelli", 240, 360, 2055, 735);
    level1_ = Option(levels, "OpLv1", "1", 360, 240, 495, 375);
    level2_ = Option(levels, "OpLv2", "2", 1320, 240, 615, 375);
    Group(this, {level1_, level2_});
    connect(level1_, &QRadioButton::clicked, this,
            [this] { apply(ChooseLevels(designer_, readInputs(), 1)); });
    connect(level2_, &QRadioButton::clicked, this,
            [this] { apply(ChooseLevels(designer_, readInputs(), 2)); });

    auto* target = Frame(this, nullptr, "Controlla", 2400, 0, 1335, 1095);
    amplitude_ = Option(target, "OpAmp", "l'ampiezza", 120, 240, 1095, 255);
    frequency_ = Option(target, "OpFrq", "la frequenza", 120, 600, 1180, 255);
    Group(this, {amplitude_, frequency_});
    connect(amplitude_, &QRadioButton::clicked, this,
            [this] { apply(ChooseTarget(designer_, readInputs(), EnvelopeTarget::Amplitude)); });
    connect(frequency_, &QRadioButton::clicked, this,
            [this] { apply(ChooseTarget(designer_, readInputs(), EnvelopeTarget::Frequency)); });

    // An empty frame behind the two options that sit on the window itself.
    Frame(this, "FrOption", "Opzioni", 3840, 0, 1095, 855);
    linear_ = Option(this, "OpLin", "Linseg", 3960, 240, 855, 255);
    exponential_ = Option(this, "OpExp", "Expseg", 3960, 600, 855, 195);
    Group(this, {linear_, exponential_});

    auto* operation = Frame(this, nullptr, "Operazione", 3840, 1440, 1095, 855);
    multiply_ = Option(operation, "OpPerX", "X", 240, 240, 615, 255);
    multiply_->setFont(BoldFace("Arial Black", 12));
    multiply_->setToolTip("Moltiplica K1 per ogni elemento della serie scelta");
    add_ = Option(operation, "OpPiu", "+", 240, 480, 615, 315);
    add_->setFont(BoldFace("Arial Black", 14.25));
    add_->setToolTip("Somma K1 ad ogni elemento della serie scelta");
    Group(this, {multiply_, add_});
    connect(multiply_, &QRadioButton::clicked, this, [this] {
        apply(ChooseOperation(designer_, readInputs(), EnvelopeOperation::Multiply));
    });
    connect(add_, &QRadioButton::clicked, this,
            [this] { apply(ChooseOperation(designer_, readInputs(), EnvelopeOperation::Add)); });

    Label(this, "LbK1", "K1", 3840, 1080, 255, 255);
    k1_ = Placed(new QLineEdit(this), "TbK1", 4200, 1080, 495, 285);
    k1_->setAlignment(Qt::AlignRight);
    // Tab goes down the column: the opcode options, the K1 box below them, then the operation.
    setTabOrder(exponential_, k1_);
}

void EnvelopeWindow::buildPatternFrames() {
    oneLevel_ = Frame(this, "Fr1Lev", "Ad 1 Livello ", 240, 1080, 3495, 1215);
    oneLevelPatterns_ = new QButtonGroup(this);
    for (int c = 0; c < static_cast<int>(kOneLevelPatterns.size()); ++c) {
        const EnvelopePattern& pattern = kOneLevelPatterns[static_cast<std::size_t>(c)];
        const QString name = Text(pattern.name);
        Placed(new CurvePicture(PicturePath(pattern), oneLevel_), nullptr, 240 + 840 * c, 360, 640,
               375);
        auto* option = Option(oneLevel_, nullptr, name, 240 + 840 * c, 840, 615, 195);
        option->setObjectName("Op" + name);
        oneLevelPatterns_->addButton(option);
        oneLevelOptions_[static_cast<std::size_t>(c)] = option;
        connect(option, &QRadioButton::clicked, this,
                [this, &pattern] { apply(ChoosePattern(designer_, readInputs(), pattern)); });
    }

    twoLevels_ = Frame(this, "Fr2Lev", "A 2 livelli", 240, 2280, 5415, 4575);
    twoLevelPatterns_ = new QButtonGroup(this);
    for (int i = 0; i < static_cast<int>(kTwoLevelPatterns.size()); ++i) {
        const EnvelopePattern& pattern = kTwoLevelPatterns[static_cast<std::size_t>(i)];
        const QString name = Text(pattern.name);
        const int row = i / 4;
        const int column = i % 4;
        Placed(new CurvePicture(PicturePath(pattern), twoLevels_), nullptr, 120 + 1320 * column,
               240 + 1080 * row, 1250, 615);
        auto* option =
            Option(twoLevels_, nullptr, name, 360 + 1320 * column, 960 + 1080 * row, 975, 255);
        option->setObjectName("Op" + name);
        twoLevelPatterns_->addButton(option);
        twoLevelOptions_[static_cast<std::size_t>(i)] = option;
        connect(option, &QRadioButton::clicked, this,
                [this, &pattern] { apply(ChoosePattern(designer_, readInputs(), pattern)); });
    }
}

void EnvelopeWindow::buildStaccatoFrame() {
    auto* frame = Frame(this, nullptr, "Staccati", 5040, 0, 4815, 2295);
    Label(frame, nullptr, "Serie1", 120, 240, 615, 255)->setAlignment(Qt::AlignHCenter);
    Label(frame, nullptr, "Serie2", 720, 240, 615, 255)->setAlignment(Qt::AlignHCenter);
    Label(frame, nullptr, "Pausa (%)", 1320, 240, 1935, 255)->setAlignment(Qt::AlignHCenter);

    auto list = [&](const char* name, int x, int w, auto entries) {
        auto* combo = Placed(new ChoiceCombo(frame), name, x, 480, w, 315);
        for (const auto& entry : entries) combo->addItem(Text(entry.entry));
        return combo;
    };
    attackList_ = list("CbSe1", 120, 615, kAttackEntries);
    decayList_ = list("CbSe2", 720, 615, kDecayEntries);
    pauseList_ = list("CbPa", 1320, 1935, kPauseEntries);

    auto pictures = [&](StaccatoPlace place, const char* name, int x, const char* tip) {
        std::array<StaccatoPicture*, 3> set{};
        for (int i = 0; i < 3; ++i) {
            auto* picture = new StaccatoPicture(place, i, frame);
            picture->setObjectName(name);
            picture->setProperty("index", i);
            picture->setToolTip(tip);
            picture->move(Twips(x), Twips(840));
            set[static_cast<std::size_t>(i)] = picture;
        }
        return set;
    };
    attackPictures_ = pictures(StaccatoPlace::Attack, "PcStac01", 120, "Attack");
    decayPictures_ = pictures(StaccatoPlace::Decay, "PcStac02", 720, "Decay");
    pausePictures_ = pictures(StaccatoPlace::Pause, "PcStac03", 1320, "Percentuale di P3");

    activate_ = ColouredButton(frame, "CmAttiva", "ATTIVA", 3360, 240, 1335, 375);
    deactivate_ = Button(frame, "CmDisattiva", "Disattiva", 3360, 600, 1335, 375);
    staccatoCompile_ = ColouredButton(frame, "CmCompila2", "COMPILA", 3360, 960, 1335, 375);
    staccatoCompile_->setToolTip("Questa sezione è indipendente");

    auto choose = [this](StaccatoList list) {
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

EnvelopeInputs EnvelopeWindow::readInputs() const {
    EnvelopeInputs inputs;
    inputs.choices = EnvelopeChoices{
        name_->text().toStdString(),
        k1_->text().toStdString(),
        linear_->isChecked() ? EnvelopeOpcode::Linear : EnvelopeOpcode::Exponential,
        amplitude_->isChecked() ? EnvelopeTarget::Amplitude : EnvelopeTarget::Frequency,
        multiply_->isChecked() ? EnvelopeOperation::Multiply : EnvelopeOperation::Add,
    };
    inputs.oneLevelPattern = SelectedOf(oneLevelOptions_);
    inputs.twoLevelPattern = SelectedOf(twoLevelOptions_);
    inputs.attackText = attackList_->currentText().toStdString();
    inputs.decayText = decayList_->currentText().toStdString();
    inputs.pauseText = pauseList_->currentText().toStdString();
    return inputs;
}

void EnvelopeWindow::apply(EnvelopeDesigner designer) {
    designer_ = std::move(designer);
    showDesigner(designer_);
}

void EnvelopeWindow::restoreDesigner(const EnvelopeDesigner& designer) {
    EnvelopeDesigner shown = designer;
    shown.outputReplaced = true;
    shown.refusal.reset();
    showDesigner(shown);
    designer_ = designer;
}

void EnvelopeWindow::showDesigner(const EnvelopeDesigner& designer) {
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
    oneLevel_->setEnabled(levels == 1);
    twoLevels_->setEnabled(levels == 2);
    SelectOption(oneLevelPatterns_, oneLevelOptions_, designer.inputs.oneLevelPattern);
    SelectOption(twoLevelPatterns_, twoLevelOptions_, designer.inputs.twoLevelPattern);

    showStaccatoControls(designer);
    ShowOnly(attackPictures_, designer.pictures.attack);
    ShowOnly(decayPictures_, designer.pictures.decay);
    ShowOnly(pausePictures_, designer.pictures.pause);

    if (designer.outputReplaced) output_->setText(Text(designer.output));
    if (designer.refusal) {
        messages_.showMessage(QString::fromStdString(OverflowMessage(*designer.refusal)));
    }
}

void EnvelopeWindow::showStaccatoControls(const EnvelopeDesigner& designer) {
    // The orders below keep the keyboard focus on a push button: a focused button that disables
    // itself hands the focus on along the chain to one enabled before it ("ATTIVA" to
    // "Disattiva", "Disattiva" to the envelope's COMPILA).
    const StaccatoControls& controls = designer.staccatoControls;
    const std::array<ChoiceCombo*, 3> lists{attackList_, decayList_, pauseList_};
    const bool compileDefault = controls.defaultButton == EnvelopeDefaultButton::Compile;
    if (controls.active) {
        for (ChoiceCombo* list : lists) list->setEnabled(controls.listsEnabled);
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
        if (lists[i]->currentText() != text || lists[i]->currentIndex() != -1) {
            lists[i]->showText(text);
        }
    }
    for (ChoiceCombo* list : lists) list->setEnabled(controls.listsEnabled);
    activate_->setEnabled(controls.activate.enabled);
    Paint(activate_, controls.activate.colour);
    deactivate_->setEnabled(controls.deactivateEnabled);
    compile_->setEnabled(controls.compile.enabled);
    Paint(staccatoCompile_, controls.staccatoCompile.colour);
    compile_->setDefault(compileDefault);
    Paint(compile_, controls.compile.colour);
    staccatoCompile_->setEnabled(controls.staccatoCompile.enabled);
    staccatoCompile_->setDefault(!compileDefault);
}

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
    QDialog::keyPressEvent(event);
}

QString EnvelopeWindow::outputText() const {
    return output_->text();
}

}  // namespace tivarno
