// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/output_box.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStringView>
#include <QSyntaxHighlighter>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

#include "preview/reading_spans.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;

// The reading colours given the ordinary way, as formats on the text: what the box must look like.
class FormatColours : public QSyntaxHighlighter {
  public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

  protected:
    void highlightBlock(const QString& text) override {
        static const QColor colours[] = {QColor(128, 128, 128), QColor(0, 0, 170),
                                         QColor(160, 60, 0)};
        const std::u16string_view line(QStringView(text).utf16(),
                                       static_cast<std::size_t>(text.size()));
        for (const ReadingSpan& span : ReadingSpans(line)) {
            QTextCharFormat format;
            format.setForeground(colours[static_cast<int>(span.kind)]);
            setFormat(static_cast<int>(span.start), static_cast<int>(span.length), format);
        }
    }
};

const char* const kPassage =
    ";---------------------------------------------\n"
    "; Successione di 7 suoni, Strumento = 1\n"
    "; DurIni = 0.1, Operatore ->  [X] , Fat = 1, Serie A\n"
    "i1  0  0.1  21000  444  0.995\n"
    "i1  0.1  0.2  13000  445  0.795\n"
    ";l'ultimo suono temina a 5.3 secondi.";
const char* const kTable =
    "f  1  0  4096  7  0  273.07  1  273.07  2  273.07  3  273.07  5  273.07  8  273.07  13  "
    "273.07  21  273.07  20  273.07  19  273.07  18  273.07  16  273.07  13  273.07  8  273.07  0";
const char* const kEnvelope =
    "kamp1  linseg  0,(p3/14), (1*(p4/21)), (p3/14), (2*(p4/21)), (p3/14), (3*(p4/21)), "
    "(p3/14), (5*(p4/21)), (p3/14),0";

// Forty lines of a score, more than the box shows at once.
const std::string kLongScore = [] {
    std::string text = "; Successione di 40 suoni";
    for (int k = 0; k < 40; ++k) text += "\ni1  " + std::to_string(k) + "  0.1  21000  444  0.995";
    return text;
}();

struct ColoursCase {
    const char* name;
    const char* text;
    // What the user does in the box before it is looked at; nothing leaves it without focus.
    std::function<void(QPlainTextEdit&)> use;
};

void Nothing(QPlainTextEdit&) {}

// The cursor in the middle of the text, not blinking.
void CursorInside(QPlainTextEdit& box) {
    box.setFocus();
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(box.document()->characterCount() / 2);
    box.setTextCursor(cursor);
}

// A selection from inside one field to inside a later field, a line further on where the lines
// are short.
void SelectionAcross(QPlainTextEdit& box) {
    box.setFocus();
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(5);
    cursor.setPosition(60, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
}

// The box scrolled near its end: the first line it shows is not the text's first.
void ScrolledDown(QPlainTextEdit& box) {
    box.moveCursor(QTextCursor::End);
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum() - 3);
}

// The selection stays shown in the inactive colours when the box loses the focus.
void SelectionThenElsewhere(QPlainTextEdit& box) {
    SelectionAcross(box);
    box.clearFocus();
}

const ColoursCase kColoursCases[] = {
    {"passage", kPassage, Nothing},
    {"passage_with_cursor", kPassage, CursorInside},
    {"passage_selected", kPassage, SelectionAcross},
    {"wrapped_table", kTable, Nothing},
    {"wrapped_table_with_cursor", kTable, CursorInside},
    {"wrapped_table_selected", kTable, SelectionAcross},
    {"envelope", kEnvelope, Nothing},
    {"long_score_scrolled", kLongScore.c_str(), ScrolledDown},
    {"envelope_selected_elsewhere", kEnvelope, SelectionThenElsewhere},
};

class OutputBoxColours : public ::testing::TestWithParam<ColoursCase> {
  protected:
    void SetUp() override { QApplication::setCursorFlashTime(0); }

    // `box` alone in a window of its own, shown and active, used as the row says.
    static QImage Shot(QPlainTextEdit& box, const ColoursCase& row) {
        QWidget window;
        box.setParent(&window);
        box.setGeometry(8, 8, 380, 130);
        box.setPlainText(QString::fromUtf8(row.text));
        window.resize(396, 146);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        row.use(box);
        QApplication::processEvents();
        const QImage image = box.grab().toImage();
        box.setParent(nullptr);
        return image;
    }
};

TEST_P(OutputBoxColours, LookAsColourFormatsWould) {
    OutputBox coloured;
    coloured.setReadingColours(true);
    OutputBox formatted;
    new FormatColours(formatted.document());

    const QImage expected = Shot(formatted, GetParam());
    const QImage shown = Shot(coloured, GetParam());
    ASSERT_EQ(shown.size(), expected.size());
    int differing = 0;
    int blue = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            differing += shown.pixel(x, y) != expected.pixel(x, y);
            const QColor c = expected.pixelColor(x, y);
            blue += c.blue() > 120 && c.red() < 60 && c.green() < 60;
        }
    }
    EXPECT_EQ(differing, 0);
    // The rows are coloured at all, so equal pictures are not two plain ones.
    EXPECT_GT(blue, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, OutputBoxColours, ::testing::ValuesIn(kColoursCases),
                         tivarno::testing::RowName{});

TEST(OutputBoxColoursSwitch, OffGivesThePlainBoxBack) {
    OutputBox box;
    const QColor text = box.palette().color(QPalette::Text);
    box.setReadingColours(true);
    EXPECT_TRUE(box.readingColours());
    box.setReadingColours(false);
    EXPECT_FALSE(box.readingColours());
    EXPECT_EQ(box.palette().color(QPalette::Text), text);
}

}  // namespace
}  // namespace tivarno
