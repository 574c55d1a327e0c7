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
#include "envelope/staccato_compiler.hpp"
#include "ui/envelope/staccato_picture.hpp"
#include "ui/pictures/curve_picture.hpp"
#include "ui/pictures/preview_attach.hpp"
#include "ui/widgets/choice_combo.hpp"
#include "ui/widgets/colour_button.hpp"
#include "ui/widgets/message_window.hpp"
#include "ui/widgets/output_box.hpp"
#include "ui/widgets/twips.hpp"

namespace tivarno {

namespace {

const QColor kYellow(255, 255, 0);
const QColor kGrey(128, 128, 128);
const QColor kCyan(0, 255, 255);

const QString kAttackText = "Ser1";
const QString kDecayText = "Ser2";
const QString kPauseText = "Pausa";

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

ColourButton* ColouredButton(QWidget* parent, const char* name, const QString& caption,
                             const QColor& colour, int x, int y, int w, int h) {
    auto* button = Placed(new ColourButton(caption, parent), name, x, y, w, h);
    button->setColour(colour);
    return button;
}

QFont BoldFace(const char* family, double points) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// One choice among `options`; an explicit group, since Qt's grouping by parent does not keep
// the two options placed on the window itself apart from those in its frames.
QButtonGroup* Group(QObject* owner, std::initializer_list<QRadioButton*> options) {
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* option : options) group->addButton(option);
    return group;
}

// Deselects every option of `group` from code; no click is raised, so nothing is recorded.
void ClearOptions(QButtonGroup* group) {
    QAbstractButton* checked = group->checkedButton();
    if (!checked) return;
    group->setExclusive(false);
    checked->setChecked(false);
    group->setExclusive(true);
}

// Shows picture `index` of a place and hides the others; none when `index` is empty.
void ShowOnly(const std::array<StaccatoPicture*, 3>& pictures, std::optional<int> index) {
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
        pictures[static_cast<std::size_t>(i)]->setVisible(index == i);
    }
}

template <typename Entries>
std::optional<int> PictureOf(const Entries& entries, int position) {
    if (position < 0 || position >= static_cast<int>(entries.size())) return std::nullopt;
    return entries[static_cast<std::size_t>(position)].picture;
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

    compile_ = ColouredButton(this, "CmCompila", "COMPILA", kYellow, 5880, 6360, 1215, 375);
    compile_->setToolTip("La sezione staccati è indipendente");
    compile_->setDefault(true);
    auto* leaveButton = Button(this, "CmEscEnv", "Esci", 7080, 6360, 1215, 375);

    connect(compile_, &QPushButton::clicked, this, &EnvelopeWindow::compile);
    connect(leaveButton, &QPushButton::clicked, this, &EnvelopeWindow::leave);

    // When a switch disables the focused button, focus moves on along this chain; it must land
    // on a push button, never in the output box, which would keep Enter for itself.
    setTabOrder(compile2_, compile_);
    setTabOrder(compile_, leaveButton);
    setTabOrder(leaveButton, output_);
}

