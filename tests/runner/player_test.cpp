// SPDX-License-Identifier: GPL-3.0-or-later
// Playing lines against small windows built here: real input reaches only what a person could
// reach, names resolve across windows, and expectations see what the windows show.
#include "tools/scenario/player.hpp"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <string>

#include "tests/support/case_table.hpp"
#include "tools/scenario/state_dump.hpp"
#include "ui/widgets/colour_button.hpp"
#include "ui/widgets/option_group.hpp"
#include "ui/widgets/output_box.hpp"

namespace tivarno::scenario {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// Two windows: Form1 with one control of each kind the runner handles, and Envelope, which shares
// the name TbA with Form1.
class PlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form_ = std::make_unique<QDialog>(nullptr, Qt::Window);
        form_->setObjectName("Form1");
        form_->setWindowTitle("Prova");
        form_->resize(400, 300);

        go_ = Button("CmGo", 10, 10);
        // The button that Enter presses when the focused control does not keep the key.
        go_->setDefault(true);
        off_ = Button("CmOff", 110, 10);
        off_->setEnabled(false);
        hidden_ = Button("CmHidden", 210, 10);
        // Hidden explicitly, so showing the window later does not bring it back.
        hidden_->hide();
        covered_ = Button("CmCovered", 310, 10);
        // Created after the button and therefore stacked above it. It spans x 300 to 390 and y 0
        // to 50, which includes the button's centre at about (355, 25).
        auto* cover = new QLabel("sopra", form_.get());
        cover->setObjectName("LbCover");
        cover->setGeometry(300, 0, 90, 50);

        box_ = new QLineEdit("1", form_.get());
        box_->setObjectName("TbA");
        box_->setGeometry(10, 60, 80, 24);
        lockedBox_ = new QLineEdit("fermo", form_.get());
        lockedBox_->setObjectName("TbOff");
        lockedBox_->setGeometry(110, 60, 80, 24);
        lockedBox_->setEnabled(false);

        group_ = new OptionGroup("OpG", form_.get());
        for (int i = 0; i < 3; ++i) {
            auto* option = new QRadioButton(QStringLiteral("o%1").arg(i), form_.get());
            option->setGeometry(10 + 60 * i, 100, 50, 20);
            group_->add(option);
        }
        // Records the group's own signal, so tests see the option index the group reports.
        QObject::connect(group_, &OptionGroup::clicked,
                         [this](int index) { groupClicks_ << index; });

        // A wide option with a short caption: its centre lies beyond the caption.
        auto* wide = new QRadioButton("x", form_.get());
        wide->setObjectName("OpWide");
        // Radio buttons with one parent exclude each other by default; this keeps OpWide out of
        // that, so it does not interfere with the options of OpG.
        wide->setAutoExclusive(false);
        // The centre is at about x = 295, far to the right of the one-letter caption that starts
        // near 200.
        wide->setGeometry(200, 100, 190, 20);

        list_ = new QComboBox(form_.get());
        list_->setObjectName("CbL");
        // Editable, so that one list serves both set, which types, and choose, which picks an
        // entry.
        list_->setEditable(true);
        // The default completer could add to what is typed and so change the text a test expects.
        list_->setCompleter(nullptr);
        list_->addItems({"uno", "due", "tre"});
        list_->setGeometry(10, 130, 100, 24);
        // Qt emits activated for a user's choice and not when the index is set from code, so
        // chosen_ tells a real pick from a shortcut.
        QObject::connect(list_, &QComboBox::activated, [this](int index) { chosen_ << index; });

        colour_ = new ColourButton("Colore", form_.get());
        colour_->setObjectName("CmCol");
        colour_->setGeometry(10, 170, 90, 30);
        colour_->setColour(QColor(255, 255, 0));

        out_ = new OutputBox(form_.get());
        out_->setObjectName("TbOut");
        out_->setGeometry(120, 170, 200, 100);

