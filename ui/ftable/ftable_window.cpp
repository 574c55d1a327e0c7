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
#include "ui/pictures/curve_picture.hpp"
#include "ui/pictures/preview_attach.hpp"
#include "ui/widgets/box_text.hpp"
#include "ui/widgets/message_window.hpp"
#include "ui/widgets/output_box.hpp"
#include "ui/widgets/twips.hpp"

namespace tivarno {
namespace {

// One column of the series frame: picture, caption and button of a shape.
struct ShapeColumn {
    SeriesForm shape;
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

constexpr int kColumnLeft = 120;
constexpr int kColumnPitch = 600;
constexpr int kShapeSide = 375;
constexpr int kDrawingSide = 20;  // pixels of the curve inside a picture or a button

struct SizeOption {
    const char* name;
    const char* caption;
    std::int16_t size;
    int x, y, w, h;
};

constexpr std::array<SizeOption, 4> kSizeOptions{{
    {"Op512", "512", 512, 120, 240, 735, 195},
    {"Op1024", "1024", 1024, 120, 600, 735, 195},
    {"Op2048", "2048", 2048, 1440, 240, 855, 195},
    {"Op4096", "4096", 4096, 1440, 600, 855, 195},
}};

QLabel* AddLabel(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTwips(label, x, y, w, h);
    return label;
}

// An empty text box; the designer's start texts are written into it when the window is built.
QLineEdit* AddBox(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    PlaceTwips(box, x, y, w, h);
    return box;
}

QPushButton* AddButton(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                       int h) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    PlaceTwips(button, x, y, w, h);
    return button;
}

// The build button's picture: a summation sign and the broken line it makes of the segments.
QPixmap SommaPixmap(QSize size) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal h = size.height();
    QPainterPath sigma(QPointF(h * 0.8, 1.5));
    sigma.lineTo(1.5, 1.5);
    sigma.lineTo(h * 0.45, h / 2);
    sigma.lineTo(1.5, h - 1.5);
    sigma.lineTo(h * 0.8, h - 1.5);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(sigma);

    const qreal left = h + 4;
    const qreal width = size.width() - left - 1;
    const std::array<qreal, 6> curve{0.0, 0.55, 1.0, 0.2, 0.75, 0.0};
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(left, h - 1.5), QPointF(left + width, h - 1.5));
    QPainterPath line(QPointF(left, h - 1.5));
    for (std::size_t i = 1; i < curve.size(); ++i) {
        line.lineTo(left + width * static_cast<qreal>(i) / (curve.size() - 1),
                    h - 1.5 - curve[i] * (h - 3));
    }
    painter.drawPath(line);
    return pixmap;
}

}  // namespace

