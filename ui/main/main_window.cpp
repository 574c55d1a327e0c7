// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/main_window.hpp"

#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <string_view>

#include "audition/csd_composition.hpp"
#include "core/failure.hpp"
#include "score/assignment.hpp"
#include "score/pan_preset.hpp"
#include "score/score_inputs.hpp"
#include "score/score_parameters.hpp"
#include "score/score_session.hpp"
#include "ui/accessible_names.hpp"
#include "ui/main/main_button_state.hpp"
#include "ui/main/main_menus.hpp"
#include "ui/main/main_pan_presets.hpp"
#include "ui/pictures/curve_picture.hpp"
#include "ui/pictures/preview_attach.hpp"
#include "ui/pictures/preview_passage_picture.hpp"
#include "ui/program_version.hpp"
#include "ui/widgets/box_text.hpp"
#include "ui/widgets/colour_button.hpp"
#include "ui/widgets/message_window.hpp"
#include "ui/widgets/option_group.hpp"
#include "ui/widgets/output_box.hpp"
#include "ui/widgets/text.hpp"

namespace tivarno {

static_assert(kMainFieldCount == kFieldCount);

namespace {

// Rows of the upper grid: group captions, instrument (and the pictures), start time (and the
// series captions), a line, the eight fields, a closing line. Every field row of the series and
// operation areas shares its row with the field's text box, so they stay level when resized.
constexpr int kHeadRow = 0;
constexpr int kInstrumentRow = 1;
constexpr int kStartRow = 2;
constexpr int kLine1Row = 3;
constexpr int kFirstFieldRow = 4;
constexpr int kLine2Row = kFirstFieldRow + kFieldCount;

// Columns: label, box, the eight series, the three operations, the factors and buttons.
constexpr int kLabelColumn = 0;
constexpr int kBoxColumn = 1;
constexpr int kFirstSeriesColumn = 2;
constexpr int kFirstOperationColumn = kFirstSeriesColumn + kSeriesFormCount;
constexpr int kOperationCount = 3;
constexpr int kRightColumn = kFirstOperationColumn + kOperationCount;

struct FieldRow {
    std::string_view labelName;
    std::string_view caption;
    std::string_view boxName;
    std::string_view tooltip;
    std::string_view seriesGroup;
    std::string_view operationGroup;
    std::string_view optionCaption;  // of operation option 0, hidden by its narrow width
    std::string_view factorCaption;
    std::string_view factorBox;
};

constexpr std::array<FieldRow, kFieldCount> kFieldRows{{
    {"LbDur", "Dur.Iniz.(s)", "TbP3", "", "OpP3", "OpP3Oper", "Option1", "Dur", "TbZP3"},
    {"LbAmp", "Amp.Iniz.", "TbP4", "Samples no Amp(dB) !!!", "OpP4", "OpP4Oper", "Option2", "Amp",
     "TbZP4"},
    {"LbFrq", "1aFreq.(Hz)", "TbP5", "", "OpP5", "OpP5Oper", "Option3", "Freq", "TbZP5"},
    {"LbP6", "P6 ( Pan )", "TbP6", "Ibalance od altro parametro", "OpP6", "OpP6Oper", "Option4",
     "P6", "TbZP6"},
    {"LbP7", "P7", "TbP7", "", "OpP7", "OpP7Oper", "Option5", "P7", "TbZP7"},
    {"LbP8", "P8", "TbP8", "", "OpP8", "OpP8Oper", "Option6", "P8", "TbZP8"},
    {"LbP9", "P9", "TbP9", "", "OpP9", "OpP9Oper", "Option7", "P9", "TbZP9"},
    {"LbP10", "P10", "TbP10", "", "OpP10", "OpP10Oper", "Option8", "P10", "TbZP10"},
}};

// The frames of the series rows, P3 first.
constexpr std::array<std::string_view, kFieldCount> kSeriesRowFrames{
    "FrOpDur", "FrOpAmp", "FrOpFrq", "FrOpP6", "FrOpP7", "FrOpP8", "FrOpP9", "FrOpP10"};

struct OperationHead {
    std::string_view name;
    std::string_view caption;
    int pointSize;
    bool bold;
};

constexpr std::array<OperationHead, kOperationCount> kOperationHeads{{
    {"Label23", "=", 24, false},
    {"Label21", "x", 18, true},
    {"Label22", "+", 24, false},
}};

// What the output box has beyond its natural size at start, and the picture's column.
constexpr int kOutputWidening = 160;
constexpr int kOutputLengthening = 40;
constexpr int kSideWidth = 440;

constexpr int kFieldBoxWidth = 64;
constexpr int kFactorBoxWidth = 52;
constexpr int kColumnWidth = 26;
constexpr int kPictureSize = 20;

// A caption-less frame drawn behind the controls of one row or area; the controls are its
// siblings in the grid so that every area's columns and rows line up exactly.
QFrame* BackFrame(QWidget* parent, const QString& name = {}) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return frame;
}

QGroupBox* BackGroup(QWidget* parent, const QString& title, const QString& name = {}) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    return group;
}