void EnvelopeWindow::buildMainControls() {
    Label(this, "LbNome", "Nome", 240, 120, 495, 255);
    name_ = Placed(new QLineEdit("kamp1", this), "TbEnvNome", 960, 120, 1335, 285);

    auto* levels = Frame(this, nullptr, "Livelli", 240, 360, 2055, 735);
    auto* level1 = Option(levels, "OpLv1", "1", 360, 240, 495, 375);
    auto* level2 = Option(levels, "OpLv2", "2", 1320, 240, 615, 375);
    Group(this, {level1, level2});
    connect(level1, &QRadioButton::clicked, this, [this] { chooseLevels(1); });
    connect(level2, &QRadioButton::clicked, this, [this] { chooseLevels(2); });

    auto* target = Frame(this, nullptr, "Controlla", 2400, 0, 1335, 1095);
    amplitude_ = Option(target, "OpAmp", "l'ampiezza", 120, 240, 1095, 255);
    auto* frequency = Option(target, "OpFrq", "la frequenza", 120, 600, 1180, 255);
    Group(this, {amplitude_, frequency});
    amplitude_->setChecked(true);
    connect(amplitude_, &QRadioButton::clicked, this, [this] { name_->setText("kamp1"); });
    connect(frequency, &QRadioButton::clicked, this, [this] { name_->setText("kfreq1"); });

    // An empty frame behind the two options that sit on the window itself.
    Frame(this, "FrOption", "Opzioni", 3840, 0, 1095, 855);
    linear_ = Option(this, "OpLin", "Linseg", 3960, 240, 855, 255);
    auto* exponential = Option(this, "OpExp", "Expseg", 3960, 600, 855, 195);
    Group(this, {linear_, exponential});
    linear_->setChecked(true);

    auto* operation = Frame(this, nullptr, "Operazione", 3840, 1440, 1095, 855);
    multiply_ = Option(operation, "OpPerX", "X", 240, 240, 615, 255);
    multiply_->setFont(BoldFace("Arial Black", 12));
    multiply_->setToolTip("Moltiplica K1 per ogni elemento della serie scelta");
    multiply_->setChecked(true);
    auto* add = Option(operation, "OpPiu", "+", 240, 480, 615, 315);
    add->setFont(BoldFace("Arial Black", 14.25));
    add->setToolTip("Somma K1 ad ogni elemento della serie scelta");
    Group(this, {multiply_, add});
    connect(multiply_, &QRadioButton::clicked, this,
            [this] { design_ = SetOperationTag(design_, EnvelopeOperation::Multiply); });
    connect(add, &QRadioButton::clicked, this,
            [this] { design_ = SetOperationTag(design_, EnvelopeOperation::Add); });

    Label(this, "LbK1", "K1", 3840, 1080, 255, 255);
    k1_ = Placed(new QLineEdit("1", this), "TbK1", 4200, 1080, 495, 285);
    k1_->setAlignment(Qt::AlignRight);
    // Tab goes down the column: the opcode options, the K1 box below them, then the operation.
    setTabOrder(exponential, k1_);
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
        connect(option, &QRadioButton::clicked, this,
                [this, &pattern] { design_ = SelectPattern(design_, pattern); });
    }
    oneLevel_->setEnabled(false);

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
        connect(option, &QRadioButton::clicked, this,
                [this, &pattern] { design_ = SelectPattern(design_, pattern); });
    }
    twoLevels_->setEnabled(false);
}

void EnvelopeWindow::buildStaccatoFrame() {
    auto* frame = Frame(this, nullptr, "Staccati", 5040, 0, 4815, 2295);
    Label(frame, nullptr, "Serie1", 120, 240, 615, 255)->setAlignment(Qt::AlignHCenter);
    Label(frame, nullptr, "Serie2", 720, 240, 615, 255)->setAlignment(Qt::AlignHCenter);
    Label(frame, nullptr, "Pausa (%)", 1320, 240, 1935, 255)->setAlignment(Qt::AlignHCenter);

    auto list = [&](const char* name, const QString& text, int x, int w, auto entries) {
        auto* combo = Placed(new ChoiceCombo(frame), name, x, 480, w, 315);
        for (const auto& entry : entries) combo->addItem(Text(entry.entry));
        combo->showText(text);
        combo->setEnabled(false);
        return combo;
    };
    lists_[0] = list("CbSe1", kAttackText, 120, 615, kAttackEntries);
    lists_[1] = list("CbSe2", kDecayText, 720, 615, kDecayEntries);
    lists_[2] = list("CbPa", kPauseText, 1320, 1935, kPauseEntries);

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
    ShowOnly(attackPictures_, 0);
    ShowOnly(decayPictures_, 0);
    ShowOnly(pausePictures_, std::nullopt);

    activate_ = ColouredButton(frame, "CmAttiva", "ATTIVA", kCyan, 3360, 240, 1335, 375);
    deactivate_ = Button(frame, "CmDisattiva", "Disattiva", 3360, 600, 1335, 375);
    deactivate_->setEnabled(false);
    compile2_ = ColouredButton(frame, "CmCompila2", "COMPILA", kGrey, 3360, 960, 1335, 375);
    compile2_->setToolTip("Questa sezione è indipendente");
    compile2_->setEnabled(false);

    connect(lists_[0], &ChoiceCombo::chosen, this, [this](int position) {
        staccato_ = ChooseAttackSeries(staccato_, position);
        if (auto picture = PictureOf(kAttackEntries, position)) ShowOnly(attackPictures_, picture);
    });
    connect(lists_[1], &ChoiceCombo::chosen, this, [this](int position) {
        staccato_ = ChooseDecaySeries(staccato_, position);
        if (auto picture = PictureOf(kDecayEntries, position)) ShowOnly(decayPictures_, picture);
    });
    connect(lists_[2], &ChoiceCombo::chosen, this, [this](int position) {
        staccato_ = ChoosePause(staccato_, position);
        if (auto picture = PictureOf(kPauseEntries, position)) ShowOnly(pausePictures_, picture);
    });
    connect(activate_, &QPushButton::clicked, this, &EnvelopeWindow::activateStaccato);
    connect(deactivate_, &QPushButton::clicked, this, &EnvelopeWindow::deactivateStaccato);
    connect(compile2_, &QPushButton::clicked, this, &EnvelopeWindow::compileStaccato);
}