        envelope_ = std::make_unique<QDialog>(nullptr, Qt::Window);
        envelope_->setObjectName("Envelope");
        envelope_->setWindowTitle("Secondo");
        envelope_->resize(200, 100);
        auto* other = new QLineEdit("altro", envelope_.get());
        // The same name as the box in Form1: a plain TbA is ambiguous, and lines have to write
        // Form1.TbA or Envelope.TbA.
        other->setObjectName("TbA");
        other->setGeometry(10, 10, 80, 24);
        // A menu bar with an action, a disabled one and one in a submenu.
        auto* bar = new QMenuBar(envelope_.get());
        bar->setGeometry(0, 40, 200, 24);
        QMenu* file = bar->addMenu("File");
        file->addAction(MenuAction(file, "MnGo"));
        QAction* off = MenuAction(file, "MnOff");
        off->setEnabled(false);
        file->addAction(off);
        QMenu* more = file->addMenu("Altro");
        more->addAction(MenuAction(more, "MnDeep"));

        form_->show();
        envelope_->show();
        // Real input needs windows that are on the screen. A fatal failure in SetUp also keeps the
        // test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(envelope_.get()));
        // The functions read the members when they are called, so a test can change ended_ or
        // message_ after SetUp.
        facts_ = {[this] { return ended_; }, [this] { return message_; }};
    }

    // Both windows go before the next test creates others with the same names, because a second
    // window of one name makes a line fail.
    void TearDown() override {
        envelope_.reset();
        form_.reset();
        Settle();
    }

    QPushButton* Button(const char* name, int x, int y) {
        auto* button = new QPushButton(name, form_.get());
        button->setObjectName(name);
        // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
        // would take Enter in place of CmGo.
        button->setAutoDefault(false);
        button->setGeometry(x, y, 90, 30);
        QObject::connect(button, &QPushButton::clicked,
                         [this, button] { clicks_ << button->objectName(); });
        return button;
    }

    // The action belongs to its parent, but the caller still has to add it to a menu. The handler
    // keeps the name pointer, so pass a string literal.
    QAction* MenuAction(QObject* parent, const char* name) {
        auto* action = new QAction(name, parent);
        action->setObjectName(name);
        QObject::connect(action, &QAction::triggered, [this, name] { clicks_ << name; });
        return action;
    }

    // Plays each line in turn and gives the first result that did not pass, or the last one.
    StepResult Play(const QByteArray& lines) {
        // The whole text is parsed before the first line is played, so a syntax error in a later
        // line means that nothing is played.
        auto parsed = ParseScenario(lines);
        if (const auto* error = std::get_if<ReadError>(&parsed)) {
            ADD_FAILURE() << error->message.toStdString();
            return {Outcome::Error, error->message, {}, {}};
        }
        StepResult result;
        for (const Step& step : std::get<Scenario>(parsed)) {
            result = PlayStep(step, facts_);
            // Stops at the first line that did not pass. Otherwise the result, with its note, is
            // that of the last line, so a test that reads a note should end with the line it is
            // about.
            if (result.outcome != Outcome::Passed) break;
        }
        return result;
    }

    // Passing does not mean that an action reached its control: a click on a disabled button
    // passes too. Tests therefore also look at what the controls recorded.
    void ExpectPasses(const QByteArray& lines) {
        const StepResult result = Play(lines);
        EXPECT_EQ(result.outcome, Outcome::Passed) << result.message.toStdString();
    }

    // The two windows own the controls below through Qt's parent relation; the plain pointers are
    // valid only until TearDown.
    std::unique_ptr<QDialog> form_;
    std::unique_ptr<QDialog> envelope_;
    QPushButton* go_ = nullptr;
    QPushButton* off_ = nullptr;
    QPushButton* hidden_ = nullptr;
    QPushButton* covered_ = nullptr;
    QLineEdit* box_ = nullptr;
    QLineEdit* lockedBox_ = nullptr;
    OptionGroup* group_ = nullptr;
    QComboBox* list_ = nullptr;
    ColourButton* colour_ = nullptr;
    OutputBox* out_ = nullptr;
    // Names of the buttons and menu actions that fired, in order.
    QStringList clicks_;
    QList<int> groupClicks_;
    QList<int> chosen_;
    bool ended_ = false;
    QString message_;
    ProgramFacts facts_;
};