QFrame* Line(QWidget* parent, const QString& name) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return line;
}

// An empty text box; the session's start texts are written into it when the window first shows.
QLineEdit* Box(QWidget* parent, std::string_view name, int width) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(Text(name));
    box->setFixedWidth(width);
    return box;
}

QLabel* Caption(QWidget* parent, std::string_view name, std::string_view caption) {
    auto* label = new QLabel(Text(caption), parent);
    label->setObjectName(Text(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* PlainButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// An option button only as wide as its indicator: the operation options' captions stay hidden.
QRadioButton* NarrowOption(QWidget* parent, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    const int indicator = option->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth);
    option->setFixedWidth(indicator + 2);
    return option;
}

}  // namespace

MainWindow::MainWindow(MessageWindow& messages, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      messages_(messages),
      session_(std::make_unique<ScoreSession>()) {
    setObjectName("Form1");
    setWindowTitle(QString("TIVARNO ") + kProgramVersion);
    setSizeGripEnabled(true);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    grid->setRowMinimumHeight(kHeadRow, fontMetrics().height() + 4);
    buildFirstLine(grid);
    buildSeriesArea(grid);
    buildOperationArea(grid);
    grid->addWidget(buildRightColumn(), kHeadRow, kRightColumn, kLine2Row + 1, 1, Qt::AlignTop);

    // The output box comes before the score frame in the focus chain: a button that disables
    // itself passes the focus on to a control where Enter still presses "Assegna".
    output_ = new OutputBox(this);
    output_->setObjectName("TbOut");
    connect(output_, &OutputBox::textChanged, this, &MainWindow::outputChanged);
    output_->setMinimumSize(280, 160);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    QWidget* score = buildScoreFrame();
    bottom->addWidget(score, 0, Qt::AlignTop);
    bottom->addWidget(output_, 1);

    auto* form = new QVBoxLayout;
    form->setSpacing(8);
    form->addLayout(grid);
    form->addLayout(bottom, 1);
    // The picture and the listening row in a column beside the form, so that the window fits
    // a laptop's screen and the form keeps its controls' places.
    side_ = new QVBoxLayout;
    side_->setSpacing(8);
    passagePicture_ = MakePassagePreview(*output_, this);
    side_->addWidget(passagePicture_, 1);

    auto* window = new QHBoxLayout(this);
    window->setContentsMargins(8, 8, 8, 8);
    window->setSpacing(8);
    menuBar_ = new QMenuBar(this);
    AddMainMenus(*menuBar_);
    window->setMenuBar(menuBar_);
    window->addLayout(form);
    window->addLayout(side_, 1);
    // Wide enough at start for a passage's comment lines to fit the output box unwrapped; a
    // wider window widens the picture.
    const int formWidth = form->sizeHint().width() + kOutputWidening;
    output_->setMinimumWidth(formWidth - score->sizeHint().width() - bottom->spacing());

    showSession(*session_);
    // Tab enters the chord pair at the option that last had the focus, the first one until
    // either has: start it at the selected one.
    (session_->inputs.chordMode ? chordOff_ : chordOn_)->setFocusPolicy(Qt::ClickFocus);
    for (QLineEdit* box : {instrumentBox_, valueBoxes_[0], valueBoxes_[1], valueBoxes_[2]}) {
        connect(box, &QLineEdit::textChanged, this, &MainWindow::firstNoteChanged);
    }
    // The output box taller by the room that the picture needs beside the form.
    const QMargins margins = window->contentsMargins();
    resize(margins.left() + formWidth + window->spacing() + kSideWidth + margins.right(),
           sizeHint().height() + kOutputLengthening);
    NameControls(*this);
}

MainWindow::~MainWindow() = default;

FirstNote MainWindow::firstNote() const {
    return FirstNote{Std(instrumentBox_->text()), Std(valueBoxes_[0]->text()),
                     Std(valueBoxes_[1]->text()), Std(valueBoxes_[2]->text())};
}

QString MainWindow::outputText() const {
    return output_->text();
}

void MainWindow::addUnderPicture(QWidget& row) {
    side_->addWidget(&row);
}

QAction* MainWindow::addMenuItem(const MenuItem& item) {
    return AddMenuItem(*menuBar_, item);
}

QMenu* MainWindow::insertSubmenu(const MenuItem& item, std::string_view before) {
    return InsertSubmenu(*menuBar_, item, before);
}

void MainWindow::buildFirstLine(QGridLayout* grid) {
    // The tall label behind the column carries its heading at the top.
    auto* heading = Caption(this, "Label1", "   Prima riga dello Score");
    heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    heading->setMargin(2);
    grid->addWidget(heading, kHeadRow, kLabelColumn, kLine2Row + 1, 2);

    auto addRow = [&](int row, std::string_view labelName, std::string_view caption, QLineEdit* box,
                      std::string_view tooltip) {
        QLabel* label = Caption(this, labelName, caption);
        label->setIndent(3);  // set in under the heading
        label->setToolTip(Text(tooltip));
        box->setToolTip(Text(tooltip));
        grid->addWidget(label, row, kLabelColumn);
        grid->addWidget(box, row, kBoxColumn, Qt::AlignLeft);
    };
    instrumentBox_ = Box(this, "TbStr", kFieldBoxWidth);
    addRow(kInstrumentRow, "LbStr", "Strumento", instrumentBox_, "");
    startBox_ = Box(this, "TbAtk", kFieldBoxWidth);
    addRow(kStartRow, "LbAtk", "Att. Iniz.(s)", startBox_, "");
    grid->addWidget(Line(this, "Line1"), kLine1Row, kLabelColumn, 1, 2);

    for (int i = 0; i < kFieldCount; ++i) {
        const FieldRow& row = kFieldRows[static_cast<std::size_t>(i)];
        QLineEdit* box = Box(this, row.boxName, kFieldBoxWidth);
        valueBoxes_[static_cast<std::size_t>(i)] = box;
        addRow(kFirstFieldRow + i, row.labelName, row.caption, box, row.tooltip);
    }
    grid->addWidget(Line(this, "Line2"), kLine2Row, kLabelColumn, 1, 2);
    grid->setColumnMinimumWidth(kBoxColumn, kFieldBoxWidth + 6);
}

void MainWindow::buildSeriesArea(QGridLayout* grid) {
    grid->addWidget(BackGroup(this, "Scelta della serie ", "FrSerie"), kHeadRow, kFirstSeriesColumn,
                    kStartRow + 1, kSeriesFormCount);
    for (int i = 0; i < kFieldCount; ++i) {
        grid->addWidget(BackFrame(this, Text(kSeriesRowFrames[static_cast<std::size_t>(i)])),
                        kFirstFieldRow + i, kFirstSeriesColumn, 1, kSeriesFormCount);
    }

    for (int form = 0; form < kSeriesFormCount; ++form) {
        const int column = kFirstSeriesColumn + form;
        auto* picture = new CurvePicture(ShapePath(static_cast<SeriesForm>(form)), this);
        picture->setObjectName(QString("Picture%1").arg(form + 1));
        picture->setFixedSize(kPictureSize, kPictureSize);
        grid->addWidget(picture, kInstrumentRow, column, Qt::AlignHCenter | Qt::AlignBottom);
        auto* caption = new QLabel(Text(kSeriesCaptions[static_cast<std::size_t>(form)]), this);
        caption->setAlignment(Qt::AlignCenter);
        grid->addWidget(caption, kStartRow, column, Qt::AlignHCenter | Qt::AlignTop);
        grid->setColumnMinimumWidth(column, kColumnWidth);
        grid->setColumnStretch(column, 1);
    }

    for (int i = 0; i < kFieldCount; ++i) {
        const FieldRow& row = kFieldRows[static_cast<std::size_t>(i)];
        auto* group = new OptionGroup(Text(row.seriesGroup), this);
        for (int form = 0; form < kSeriesFormCount; ++form) {
            QRadioButton* option = NarrowOption(this, {});
            group->add(option);
            grid->addWidget(option, kFirstFieldRow + i, kFirstSeriesColumn + form, Qt::AlignCenter);
        }
        connect(group, &OptionGroup::clicked, this, [this, i](int option) {
            *session_ = ClickSeriesOption(*session_, readInputs(), i, option);
            showSession(*session_);
        });
        seriesGroups_[static_cast<std::size_t>(i)] = group;
    }
}

void MainWindow::buildOperationArea(QGridLayout* grid) {
    grid->addWidget(BackGroup(this, "Operazione"), kHeadRow, kFirstOperationColumn, kStartRow + 1,
                    kOperationCount);
    for (int i = 0; i < kFieldCount; ++i) {
        grid->addWidget(BackFrame(this), kFirstFieldRow + i, kFirstOperationColumn, 1,
                        kOperationCount);
    }

    for (int k = 0; k < kOperationCount; ++k) {
        const OperationHead& head = kOperationHeads[static_cast<std::size_t>(k)];
        QLabel* label = Caption(this, head.name, head.caption);
        QFont font("MS Sans Serif");
        font.setPointSize(head.pointSize);
        font.setBold(head.bold);
        // One sign has nothing to shape: drawn from the face's own character map, with the
        // same pixels, the bold face's layout tables are never read (160 KB at start-up).
        font.setStyleStrategy(QFont::PreferNoShaping);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, kInstrumentRow, kFirstOperationColumn + k, 2, 1);
        grid->setColumnMinimumWidth(kFirstOperationColumn + k, kColumnWidth + 4);
    }

    for (int i = 0; i < kFieldCount; ++i) {
        const FieldRow& row = kFieldRows[static_cast<std::size_t>(i)];
        auto* group = new OptionGroup(Text(row.operationGroup), this);
        for (int k = 0; k < kOperationCount; ++k) {
            QRadioButton* option = NarrowOption(this, k == 0 ? Text(row.optionCaption) : QString());
            group->add(option);
            grid->addWidget(option, kFirstFieldRow + i, kFirstOperationColumn + k, Qt::AlignCenter);
        }
        connect(group, &OptionGroup::clicked, this, [this, i](int option) {
            *session_ = ClickOperationOption(*session_, readInputs(), i, option);
            showSession(*session_);
        });
        operationGroups_[static_cast<std::size_t>(i)] = group;
    }
}

QWidget* MainWindow::buildRightColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* factors = new QGroupBox("Fattori", column);
    auto* factorGrid = new QGridLayout(factors);
    factorGrid->setContentsMargins(6, 2, 6, 6);
    factorGrid->setVerticalSpacing(2);
    for (int i = 0; i < kFieldCount; ++i) {
        const FieldRow& row = kFieldRows[static_cast<std::size_t>(i)];
        factorGrid->addWidget(new QLabel(Text(row.factorCaption), factors), i, 0);
        QLineEdit* box = Box(factors, row.factorBox, kFactorBoxWidth);
        factorGrid->addWidget(box, i, 1);
        factorBoxes_[static_cast<std::size_t>(i)] = box;
    }
    layout->addWidget(factors);

    auto* orchestra = new QGroupBox("Orchestra", column);
    auto* orchestraLayout = new QVBoxLayout(orchestra);
    orchestraLayout->setContentsMargins(6, 2, 6, 6);
    QPushButton* envelope = PlainButton(orchestra, "CmEnv", "Envelope");
    orchestraLayout->addWidget(envelope);
    connect(envelope, &QPushButton::clicked, this, &MainWindow::envelopeRequested);
    layout->addWidget(orchestra);

    QPushButton* exit = PlainButton(column, "CmEsc", "Esci");
    connect(exit, &QPushButton::clicked, this, &MainWindow::exitRequested);
    layout->addWidget(exit);
    return column;
}