EnvelopeChoices EnvelopeWindow::gatherChoices() const {
    return EnvelopeChoices{
        name_->text().toStdString(),
        k1_->text().toStdString(),
        linear_->isChecked() ? EnvelopeOpcode::Linear : EnvelopeOpcode::Exponential,
        amplitude_->isChecked() ? EnvelopeTarget::Amplitude : EnvelopeTarget::Frequency,
        multiply_->isChecked() ? EnvelopeOperation::Multiply : EnvelopeOperation::Add,
    };
}

void EnvelopeWindow::showOutput(const Result<EnvelopeOutput>& result) {
    if (!result) {
        messages_.showMessage(QString::fromStdString(OverflowMessage(result.failure())));
        return;
    }
    design_ = result->design;
    output_->setText(QString::fromStdString(result->text));
}

void EnvelopeWindow::chooseLevels(std::uint8_t levelCount) {
    oneLevel_->setEnabled(levelCount == 1);
    twoLevels_->setEnabled(levelCount == 2);
    ClearOptions(levelCount == 1 ? twoLevelPatterns_ : oneLevelPatterns_);
    design_ = SelectLevels(design_, levelCount);
}

void EnvelopeWindow::compile() {
    showOutput(CompileEnvelope(design_, gatherChoices()));
}

void EnvelopeWindow::compileStaccato() {
    showOutput(CompileStaccato(staccato_, design_, gatherChoices()));
}

void EnvelopeWindow::activateStaccato() {
    for (ChoiceCombo* list : lists_) list->setEnabled(true);
    deactivate_->setEnabled(true);
    activate_->setEnabled(false);
    compile_->setEnabled(false);
    compile_->setDefault(false);
    compile2_->setEnabled(true);
    compile2_->setColour(kYellow);
    compile_->setColour(kGrey);
    compile2_->setDefault(true);
}

void EnvelopeWindow::deactivateStaccato() {
    lists_[0]->showText(kAttackText);
    lists_[1]->showText(kDecayText);
    lists_[2]->showText(kPauseText);
    ShowOnly(attackPictures_, 0);
    ShowOnly(decayPictures_, 0);
    ShowOnly(pausePictures_, std::nullopt);
    for (ChoiceCombo* list : lists_) list->setEnabled(false);
    activate_->setEnabled(true);
    deactivate_->setEnabled(false);
    compile_->setEnabled(true);
    compile2_->setColour(kGrey);
    compile_->setDefault(true);
    compile_->setColour(kYellow);
    compile2_->setEnabled(false);
    compile2_->setDefault(false);
}

void EnvelopeWindow::leave() {
    output_->setText({});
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