TEST_F(PlayerTest, ClickReachesOnlyWhatAPersonCouldClick) {
    // All four lines pass, though only the first button can be reached; the record of clicks tells
    // them apart.
    ExpectPasses("click CmGo\nclick CmOff\nclick CmHidden\nclick CmCovered\n");
    EXPECT_EQ(clicks_.join(",").toStdString(), "CmGo");
}

TEST_F(PlayerTest, ClickOnAMenuActionChoosesItFromItsOpenedMenu) {
    // MnDeep sits in a submenu, so two menus have to be opened on the way to it.
    ExpectPasses("click MnGo\nclick Envelope.MnDeep\nclick MnOff\n");
    EXPECT_EQ(clicks_.join(",").toStdString(), "MnGo,MnDeep");
    // A menu left open would take the input meant for the next line.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(Play("click MnOff\n").note.contains("MnOff is hidden or disabled"));
}

TEST_F(PlayerTest, ClickInAHiddenWindowDoesNothing) {
    form_->hide();
    ExpectPasses("click Form1.CmGo\n");
    EXPECT_EQ(clicks_.join(",").toStdString(), "");
}

TEST_F(PlayerTest, ClickOnAnOptionRaisesTheGroupsClickEvenWhenAlreadySelected) {
    ExpectPasses(
        "expect-checked OpG none\nclick OpG 2\nexpect-checked OpG 2\nclick OpG 2\n"
        "expect-state OpG 2 checked\nexpect-state OpG 0 unchecked\n");
    // The second click changes no state but is still reported, hence 2 twice.
    EXPECT_EQ(groupClicks_, (QList<int>{2, 2}));
}

TEST_F(PlayerTest, SetTypesIntoTheBoxAndGivesItTheFocus) {
    // The blanks and the comma show that the text is typed as given, neither trimmed nor
    // converted.
    ExpectPasses("set Form1.TbA \" 1,5 \"\nexpect Form1.TbA \" 1,5 \"\n");
    // Asks the window for its focus widget, which does not depend on the window being the active
    // one.
    EXPECT_EQ(form_->focusWidget(), box_);
}

TEST_F(PlayerTest, SetIsIgnoredByADisabledOrHiddenBox) {
    box_->hide();
    ExpectPasses("set TbOff \"x\"\nset Form1.TbA \"x\"\nexpect TbOff \"fermo\"\n");
    // Still the text from SetUp: nothing was typed into the hidden box.
    EXPECT_EQ(box_->text(), "1");
}

TEST_F(PlayerTest, EnterGoesToTheFocusedBoxAndOnToTheDefaultButton) {
    // The set line comes first because it puts the focus in the box; the box lets Enter pass on to
    // the dialog, which presses CmGo.
    ExpectPasses("set Form1.TbA \"2\"\nkey Form1 Enter\n");
    EXPECT_EQ(clicks_.join(",").toStdString(), "CmGo");
}

TEST_F(PlayerTest, EnterInTheOutputBoxStaysThere) {
    ExpectPasses("set TbOut \"a\"\nkey Form1 Enter\n");
    EXPECT_EQ(clicks_.join(",").toStdString(), "");
    // The box takes the key itself as a line break, and its text uses CR LF.
    EXPECT_EQ(out_->text(), "a\r\n");
}

TEST_F(PlayerTest, EnterDoesNothingWhenTheDefaultButtonIsDisabled) {
    go_->setEnabled(false);
    ExpectPasses("set Form1.TbA \"2\"\nkey Form1 Enter\n");
    EXPECT_EQ(clicks_.join(",").toStdString(), "");
}

TEST_F(PlayerTest, TabMovesTheFocusOn) {
    ExpectPasses("set Form1.TbA \"2\"\nkey Form1 Tab\n");
    EXPECT_NE(form_->focusWidget(), box_);
}