FTableWindow::FTableWindow(MessageWindow& messages, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      messages_(messages) {
    setObjectName("FTable");
    setWindowTitle("f-Table Designer");
    // The size is taken as the inner area, so the output frame shows whole.
    setFixedSize(Twips(6630), Twips(5880));
    move(Twips(2685), Twips(735));

    auto* general = new QGroupBox("Generale", this);
    general->setObjectName("FrGeneral");
    PlaceTwips(general, 120, 120, 4815, 1215);
    AddLabel(general, "Label1", "N.Seg   N.Tab.     ", 120, 240, 1215, 255);
    plannedBox_ = AddBox(general, "TbNseg", 120, 600, 375, 285);
    plannedBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    plannedBox_->setToolTip("Numero di segmenti da inserire");
    tableNumberBox_ = AddBox(general, "TbNTab", 720, 600, 375, 285);
    tableNumberBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* sizeFrame = new QGroupBox("Size", general);
    PlaceTwips(sizeFrame, 1440, 120, 2415, 975);
    for (const SizeOption& option : kSizeOptions) {
        auto* button = new QRadioButton(option.caption, sizeFrame);
        button->setObjectName(option.name);
        PlaceTwips(button, option.x, option.y, option.w, option.h);
        // Tab enters an option group at the option that last had the focus, the first one until
        // any has: start it at the selected size.
        if (option.size != designer_.tableSize) button->setFocusPolicy(Qt::ClickFocus);
        const std::int16_t size = option.size;
        connect(button, &QRadioButton::clicked, this, [this, size] {
            designer_ = ChooseTableSize(designer_, readInputs(), size);
            showDesigner(designer_);
        });
        sizeOptions_[static_cast<std::size_t>(&option - kSizeOptions.data())] = button;
    }

    AddLabel(general, "Label13", "Gen", 4080, 480, 375, 255);
    generatorBox_ = AddBox(general, "TbGen", 4080, 720, 255, 285);
    generatorBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    generatorBox_->setEnabled(false);

    auto* series = new QGroupBox("Scelta della serie ", this);
    series->setObjectName("FrSerie");
    PlaceTwips(series, 120, 1320, 4815, 2055);
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        const ShapeColumn& column = kColumns[i];
        const int x = kColumnLeft + kColumnPitch * static_cast<int>(i);

        auto* picture = new CurvePicture(ShapePath(column.shape), series);
        picture->setObjectName(column.picture);
        PlaceTwips(picture, x, 240, kShapeSide, kShapeSide);

        QLabel* caption = AddLabel(series, column.label,
                                   kSeriesCaptions[static_cast<std::size_t>(column.shape)].data(),
                                   x, 600, kShapeSide, 255);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

        QPushButton* button = AddButton(series, column.button, "", x, 960, kShapeSide, kShapeSide);
        button->setIcon(ShapePixmap(column.shape, QSize(kDrawingSide, kDrawingSide)));
        button->setIconSize(QSize(kDrawingSide, kDrawingSide));
        if (!ShapeOf(column.shape).startsFromOrigin) button->setToolTip("Non come primo!");
        const SeriesForm shape = column.shape;
        connect(button, &QPushButton::clicked, this, [this, shape] { insertSegment(shape); });
    }
    AddLabel(series, "Label10", "Segmenti inseriti", 120, 1440, 1335, 255);
    shownCountBox_ = AddBox(series, "TbSegIns", 1440, 1560, 375, 285);
    AddLabel(series, "Label12", "( Da 1 a 8 )", 240, 1680, 855, 255);

    QPushButton* cancel = AddButton(this, "CmCancel", "Cancella tutto", 5040, 1440, 1335, 495);
    connect(cancel, &QPushButton::clicked, this, &FTableWindow::clearAll);
    QPushButton* build = AddButton(this, "CmSomma", "", 5040, 2160, 1335, 495);
    const QSize sommaSize(Twips(1335) - 24, Twips(495) - 12);
    build->setIcon(SommaPixmap(sommaSize));
    build->setIconSize(sommaSize);
    build->setToolTip("Costruisci la tabella");
    build->setDefault(true);
    connect(build, &QPushButton::clicked, this, &FTableWindow::buildTable);
    QPushButton* esci = AddButton(this, "CmEsci", "Esci", 5040, 2880, 1335, 495);
    connect(esci, &QPushButton::clicked, this, &FTableWindow::leave);

    auto* output = new QGroupBox("Output", this);
    PlaceTwips(output, 120, 3480, 6375, 2295);
    outputBox_ = new OutputBox(output);
    outputBox_->setObjectName("TbOutTable");
    // The statement is one long line: wrap it inside the box rather than scroll sideways.
    outputBox_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    outputBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    PlaceTwips(outputBox_, 120, 240, 6135, 1935);
    AttachTablePreview(*this, *outputBox_);
    showDesigner(designer_);
    NameControls(*this);
}

TableInputs FTableWindow::readInputs() const {
    return TableInputs{plannedBox_->text().toStdString(), tableNumberBox_->text().toStdString(),
                       generatorBox_->text().toStdString(), shownCountBox_->text().toStdString()};
}

void FTableWindow::showDesigner(const TableDesigner& designer) {
    ShowBoxText(*plannedBox_, designer.inputs.plannedText);
    ShowBoxText(*tableNumberBox_, designer.inputs.tableNumberText);
    ShowBoxText(*generatorBox_, designer.inputs.generatorText);
    ShowBoxText(*shownCountBox_, designer.inputs.shownCountText);
    for (std::size_t i = 0; i < kSizeOptions.size(); ++i) {
        if (kSizeOptions[i].size == designer.tableSize && !sizeOptions_[i]->isChecked()) {
            sizeOptions_[i]->setChecked(true);
        }
    }
    if (designer.outputReplaced) outputBox_->setText(QString::fromStdString(designer.output));
    if (designer.refusal) {
        messages_.showMessage(QString::fromStdString(OverflowMessage(*designer.refusal)));
    }
    if (designer.warning) showWarning(*designer.warning);
}

void FTableWindow::restoreDesigner(const TableDesigner& designer) {
    TableDesigner shown = designer;
    shown.outputReplaced = true;
    shown.warning.reset();
    shown.refusal.reset();
    showDesigner(shown);
    designer_ = designer;
}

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

void FTableWindow::leave() {
    designer_ = LeaveTableDesigner(designer_, readInputs());
    showDesigner(designer_);
    hide();
}

void FTableWindow::showWarning(TableWarning warning) {
    AlertWindow*& window = warnings_[static_cast<std::size_t>(warning)];
    if (!window) window = new AlertWindow(warning, this);
    window->show();
    window->raise();
}

void FTableWindow::closeEvent(QCloseEvent* event) {
    // The close box does what "Esci" does: the designer is hidden with its state.
    designer_ = LeaveTableDesigner(designer_, readInputs());
    showDesigner(designer_);
    event->accept();
    QDialog::closeEvent(event);
}

void FTableWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        leave();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString FTableWindow::outputText() const {
    return outputBox_->text();
}

}  // namespace tivarno