QWidget* MainWindow::buildScoreFrame() {
    auto* score = new QGroupBox("Score", this);
    auto* layout = new QHBoxLayout(score);
    layout->setContentsMargins(6, 2, 6, 6);
    layout->setSpacing(8);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    auto* chords = new QGroupBox("Accordi", score);
    auto* chordLayout = new QHBoxLayout(chords);
    chordLayout->setContentsMargins(6, 2, 6, 4);
    chordOn_ = new QRadioButton("On", chords);
    chordOn_->setObjectName("AccOn");
    chordOff_ = new QRadioButton("Off", chords);
    chordOff_->setObjectName("AccOff");
    chordLayout->addWidget(chordOn_);
    chordLayout->addWidget(chordOff_);
    left->addWidget(chords);

    QPushButton* fTable = PlainButton(score, "CmFTable", "f-Table");
    connect(fTable, &QPushButton::clicked, this, &MainWindow::fTableRequested);
    left->addWidget(fTable);

    assignButton_ = new ColourButton("Assegna", score);
    assignButton_->setObjectName("CmAssegna");
    assignButton_->setDefault(true);
    connect(assignButton_, &QPushButton::clicked, this, &MainWindow::assign);
    left->addWidget(assignButton_);

    compileButton_ = new ColourButton("Compila", score);
    compileButton_->setObjectName("CmCmp");
    connect(compileButton_, &QPushButton::clicked, this, &MainWindow::compile);
    left->addWidget(compileButton_);
    left->addStretch(1);
    layout->addLayout(left);

    presets_ = new PanPresetsPanel(score);
    connect(presets_, &PanPresetsPanel::onClicked, this, [this] {
        *session_ = PressPresetsOn(*session_, readInputs());
        showSession(*session_);
    });
    connect(presets_, &PanPresetsPanel::offClicked, this, [this] {
        *session_ = PressPresetsOff(*session_, readInputs());
        showSession(*session_);
    });
    connect(presets_, &PanPresetsPanel::directionClicked, this, [this](PanPreset preset) {
        *session_ = PressPanPreset(*session_, readInputs(), preset);
        showSession(*session_);
    });
    layout->addWidget(presets_, 0, Qt::AlignTop);
    return score;
}