TEST_F(PlayerTest, ChooseActsAsAPersonsPickFromTheList) {
    // Entries count from 0, so 2 is "tre".
    ExpectPasses("choose CbL 2\nexpect CbL \"tre\"\n");
    EXPECT_EQ(chosen_, QList<int>{2});
    QWidget* focus = form_->focusWidget();
    // An editable list may hand the focus to the edit field inside it, so a child counts as well.
    EXPECT_TRUE(focus == list_ || list_->isAncestorOf(focus));
    EXPECT_FALSE(list_->view()->isVisible());
}

TEST_F(PlayerTest, ChooseIsIgnoredByADisabledList) {
    list_->setEnabled(false);
    // "uno" is current from the start, because the first entry added to an empty list becomes the
    // current one.
    ExpectPasses("choose CbL 1\nexpect CbL \"uno\"\n");
    EXPECT_TRUE(chosen_.isEmpty());
}

TEST_F(PlayerTest, SetWritesTheEditFieldOfAListWithoutChoosing) {
    ExpectPasses("set CbL \"Ser1\"\nexpect CbL \"Ser1\"\n");
    EXPECT_TRUE(chosen_.isEmpty());
}

TEST_F(PlayerTest, CloseHidesTheWindowAndWindowStatesFollow) {
    // Closing hides the window without destroying it, so its title can still be read afterwards;
    // "absent" stands for a window that was not created.
    ExpectPasses(
        "expect-window Envelope visible\nclose Envelope\nexpect-window Envelope hidden\n"
        "expect-window Alert absent\nexpect Envelope \"Secondo\"\n");
}

TEST_F(PlayerTest, ColourIsTheHeldAndThePaintedBackground) {
    ExpectPasses("expect-colour CmCol 255 255 0\n");
    const StepResult wrong = Play("expect-colour CmCol 128 128 128\n");
    EXPECT_EQ(wrong.outcome, Outcome::Failed);
    EXPECT_TRUE(wrong.message.contains("128 128 128")) << wrong.message.toStdString();

    // A palette that paints another colour than the button claims is caught by the painting.
    QPalette blue = colour_->palette();
    // Changes only the palette: the button still holds yellow, so a check of the held colour alone
    // would pass.
    blue.setColor(QPalette::Button, QColor(0, 0, 255));
    colour_->setPalette(blue);
    const StepResult painted = Play("expect-colour CmCol 255 255 0\n");
    EXPECT_EQ(painted.outcome, Outcome::Failed);
    EXPECT_TRUE(painted.message.contains("painted background is 0 0 255"))
        << painted.message.toStdString();
}

TEST_F(PlayerTest, ASecondWindowOfOneNameFailsAnyLine) {
    ExpectPasses("expect-window Envelope visible\n");
    // Never shown, yet it counts: the name check looks at created windows, not visible ones.
    QDialog second(nullptr, Qt::Window);
    second.setObjectName("Envelope");
    const StepResult result = Play("expect-window Envelope visible\n");
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.message.toStdString(), "the program has created 2 windows named Envelope");
}

TEST_F(PlayerTest, MessageAndEndComeFromTheProgram) {
    // Both lines fail first, which shows that they read the program's state and do not simply
    // pass.
    EXPECT_EQ(Play("expect-message \"K1\"\n").outcome, Outcome::Failed);
    EXPECT_EQ(Play("expect-ended\n").outcome, Outcome::Failed);
    message_ = "Numero fuori dall'intervallo ammesso: K1 = 1E400";
    ended_ = true;
    // A part of the message is enough for expect-message.
    ExpectPasses("expect-message \"K1 = 1E400\"\nexpect-ended\n");
}

struct NoteCase {
    const char* name;
    const char* line;
    const char* note;  // a part of the note; empty when the action reached its control
};

