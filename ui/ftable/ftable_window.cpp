// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ftable/ftable_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>

#include "core/failure.hpp"
#include "ui/accessible_names.hpp"
#include "ui/ftable/ftable_places.hpp"
#include "ui/pictures/curve_picture.hpp"
#include "ui/pictures/preview_attach.hpp"
#include "ui/widgets/box_text.hpp"
#include "ui/widgets/message_window.hpp"
#include "ui/widgets/option_choice.hpp"
#include "ui/widgets/output_box.hpp"
#include "ui/widgets/text.hpp"
#include "ui/widgets/twips.hpp"

namespace tivarno {
namespace {

// One column of the series frame: picture, caption and button of a shape.
struct ShapeColumn {
    // Also the index into kSeriesCaptions, through the enum's numeric value.
    SeriesForm shape;
    // This and the two names after it must be rows of kFTablePlaces: each control is placed by its
    // name.
    const char* picture;
    const char* label;
    const char* button;
};

constexpr std::array<ShapeColumn, kSeriesFormCount> kColumns{{
    {SeriesForm::A, "Picture1", "Label2", "CmA"},
    {SeriesForm::rA, "Picture2", "Label3", "CmrA"},
    {SeriesForm::iA, "Picture3", "Label4", "CmiA"},
    {SeriesForm::irA, "Picture4", "Label5", "CmirA"},
    {SeriesForm::B, "Picture5", "Label6", "CmB"},
    {SeriesForm::rB, "Picture6", "Label7", "CmrB"},
    {SeriesForm::iB, "Picture7", "Label8", "CmiB"},
    {SeriesForm::irB, "Picture8", "Label9", "CmirB"},
}};

constexpr int kDrawingSide = 20;  // pixels of the curve inside a picture or a button

// A row's index here is also its button's index in the window's sizeOptions_, so the two arrays
// must keep the same order and length.
struct SizeOption {
    const char* name;
    const char* caption;
    std::int16_t size;
};

constexpr std::array<SizeOption, 4> kSizeOptions{{
    {"Op512", "512", 512},
    {"Op1024", "1024", 1024},
    {"Op2048", "2048", 2048},
    {"Op4096", "4096", 4096},
}};

// Plain text keeps Qt from reading a caption as markup, and top alignment starts the words at the
// upper edge of the placed rectangle instead of centring them.
QLabel* NewLabel(QWidget* parent, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Buttons in a QDialog are auto-default unless told otherwise, and a focused one would then take
// Enter. Switching that off leaves Enter to the build button.
QPushButton* NewButton(QWidget* parent, const char* caption) {
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    return button;
}

// The build button's picture: a summation sign and the broken line it makes of the segments.
QPixmap SommaPixmap(QSize size) {
    // The pixmap is allocated in device pixels but painted in logical ones: at ratio 2 a 70 x 20
    // size gives 140 x 40 pixels, while the coordinates below still run to 70 and 20.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal h = size.height();
    // The 1.5 inset leaves room for half of the 2-wide pen. With h = 20 the stroke goes (16, 1.5),
    // (1.5, 1.5), (9, 10), (1.5, 18.5), (16, 18.5).
    QPainterPath sigma(QPointF(h * 0.8, 1.5));
    sigma.lineTo(1.5, 1.5);
    sigma.lineTo(h * 0.45, h / 2);
    sigma.lineTo(1.5, h - 1.5);
    sigma.lineTo(h * 0.8, h - 1.5);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(sigma);

    const qreal left = h + 4;
    const qreal width = size.width() - left - 1;
    // Heights as fractions of the drawing's span: 0 lies on the base line, 1 at the top inset.
    const std::array<qreal, 6> curve{0.0, 0.55, 1.0, 0.2, 0.75, 0.0};
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(left, h - 1.5), QPointF(left + width, h - 1.5));
    QPainterPath line(QPointF(left, h - 1.5));
    // Point 0 is already the start of the path. The six points stand a fifth of the width apart;
    // with h = 20, height 1.0 gives y = 18.5 - 17 = 1.5 and 0.2 gives 15.1.
    for (std::size_t i = 1; i < curve.size(); ++i) {
        line.lineTo(left + width * static_cast<qreal>(i) / (curve.size() - 1),
                    h - 1.5 - curve[i] * (h - 3));
    }
    painter.drawPath(line);
    return pixmap;
}

}  // namespace

// Builds the controls frame by frame, each a child of the frame its place is relative to, then
// fills them from the default-constructed designer_. `messages` is kept by reference and must
// outlive the window.
FTableWindow::FTableWindow(MessageWindow& messages, QWidget& rowUnderPicture, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      messages_(messages) {
    setObjectName("FTable");
    setWindowTitle("f-Table Designer");
    // The size is taken as the inner area, so the output frame shows whole.
    constexpr const TwipsPlace& window = PlaceOf(kFTablePlaces, "FTable");
    setFixedSize(Twips(window.width), Twips(window.height));
    move(Twips(window.left), Twips(window.top));

    // The boxes start empty; the designer's start texts are written into them below.
    auto* general = places_.place(new QGroupBox("Generale", this), "FrGeneral");
    places_.place(NewLabel(general, "N.Seg   N.Tab.     "), "Label1");
    plannedBox_ = places_.place(new QLineEdit(general), "TbNseg");
    plannedBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    plannedBox_->setToolTip("Numero di segmenti da inserire");
    tableNumberBox_ = places_.place(new QLineEdit(general), "TbNTab");
    tableNumberBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* sizeFrame = places_.place(new QGroupBox("Size", general), "size frame");
    for (const SizeOption& option : kSizeOptions) {
        auto* button = places_.place(new QRadioButton(option.caption, sizeFrame), option.name);
        // Tab enters an option group at the option that last had the focus, the first one until
        // any has: start it at the selected size.
        if (option.size != designer_.tableSize) button->setFocusPolicy(Qt::ClickFocus);
        const std::int16_t size = option.size;
        // The boxes are read when the option is chosen, not when it is connected, so text typed
        // meanwhile goes into the new designer instead of being overwritten by showDesigner.
        OnOptionChosen(*button, *this, [this, size] {
            designer_ = ChooseTableSize(designer_, readInputs(), size);
            showDesigner(designer_);
        });
        // The subtraction gives the row's index, 2 for Op2048. It works only because `option` is a
        // reference into kSizeOptions; a copy would have an unrelated address.
        sizeOptions_[static_cast<std::size_t>(&option - kSizeOptions.data())] = button;
    }

    places_.place(NewLabel(general, "Gen"), "Label13");
    generatorBox_ = places_.place(new QLineEdit(general), "TbGen");
    generatorBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The user cannot type here, but the text is still written by showDesigner and read back by
    // readInputs.
    generatorBox_->setEnabled(false);

    auto* series = places_.place(new QGroupBox("Scelta della serie ", this), "FrSerie");
    for (const ShapeColumn& column : kColumns) {
        places_.place(new CurvePicture(ShapePath(column.shape), series), column.picture);

        // NewLabel reads the caption up to its terminating null, so the entries of kSeriesCaptions
        // must be null-terminated.
        QLabel* caption = places_.place(
            NewLabel(series, kSeriesCaptions[static_cast<std::size_t>(column.shape)].data()),
            column.label);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

        QPushButton* button = places_.place(NewButton(series, ""), column.button);
        button->setIcon(ShapePixmap(column.shape, QSize(kDrawingSide, kDrawingSide)));
        button->setIconSize(QSize(kDrawingSide, kDrawingSide));
        // Only a hint: the button stays enabled, and PressSegment decides what a press does.
        if (!ShapeOf(column.shape).startsFromOrigin) button->setToolTip("Non come primo!");
        const SeriesForm shape = column.shape;
        connect(button, &QPushButton::clicked, this, [this, shape] { insertSegment(shape); });
    }
    places_.place(NewLabel(series, "Segmenti inseriti"), "Label10");
    shownCountBox_ = places_.place(new QLineEdit(series), "TbSegIns");
    places_.place(NewLabel(series, "( Da 1 a 8 )"), "Label12");

    QPushButton* cancel = places_.place(NewButton(this, "Cancella tutto"), "CmCancel");
    connect(cancel, &QPushButton::clicked, this, &FTableWindow::clearAll);
    QPushButton* build = places_.place(NewButton(this, ""), "CmSomma");
    // The button has to be placed first, since the picture's size is its width less 24 pixels and
    // its height less 12.
    const QSize sommaSize(build->width() - 24, build->height() - 12);
    build->setIcon(SommaPixmap(sommaSize));
    build->setIconSize(sommaSize);
    build->setToolTip("Costruisci la tabella");
    build->setDefault(true);
    connect(build, &QPushButton::clicked, this, &FTableWindow::buildTable);
    QPushButton* esci = places_.place(NewButton(this, "Esci"), "CmEsci");
    connect(esci, &QPushButton::clicked, this, &FTableWindow::leave);

    auto* output = places_.place(new QGroupBox("Output", this), "output frame");
    outputBox_ = places_.place(new OutputBox(output), "TbOutTable");
    // Connected before the first showDesigner, so changes of text made by the window itself are
    // announced just as the user's are.
    connect(outputBox_, &OutputBox::textChanged, this, &FTableWindow::outputChanged);
    // The statement is one long line: wrap it inside the box rather than scroll sideways.
    outputBox_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    outputBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    AttachTablePreview(*this, *outputBox_, rowUnderPicture);
    // Must come after every box and option is created: showDesigner dereferences all these
    // pointers, and the box pointers have no value before they are assigned above.
    showDesigner(designer_);
    NameControls(*this);
}

// The values fill TableInputs by position and all are strings, so a swapped pair would still
// compile. The texts are passed as typed, with no parsing or checking here.
TableInputs FTableWindow::readInputs() const {
    return TableInputs{plannedBox_->text().toStdString(), tableNumberBox_->text().toStdString(),
                       generatorBox_->text().toStdString(), shownCountBox_->text().toStdString()};
}

// Puts texts and size on the controls first and opens messages last, so that a message appears
// over a window already up to date.
void FTableWindow::showDesigner(const TableDesigner& designer) {
    // Held until the function returns, so it spans the setChecked below, which emits toggled just
    // as a user's choice does.
    const QuietOptions quiet(*this);
    ShowBoxText(*plannedBox_, designer.inputs.plannedText);
    ShowBoxText(*tableNumberBox_, designer.inputs.tableNumberText);
    ShowBoxText(*generatorBox_, designer.inputs.generatorText);
    ShowBoxText(*shownCountBox_, designer.inputs.shownCountText);
    // Checking one option unchecks its siblings in the frame. A size that matches no row leaves
    // the present choice as it is.
    for (std::size_t i = 0; i < kSizeOptions.size(); ++i) {
        if (kSizeOptions[i].size == designer.tableSize && !sizeOptions_[i]->isChecked()) {
            sizeOptions_[i]->setChecked(true);
        }
    }
    // The box is rewritten only when the operation replaced the output; otherwise what the user
    // edited there stays.
    if (designer.outputReplaced) outputBox_->setText(Text(designer.output));
    if (designer.refusal) {
        messages_.showMessage(Text(OverflowMessage(*designer.refusal)));
    }
    if (designer.warning) showWarning(*designer.warning);
}

// Works on a copy, because the flags describe the last operation and not what must be drawn: the
// output is forced into the box even if that operation left it alone, and an old warning or
// refusal is not raised again. designer_ then takes the designer with its flags untouched.
void FTableWindow::restoreDesigner(const TableDesigner& designer) {
    TableDesigner shown = designer;
    shown.outputReplaced = true;
    shown.warning.reset();
    shown.refusal.reset();
    showDesigner(shown);
    designer_ = designer;
}

// A refused click is not an error here: the reason comes back inside the new designer, and
// showDesigner opens it.
void FTableWindow::insertSegment(SeriesForm shape) {
    designer_ = PressSegment(designer_, readInputs(), shape);
    showDesigner(designer_);
}

void FTableWindow::buildTable() {
    designer_ = PressBuild(designer_, readInputs());
    showDesigner(designer_);
}

void FTableWindow::clearAll() {
    designer_ = PressClearAll(designer_, readInputs());
    showDesigner(designer_);
}

// Shared by "Esci" and the Escape key. The controls are updated before hiding, so the window
// already shows the resulting state when it is next opened.
void FTableWindow::leave() {
    designer_ = LeaveTableDesigner(designer_, readInputs());
    showDesigner(designer_);
    hide();
}

void FTableWindow::showWarning(TableWarning warning) {
    // A reference to the slot, so that the new window is stored in it. The warning's value is the
    // index and must stay below 3.
    AlertWindow*& window = warnings_[static_cast<std::size_t>(warning)];
    // Closing a warning only hides it, so a later one of the same kind reuses the window. As its
    // parent, this window deletes it.
    if (!window) window = new AlertWindow(warning, this);
    window->show();
    window->raise();
}

void FTableWindow::closeEvent(QCloseEvent* event) {
    // The close box does what "Esci" does: the designer is hidden with its state.
    designer_ = LeaveTableDesigner(designer_, readInputs());
    showDesigner(designer_);
    event->accept();
    // QDialog's handler hides the window through reject(); the designer has to be updated before
    // that.
    QDialog::closeEvent(event);
}

void FTableWindow::keyPressEvent(QKeyEvent* event) {
    // QDialog would answer Escape with reject(), which hides the window without calling
    // LeaveTableDesigner. Other keys go to QDialog, which gives Enter to the default button.
    if (event->key() == Qt::Key_Escape) {
        leave();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString FTableWindow::outputText() const {
    // Read from the box and not from designer_.output, so that the user's own edits are included.
    return outputBox_->text();
}

}  // namespace tivarno
