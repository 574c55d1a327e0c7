// SPDX-License-Identifier: GPL-3.0-or-later
// Times clicks through the program's real windows against an empty push-button click in the same
// run: "Assegna" + "Compila" of a full passage, a segment click + build of the f-table designer,
// "COMPILA" of the envelope designer at one and two levels and of its staccato section. Each
// repetition is timed on its own, clicks and the repaints they cause included; the figures are
// medians of interleaved rounds. Beside each action:
// - the toolkit alone: as many clicks of plain buttons whose handlers put the same output text
//   into a plain QPlainTextEdit shaped like the output box (and empty it where "Assegna" empties
//   the box), and the same in an output box alone with its reading colours;
// - the same action without the reading colours, without the pictures' painting, and without
//   either (what the window's own controls cost), so that each cost shows;
// - the picture alone: reading the action's text and repainting the picture;
// - the toolkit alone with the picture's pixels: the plain editor beside a plain widget of the
//   picture's size that shows the picture's very pixels, kept as an image, at every click: what
//   the toolkit pays to show that picture, drawing nothing.
// Then the pictures' and the boxes' length independence: the repaint of a 2^20-point zigzag table
// against a smooth 4096-point one in the same picture, and a key typed into the f-table
// designer's box holding zigzag statements of 512 to 2^20 points against the same key in a plain
// box with the same text.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "ui/application_setup.hpp"
#include "ui/envelope/envelope_window.hpp"
#include "ui/ftable/ftable_window.hpp"
#include "ui/main/main_window.hpp"
#include "ui/pictures/preview_attach.hpp"
#include "ui/pictures/preview_picture.hpp"
#include "ui/pictures/preview_table_picture.hpp"
#include "ui/program.hpp"
#include "ui/widgets/choice_combo.hpp"
#include "ui/widgets/output_box.hpp"

namespace {

constexpr int kWarmUps = 50;
constexpr int kDefaultRepetitions = 1000;

template <typename T>
T* Find(QWidget* window, const char* name) {
    T* widget = window->findChild<T*>(name);
    if (!widget) {
        std::fprintf(stderr, "no control %s in %s\n", name, qPrintable(window->objectName()));
        std::exit(1);
    }
    return widget;
}

// A click as the user makes it, then everything it posted (repaints first of all).
void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
    QApplication::processEvents();
}

struct Action {
    std::string name;
    int clicks;
    std::function<void()> prepare;  // untimed, before each repetition
    std::function<void()> run;
    std::function<void()> finish = [] {};  // untimed, after each repetition
    std::vector<double> microseconds = {};
};

// Times each of `actions` `rounds` times after `warmUps` untimed rounds, in interleaved rounds,
// so that a slow spell of the machine falls on every action alike.
void TimeInterleaved(std::span<Action> actions, int warmUps, int rounds) {
    QElapsedTimer timer;
    for (int round = 0; round < warmUps + rounds; ++round) {
        for (Action& action : actions) {
            action.prepare();
            // What the preparation posted, and what that posted in turn, so none of it is timed.
            for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
            timer.start();
            action.run();
            const double us = static_cast<double>(timer.nsecsElapsed()) / 1000.0;
            action.finish();
            if (round >= warmUps) action.microseconds.push_back(us);
        }
    }
}

// A plain editor with the output box's size, font, wrapping and scroll bars, in `window`; with
// `coloured`, an output box showing its reading colours instead.
QPlainTextEdit* PlainCopyOf(const QPlainTextEdit* box, QWidget* window, bool coloured = false) {
    QPlainTextEdit* edit = nullptr;
    if (coloured) {
        auto* output = new tivarno::OutputBox(window);
        output->setReadingColours(true);
        edit = output;
    } else {
        edit = new QPlainTextEdit(window);
    }
    edit->setFixedSize(box->size());
    edit->setFont(box->font());
    edit->setLineWrapMode(box->lineWrapMode());
    edit->setVerticalScrollBarPolicy(box->verticalScrollBarPolicy());
    edit->setHorizontalScrollBarPolicy(box->horizontalScrollBarPolicy());
    window->layout()->addWidget(edit);
    return edit;
}