// Takes WithParamInterface and not TestWithParam, since PlayerTest already derives from the Test
// class.
class ActionNote : public PlayerTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(ActionNote, SaysWhyAnActionDidNotReachItsControl) {
    // Hidden for all rows, so those that name Envelope or its menu meet a hidden window while
    // Form1 stays visible.
    envelope_->hide();
    const StepResult result = Play(GetParam().line);
    EXPECT_EQ(result.outcome, Outcome::Passed) << result.message.toStdString();
    // Any string contains the empty one, so a row that expects no note needs a comparison for
    // equality.
    if (*GetParam().note == '\0')
        EXPECT_EQ(result.note.toStdString(), "");
    else
        EXPECT_TRUE(result.note.contains(QString::fromUtf8(GetParam().note)))
            << result.note.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ActionNote,
    ::testing::Values(
        NoteCase{"reached", "click CmGo\n", ""}, NoteCase{"option_reached", "click OpG 1\n", ""},
        NoteCase{"option_missed_beside_its_caption", "click OpWide\n", "OpWide stayed unchecked"},
        NoteCase{"disabled", "click CmOff\n", "CmOff is disabled: the click does nothing"},
        NoteCase{"hidden", "click CmHidden\n", "CmHidden is hidden: the click does nothing"},
        NoteCase{"covered", "click CmCovered\n", "covered by LbCover: the click went there"},
        NoteCase{"hidden_window", "click Envelope.TbA\n",
                 "window Envelope of Envelope.TbA is hidden"},
        NoteCase{"disabled_box", "set TbOff \"x\"\n", "TbOff is disabled: nothing is typed"},
        NoteCase{"menu_of_hidden_window", "click MnGo\n",
                 "window Envelope of MnGo is hidden: nothing is chosen"},
        NoteCase{"key_to_hidden_window", "key Envelope Enter\n", "the key does nothing"},
        NoteCase{"close_hidden_window", "close Envelope\n", "cannot be closed"}),
    RowName{});

struct OutcomeCase {
    Outcome outcome;
    const char* name;
    const char* line;
    const char* message;  // a part of the report
};

class LineOutcome : public PlayerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(LineOutcome, SaysWhatDifferedOrWhyTheLineCannotBePlayed) {
    const StepResult result = Play(GetParam().line);
    EXPECT_EQ(result.outcome, GetParam().outcome);
    // Only a part is compared, so each row should name the words that set its report apart from
    // the others.
    EXPECT_TRUE(result.message.contains(QString::fromUtf8(GetParam().message)))
        << result.message.toStdString();
}

// Failed: an expectation found something else. Error: the line cannot be played as written.
constexpr Outcome kFailed = Outcome::Failed;
constexpr Outcome kError = Outcome::Error;

// Differences are located from 1: "Prova " and the title "Prova" part at column 6, after five
// equal letters. Options and entries count from 0, so 3 is the first number beyond the three
// options of OpG and the three entries of CbL.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineOutcome,
    ::testing::Values(
        OutcomeCase{kFailed, "text", "expect Form1.TbA \"2\"\n",
                    "text differs at line 1, column 1"},
        OutcomeCase{kFailed, "caption", "expect Form1 \"Prova \"\n", "column 6"},
        OutcomeCase{kFailed, "disabled", "expect-state CmOff enabled\n",
                    "expected enabled, is disabled"},
        OutcomeCase{kFailed, "hidden", "expect-state CmHidden visible\n",
                    "expected visible, is hidden"},
        OutcomeCase{kFailed, "default", "expect-state CmGo not-default\n", "is default"},
        OutcomeCase{kFailed, "checked", "expect-state OpG 1 checked\n", "is unchecked"},
        OutcomeCase{kFailed, "selected", "expect-checked OpG 0\n",
                    "expected option 0 selected, selected is none"},
        OutcomeCase{kFailed, "window", "expect-window Envelope hidden\n",
                    "expected hidden, is visible"},
        OutcomeCase{kError, "ambiguous", "expect TbA \"1\"\n",
                    "TbA is ambiguous: write Form1.TbA or Envelope.TbA"},
        OutcomeCase{kError, "unknown", "click CmNone\n", "no window has a control named CmNone"},
        OutcomeCase{kError, "not_in_that_window", "click Envelope.CmGo\n",
                    "window Envelope has no control named CmGo"},
        OutcomeCase{kError, "window_not_created", "expect Alert3.Command1 \"Ok\"\n",
                    "window Alert3 has not been created"},
        OutcomeCase{kError, "group_without_option", "click OpG\n", "give the option number"},
        OutcomeCase{kError, "option_beyond_group", "click OpG 3\n", "OpG has no option 3"},
        OutcomeCase{kError, "option_of_plain_control", "click CmGo 0\n", "not an indexed group"},
        OutcomeCase{kError, "set_on_a_button", "set CmGo \"x\"\n", "not a text box"},
        OutcomeCase{kError, "choose_on_a_box", "choose Form1.TbA 0\n", "not a drop-down list"},
        OutcomeCase{kError, "entry_beyond_list", "choose CbL 3\n", "CbL has no entry 3 (it has 3)"},
        OutcomeCase{kError, "checked_of_push_button", "expect-state CmGo checked\n",
                    "not an option button"},
        OutcomeCase{kError, "default_of_option", "expect-state OpG 0 default\n",
                    "not a push button"},
        OutcomeCase{kError, "click_a_window", "click Envelope\n", "is a window"},
        OutcomeCase{kError, "key_to_absent_window", "key FTable Enter\n",
                    "window FTable has not been created"}),
    RowName{});