ScoreInputs MainWindow::readInputs() const {
    ScoreInputs inputs;
    inputs.instrumentText = Std(instrumentBox_->text());
    inputs.startText = Std(startBox_->text());
    for (std::size_t i = 0; i < inputs.fields.size(); ++i) {
        FieldInputs& field = inputs.fields[i];
        field.valueText = Std(valueBoxes_[i]->text());
        field.factorText = Std(factorBoxes_[i]->text());
        field.operationOption = operationGroups_[i]->selected();
        field.seriesOption = seriesGroups_[i]->selected();
    }
    inputs.chordMode = chordOn_->isChecked();
    return inputs;
}

void MainWindow::showSession(const ScoreSession& session) {
    // The session has recorded the labels of the options it selects: no click is raised.
    auto select = [](OptionGroup* group, std::optional<int> option) {
        if (option && group->selected() != option) group->select(*option);
    };
    const ScoreInputs& inputs = session.inputs;
    ShowBoxText(*instrumentBox_, inputs.instrumentText);
    ShowBoxText(*startBox_, inputs.startText);
    for (std::size_t i = 0; i < inputs.fields.size(); ++i) {
        const FieldInputs& field = inputs.fields[i];
        ShowBoxText(*valueBoxes_[i], field.valueText);
        select(operationGroups_[i], field.operationOption);
        ShowBoxText(*factorBoxes_[i], field.factorText);
        select(seriesGroups_[i], field.seriesOption);
    }
    QRadioButton* chord = inputs.chordMode ? chordOn_ : chordOff_;
    if (!chord->isChecked()) chord->setChecked(true);

    showWorkButtons(session.work);
    presets_->showButtons(session.pan);
    if (session.outputReplaced) output_->setText(Text(session.output));
    if (session.refusal) messages_.showMessage(Text(OverflowMessage(*session.refusal)));
}