// A plain button in `window` whose click runs `handler`.
QPushButton* PlainButton(QWidget* window, const std::function<void()>& handler) {
    auto* button = new QPushButton("Vuoto", window);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, handler);
    window->layout()->addWidget(button);
    return button;
}

// A plain widget of a picture's size that shows an image of its pixels.
class PixelsShown : public QWidget {
  public:
    PixelsShown(QSize size, QWidget* parent) : QWidget(parent) {
        setFixedSize(size);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void setPixels(const QImage* pixels) {
        pixels_ = pixels;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (pixels_ != nullptr) QPainter(this).drawImage(0, 0, *pixels_);
    }

  private:
    const QImage* pixels_ = nullptr;
};

// What `picture` shows now, as an image in the format it is shown in at the least cost.
QImage PixelsOf(QWidget* picture) {
    return picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One output box of a window with its picture and reading colours, which an action may switch
// off: the colours by the box's own switch, the painting by hiding the
// picture, which keeps its place and still reads every text.
struct Shown {
    tivarno::OutputBox* box;
    tivarno::PreviewPicture* picture;

    void set(bool coloured, bool painted) const {
        box->setReadingColours(coloured);
        if (picture->isVisible() != painted) picture->setVisible(painted);
    }
};

Shown ShownIn(QWidget* window, const char* boxName) {
    auto* box = Find<tivarno::OutputBox>(window, boxName);
    auto* picture = Find<tivarno::PreviewPicture>(window, "PcAnteprima");
    QSizePolicy policy = picture->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    picture->setSizePolicy(policy);
    return {box, picture};
}

// A GEN07 statement of `size` points: a zigzag of segments one point long, or one smooth rise
// and fall.
QString TableStatement(int size, bool zigzag) {
    QString text = QString("f  1  0  %1  -7  0").arg(size);
    if (!zigzag) return text + QString("  %1  1  %1  0").arg(size / 2);
    for (int k = 1; k <= size; ++k) text += k % 2 ? "  1  1" : "  1  0";
    return text;
}

// A key at the end of a box holding a zigzag statement, typing going on (the pause never runs
// out during the figures), at table sizes from 512 to 2^20 points: the f-table designer's own box
// against a plain box and an output box alone with its colours, all holding the same text, in
// `plainWindow`. Every round starts from the statement itself: the key typed is taken back after
// each repetition. Each box is typed into as the user types: its window active and the box holding
// the keyboard focus. Otherwise another box keeps the focus, and its cursor's blinking, which
// costs a walk of its whole line when that line is as long as these, falls into the key timed.
void TimeKeys(const Shown& table, QDialog& plainWindow) {
    std::printf("%-36s %6s %9s %9s %10s %10s\n", "key at the end of a zigzag", "points", "us",
                "plain us", "coloured", "/ plain");
    auto* pause = table.picture->findChild<QTimer*>(tivarno::kTypingPauseName);
    QPlainTextEdit* plainBox = PlainCopyOf(table.box, &plainWindow);
    QPlainTextEdit* colouredBox = PlainCopyOf(table.box, &plainWindow, true);
    QApplication::processEvents();
    for (const int points : {512, 4096, 65536, 1 << 20}) {
        const QString statement = TableStatement(points, true);
        for (QPlainTextEdit* box :
             {static_cast<QPlainTextEdit*>(table.box), plainBox, colouredBox}) {
            box->setPlainText(statement);
        }
        QApplication::processEvents();
        auto typing = [&](QPlainTextEdit* box, QTimer* typingPause) {
            return Action{"", 1,
                          [box] {
                              box->activateWindow();
                              box->setFocus();
                              box->moveCursor(QTextCursor::End);
                          },
                          [box] {
                              if (!box->hasFocus()) {
                                  std::fprintf(stderr, "the box typed into has not the focus\n");
                                  std::exit(1);
                              }
                              QTest::keyClick(box, Qt::Key_Space);
                              QApplication::processEvents();
                          },
                          [box, typingPause] {
                              box->textCursor().deletePreviousChar();
                              QApplication::processEvents();
                              if (typingPause) typingPause->stop();
                          }};
        };
        Action keys[] = {typing(table.box, pause), typing(plainBox, nullptr),
                         typing(colouredBox, nullptr)};
        // The longest lines cost the plain box itself a second a key.
        const int rounds = points >= (1 << 20) ? 12 : points >= 65536 ? 60 : 300;
        TimeInterleaved(keys, 2, rounds);
        const double window = Median(keys[0].microseconds);
        const double plain = Median(keys[1].microseconds);
        std::printf("%-36s %6d %9.1f %9.1f %10.2f %10.2f\n", "key at the end of a zigzag", points,
                    window, plain, Median(keys[2].microseconds) / plain, window / plain);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // clicks [REPETITIONS]: fewer for a run under callgrind; clicks --keys: the keys alone.
    const bool keysAlone = argc > 1 && std::string(argv[1]) == "--keys";
    const int repetitions =
        argc > 1 && !keysAlone ? std::max(1, std::atoi(argv[1])) : kDefaultRepetitions;
    tivarno::ConfigureApplication(app);
    tivarno::Program program;
    program.showFTable();
    program.showEnvelope();
    if (keysAlone) {
        QDialog plainWindow(nullptr, Qt::Window);
        new QVBoxLayout(&plainWindow);
        plainWindow.show();
        TimeKeys(ShownIn(program.fTableWindow(), "TbOutTable"), plainWindow);
        return 0;
    }

    QWidget* main = &program.mainWindow();
    // A full passage: every free field written, multiply and add operations, mixed series.
    const char* freeFields[] = {"TbP7", "TbP8", "TbP9", "TbP10"};
    for (const char* name : freeFields) Find<QLineEdit>(main, name)->setText("0.25");
    auto* assign = Find<QPushButton>(main, "CmAssegna");
    auto* compile = Find<QPushButton>(main, "CmCmp");

    QWidget* fTable = program.fTableWindow();
    auto* planned = Find<QLineEdit>(fTable, "TbNseg");
    auto* clear = Find<QPushButton>(fTable, "CmCancel");
    auto* segment = Find<QPushButton>(fTable, "CmA");
    auto* build = Find<QPushButton>(fTable, "CmSomma");

    QWidget* envelope = program.envelopeWindow();
    auto* envelopeCompile = Find<QPushButton>(envelope, "CmCompila");
    auto* staccatoCompile = Find<QPushButton>(envelope, "CmCompila2");
    auto* activate = Find<QPushButton>(envelope, "CmAttiva");
    auto* deactivate = Find<QPushButton>(envelope, "CmDisattiva");
    // The design keeps the last pattern whatever the levels: click both before each compile,
    // with the staccato section off.
    auto choose = [=](const char* levels, const char* pattern) {
        return [=] {
            if (deactivate->isEnabled()) Click(deactivate);
            Click(Find<QRadioButton>(envelope, levels));
            Click(Find<QRadioButton>(envelope, pattern));
        };
    };
    // The staccato section on, and the first entry of each list chosen.
    auto staccato = [=] {
        if (activate->isEnabled()) Click(activate);
        for (const char* name : {"CbSe1", "CbSe2", "CbPa"}) {
            emit Find<tivarno::ChoiceCombo>(envelope, name)->chosen(0);
        }
        QApplication::processEvents();
    };

    const Shown mainShown = ShownIn(main, "TbOut");
    const Shown tableShown = ShownIn(fTable, "TbOutTable");
    const Shown envelopeShown = ShownIn(envelope, "TbOut");

    struct WindowAction {
        const char* name;
        int clicks;
        const Shown* shown;
        bool emptiesFirst;  // its first click empties the box ("Assegna")
        std::function<void()> prepare;
        std::function<void()> run;
    };
    const WindowAction windowActions[] = {
        {"Assegna + Compila", 2, &mainShown, true, [] {},
         [=] {
             Click(assign);
             Click(compile);
         }},
        {"segment + build", 2, &tableShown, false,
         [=] {
             Click(clear);
             planned->setText("2");
         },
         [=] {
             Click(segment);
             Click(build);
         }},
        {"COMPILA 1 level", 1, &envelopeShown, false, choose("OpLv1", "OpAA"),
         [=] { Click(envelopeCompile); }},
        {"COMPILA 2 levels", 1, &envelopeShown, false, choose("OpLv2", "OpABBA"),
         [=] { Click(envelopeCompile); }},
        {"staccato COMPILA", 1, &envelopeShown, false, staccato, [=] { Click(staccatoCompile); }},
    };

    // One run of each gives the texts the toolkit-only counterparts write, the text the window's
    // picture is given (line breaks as CR LF), and the picture's pixels with that text and with
    // an empty one.
    std::vector<QString> texts;
    std::vector<QString> boxTexts;
    std::vector<QImage> shownPixels;
    std::vector<QImage> emptyPixels;
    for (const WindowAction& action : windowActions) {
        action.prepare();
        action.run();
        texts.push_back(action.shown->box->toPlainText());
        boxTexts.push_back(action.shown->box->text());
        shownPixels.push_back(PixelsOf(action.shown->picture));
        action.shown->picture->showText({});
        emptyPixels.push_back(PixelsOf(action.shown->picture));
    }

    // The floors: a plain button with an empty handler alone in a plain window, and plain
    // buttons beside plain editors in another, with and without the reading colours.
    QDialog emptyWindow(nullptr, Qt::Window);
    new QVBoxLayout(&emptyWindow);
    QPushButton* emptyButton = PlainButton(&emptyWindow, [] {});
    emptyWindow.show();
    QDialog plainWindow(nullptr, Qt::Window);
    new QVBoxLayout(&plainWindow);
    QPushButton* nothing = PlainButton(&plainWindow, [] {});

    std::vector<Action> actions;
    auto add = [&](Action action) {
        actions.push_back(std::move(action));
        return actions.size() - 1;
    };
    const std::size_t empty = add({"empty click", 1, [] {}, [=] { Click(emptyButton); }});

    struct Rows {
        std::size_t shipped, toolkit, toolkitColoured, toolkitPixels, uncoloured, unpainted, bare,
            picture;
    };
    std::vector<Rows> rows;
    for (std::size_t a = 0; a < std::size(windowActions); ++a) {
        const WindowAction& w = windowActions[a];
        const Shown shown = *w.shown;
        Rows r{};
        // Each repetition gives the picture a text it does not show yet, as a click that changes
        // the output does: the variants of one action write the same text in turn, and a
        // picture given its own text again neither reads nor repaints. "Assegna" empties the box
        // itself first.
        auto unshown = [=] {
            if (!w.emptiesFirst) shown.picture->showText({});
        };
        auto variant = [&](const char* suffix, bool coloured, bool painted) {
            return add({std::string(w.name) + suffix, w.clicks,
                        [=] {
                            shown.set(coloured, painted);
                            w.prepare();
                            unshown();
                        },
                        w.run});
        };
        r.shipped = variant("", true, true);
        r.uncoloured = variant(", no colours", false, true);
        r.unpainted = variant(", no picture paint", true, false);
        r.bare = variant(", neither", false, false);
        enum class Counterpart { Plain, Coloured, WithPixels };
        for (const Counterpart kind :
             {Counterpart::Plain, Counterpart::Coloured, Counterpart::WithPixels}) {
            QPlainTextEdit* copy =
                PlainCopyOf(shown.box, &plainWindow, kind == Counterpart::Coloured);
            PixelsShown* pixels = nullptr;
            if (kind == Counterpart::WithPixels) {
                pixels = new PixelsShown(shown.picture->size(), &plainWindow);
                plainWindow.layout()->addWidget(pixels);
            }
            const QString text = texts[a];
            const QImage* full = &shownPixels[a];
            const QImage* blank = &emptyPixels[a];
            // Empties the editor, and shows the empty picture's pixels.
            auto emptyCopy = [=] {
                copy->setPlainText({});
                if (pixels) pixels->setPixels(blank);
            };
            QPushButton* write = PlainButton(&plainWindow, [=] {
                copy->setPlainText(text);
                if (pixels) pixels->setPixels(full);
            });
            QPushButton* first = w.emptiesFirst ? PlainButton(&plainWindow, emptyCopy) : nothing;
            constexpr const char* kNames[] = {"toolkit alone", "output box alone, coloured",
                                              "toolkit alone, with the picture's pixels"};
            const std::size_t row = add({kNames[static_cast<int>(kind)], w.clicks,
                                         [=] {
                                             if (!w.emptiesFirst) emptyCopy();
                                         },
                                         [=] {
                                             if (w.clicks == 2) Click(first);
                                             Click(write);
                                         }});
            std::size_t* const rowOf[] = {&r.toolkit, &r.toolkitColoured, &r.toolkitPixels};
            *rowOf[static_cast<int>(kind)] = row;
        }
        tivarno::PreviewPicture* picture = shown.picture;
        const QString boxText = boxTexts[a];
        r.picture = add({std::string(w.name) + ", picture alone", 1,
                         [=] {
                             shown.set(true, true);
                             picture->showText({});
                         },
                         [=] {
                             picture->showText(boxText);
                             picture->repaint();
                         }});
        rows.push_back(r);
    }

    // Two pictures of the f-table designer's size: a smooth table and a zigzag of 2^20 points.
    const QSize pictureSize = tableShown.picture->size();
    QDialog pictureWindow(nullptr, Qt::Window);
    tivarno::TablePreviewPicture smooth(&pictureWindow);
    tivarno::TablePreviewPicture zigzag(&pictureWindow);
    smooth.setGeometry(QRect(QPoint(0, 0), pictureSize));
    zigzag.setGeometry(QRect(QPoint(pictureSize.width(), 0), pictureSize));
    smooth.showText(TableStatement(4096, false));
    zigzag.showText(TableStatement(1 << 20, true));
    pictureWindow.resize(2 * pictureSize.width(), pictureSize.height());
    pictureWindow.show();
    const std::size_t smoothRepaint =
        add({"repaint, smooth 4096 points", 1, [] {}, [&smooth] { smooth.repaint(); }});
    const std::size_t zigzagRepaint =
        add({"repaint, zigzag 2^20 points", 1, [] {}, [&zigzag] { zigzag.repaint(); }});

    plainWindow.show();
    QApplication::processEvents();
    TimeInterleaved(actions, kWarmUps, repetitions);

    auto median = [&](std::size_t a) { return Median(actions[a].microseconds); };
    const double floor = median(empty);
    std::printf("%d interleaved repetitions, medians; empty click %.1f us\n", repetitions, floor);
    std::printf("%-36s %6s %9s %9s %10s %10s\n", "action", "clicks", "us", "/ empty", "per click",
                "/ toolkit");
    for (const Rows& r : rows) {
        const double toolkit = median(r.toolkit);
        for (std::size_t a : {r.shipped, r.uncoloured, r.unpainted, r.bare, r.toolkit,
                              r.toolkitColoured, r.toolkitPixels}) {
            const double us = median(a);
            std::printf("%-36s %6d %9.1f %9.2f %10.2f %10.2f\n", actions[a].name.c_str(),
                        actions[a].clicks, us, us / floor, us / (floor * actions[a].clicks),
                        us / toolkit);
        }
        std::printf("%-36s %6s %9.1f\n", actions[r.picture].name.c_str(), "", median(r.picture));
    }
    std::printf("%-36s %6s %9.1f\n", actions[smoothRepaint].name.c_str(), "",
                median(smoothRepaint));
    std::printf("%-36s %6s %9.1f %9s %10s %10.2f\n", actions[zigzagRepaint].name.c_str(), "",
                median(zigzagRepaint), "", "/ smooth",
                median(zigzagRepaint) / median(smoothRepaint));

    TimeKeys(tableShown, plainWindow);
    return 0;
}