TEST_F(PlayerTest, DumpListsEveryNamedControlWithItsState) {
    // Quotes, a line break and an accented letter, so the dump has to escape and encode the text
    // correctly to give it back unchanged.
    message_ = "riga \"uno\"\r\nè";
    out_->setText("a\r\nb");
    group_->select(1);
    const QJsonDocument dump = QJsonDocument::fromJson(DumpState(facts_));
    // fromJson gives a null document for malformed text, which stops the test here.
    ASSERT_TRUE(dump.isObject());
    const QJsonObject all = dump.object();
    EXPECT_EQ(all["ended"], QJsonValue(false));
    EXPECT_EQ(all["message"], QJsonValue(message_));

    const QJsonObject form = all["Form1"].toObject();
    EXPECT_EQ(form["visible"], QJsonValue(true));
    EXPECT_EQ(form["title"], QJsonValue("Prova"));
    const QJsonObject controls = form["controls"].toObject();
    EXPECT_EQ(controls["TbOut"].toObject()["text"], QJsonValue("a\r\nb"));
    EXPECT_EQ(controls["CmOff"].toObject()["enabled"], QJsonValue(false));
    EXPECT_EQ(controls["CmHidden"].toObject()["visible"], QJsonValue(false));
    // Null, not false: a push button that cannot be checked has no such state.
    EXPECT_EQ(controls["CmGo"].toObject()["checked"], QJsonValue(QJsonValue::Null));
    EXPECT_EQ(controls["CmGo"].toObject()["default"], QJsonValue(true));
    EXPECT_EQ(controls["CmCol"].toObject()["colour"], QJsonValue(QJsonArray{255, 255, 0}));
    EXPECT_EQ(controls["CmGo"].toObject()["colour"], QJsonValue(QJsonValue::Null));

    // A group is dumped as an array in index order, where other controls are objects.
    const QJsonArray options = controls["OpG"].toArray();
    ASSERT_EQ(options.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(options[i].toObject()["index"], QJsonValue(i));
        EXPECT_EQ(options[i].toObject()["checked"], QJsonValue(i == 1));
    }
    EXPECT_TRUE(all.contains("Envelope"));
    // A window that was not created is left out, unlike a hidden one.
    EXPECT_FALSE(all.contains("FTable"));
}

TEST_F(PlayerTest, DumpGivesNullForNoMessage) {
    const QJsonObject all = QJsonDocument::fromJson(DumpState(facts_)).object();
    // A missing key would read as Undefined here, which differs from Null, so the key itself has
    // to be written.
    EXPECT_EQ(all["message"], QJsonValue(QJsonValue::Null));
}

}  // namespace
}  // namespace tivarno::scenario
