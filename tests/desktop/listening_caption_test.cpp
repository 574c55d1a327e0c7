// SPDX-License-Identifier: GPL-3.0-or-later
// The listening caption as a screen reader meets it: in the role of a status bar, named by what
// it says, and each caption sent as one name-changed event, the same one again included, in
// every window with "Ascolta".
// Run on a display with the accessibility bus (tests/desktop/accessibility_bus.sh): without a
// bus Qt sends no accessibility events at all.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <string>
#include <vector>

#include "tests/desktop/driven_program.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;

// The name-changed events sent for `object` while it lives.
class NameChanges {
  public:
    explicit NameChanges(QObject* object) {
        watched_ = object;
        count_ = 0;
        QAccessible::installUpdateHandler(&Count);
    }
    ~NameChanges() { QAccessible::installUpdateHandler(nullptr); }

    int count() const { return count_; }

  private:
    static void Count(QAccessibleEvent* event) {
        if (event->type() == QAccessible::NameChanged && event->object() == watched_) ++count_;
    }

    static inline QPointer<QObject> watched_;
    static inline int count_ = 0;
};

struct CaptionCase {
    std::string name;
    std::string opening;  // shows the window
    std::string caption;  // the caption control, as a scenario line writes it
    std::string change;   // the lines that give it a new caption
    std::string again;    // the press that gives the same caption again
    std::string shown;    // what it then says
};

constexpr const char* kTooLongPassage = "set Form1.TbOut \"i1 0 1e300 5000 440\"\n";
constexpr const char* kTooLongInADesigner =
    "Il suono dura più di 180 s: troppo per l'ascolto. «Salva .csd…» e «Copia .csd» della "
    "finestra principale danno comunque il testo intero.";

class ListeningCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(ListeningCaption, IsAStatusBarThatSaysEachNewCaption) {
    const CaptionCase& row = GetParam();
    DrivenProgram program;
    program.play(row.opening.c_str());
    QWidget* caption = program.control(QString::fromStdString(row.caption));
    ASSERT_TRUE(caption);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(caption);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->role(), QAccessible::StatusBar);

    // The accessibility bus answers Qt's bridge once the events have run.
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000))
        << "no accessibility bus answered: run under tests/desktop/accessibility_bus.sh";
    const NameChanges changes(caption);
    program.play(row.change.c_str());
    EXPECT_EQ(qobject_cast<QLabel*>(caption)->text().toStdString(), row.shown);
    EXPECT_EQ(node->text(QAccessible::Name).toStdString(), row.shown);
    EXPECT_EQ(changes.count(), 1);
    // A second press says the same again: told again, once.
    program.play(row.again.c_str());
    EXPECT_EQ(changes.count(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ListeningCaption,
    ::testing::Values(
        CaptionCase{"main_window", "click CmAssegna\nclick CmCmp\n", "Form1.LbAscolto",
                    "click CmCopiaCsd\n", "click CmCopiaCsd\n", "Il .csd è negli appunti."},
        // The designers play the main window's passage: one far too long is refused at once.
        CaptionCase{"ftable_designer", "show FTable\n", "FTable.LbAscolto",
                    std::string(kTooLongPassage) + "click FTable.CmAscolta\n",
                    "click FTable.CmAscolta\n", kTooLongInADesigner},
        CaptionCase{"envelope_designer", "show Envelope\n", "Envelope.LbAscolto",
                    std::string(kTooLongPassage) + "click Envelope.CmAscolta\n",
                    "click Envelope.CmAscolta\n", kTooLongInADesigner}),
    tivarno::testing::RowName());

}  // namespace
}  // namespace tivarno