const ScoreSession& MainWindow::session() const {
    return *session_;
}

void MainWindow::restoreSession(const ScoreSession& session) {
    ScoreSession shown = session;
    shown.outputReplaced = true;
    shown.refusal.reset();
    showSession(shown);
    *session_ = session;
}

void MainWindow::showWorkButtons(const WorkButtons& buttons) {
    // "Compila" pressed by a click holds the focus as it disables itself; handed on along the
    // chain it would land on a pan button, which Space presses. The selected chord option takes
    // it instead: Space changes nothing there and Enter still presses "Assegna".
    if (!buttons.compile.enabled && compileButton_->hasFocus()) {
        (chordOn_->isChecked() ? chordOn_ : chordOff_)->setFocus(Qt::OtherFocusReason);
    }
    // The button that becomes enabled first, then the other one disabled: the keyboard focus of
    // a pressed "Assegna" then moves on to "Compila" rather than being dropped.
    if (buttons.assign.enabled) {
        ShowButtonState(*assignButton_, buttons.assign);
        ShowButtonState(*compileButton_, buttons.compile);
    } else {
        ShowButtonState(*compileButton_, buttons.compile);
        ShowButtonState(*assignButton_, buttons.assign);
    }
}

void MainWindow::assign() {
    *session_ = PressAssign(*session_, readInputs());
    showSession(*session_);
}

void MainWindow::compile() {
    *session_ = PressCompile(*session_, readInputs());
    showSession(*session_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The program hides the window when it ends, which it may not do at once (the question
    // before unsaved changes are left).
    event->ignore();
    emit exitRequested();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Escape must not hide the main window as a dialog's reject would.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

}  // namespace tivarno
