// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/scenario/player.hpp"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <optional>

#include "tools/scenario/controls.hpp"
#include "tools/scenario/text_difference.hpp"
#include "ui/keeping/open_dialog.hpp"
#include "ui/keeping/save_question.hpp"
#include "ui/listening/listening_controls.hpp"
#include "ui/listening/save_dialog.hpp"
#include "ui/listening/wav_export.hpp"
#include "ui/main/export_all.hpp"
#include "ui/pictures/preview_attach.hpp"
#include "ui/widgets/scripted_cancel.hpp"

namespace tivarno::scenario {

namespace {

// How long a shown window may take to reach the screen or become active before the action goes
// ahead anyway.
constexpr int kActivationWait = 200;

// Rounds of event processing after an action.
constexpr int kSettleRounds = 3;

StepResult Pass() {
    return {};
}

StepResult Fail(const QString& message, const QStringList& details = {}) {
    return {Outcome::Failed, message, details, {}};
}

StepResult Error(const QString& message) {
    return {Outcome::Error, message, {}, {}};
}

QString ColourText(const QColor& colour) {
    return QStringLiteral("%1 %2 %3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// A passed action that did not do what the line asks, and why.
StepResult Ignored(const QString& why) {
    // The outcome keeps its default, Passed, so an ignored action does not stop the replay; the
    // reason travels in the note alone.
    StepResult result;
    result.note = why;
    return result;
}

// Whether a person could act on the control: fails saying why not (its window or itself hidden,
// or disabled).
Attempt<> Reachable(const QWidget* widget, const QString& written) {
    // The window is tested first because a control in a hidden window is not visible either, and
    // the message should name the outer cause.
    if (!widget->window()->isVisible())
        return Failure{QStringLiteral("window %1 of %2 is hidden")
                           .arg(widget->window()->objectName(), written)};
    if (!widget->isVisible()) return Failure{QStringLiteral("%1 is hidden").arg(written)};
    // Qt also reports a control as disabled when one of its parents is, so the cause may lie in a
    // surrounding frame.
    if (!widget->isEnabled()) return Failure{QStringLiteral("%1 is disabled").arg(written)};
    return Done{};
}

// A person acting in a window first makes it the active one.
void Activate(QWidget* window) {
    if (!window->isVisible()) return;
    // A window just shown may still be on its way to the screen.
    if (!window->windowHandle() || !window->windowHandle()->isExposed())
        static_cast<void>(QTest::qWaitForWindowExposed(window, kActivationWait));
    if (window->isActiveWindow()) return;
    window->activateWindow();
    // A window that does not become active still takes the events sent to it.
    static_cast<void>(QTest::qWaitForWindowActive(window, kActivationWait));
}

// A press and release at the centre of the control, delivered through its window, so the widget
// under the pointer (if enabled) is the one that gets it. A hidden control or window takes none.
StepResult ClickCentre(QWidget* control, const QString& written) {
    QWidget* window = control->window();
    // One of the two visibility tests in Reachable is certain to fail here, so reading its failure
    // is valid. A disabled control is not turned away: it still gets the click, and the note
    // follows afterwards.
    if (!window->isVisible() || !control->isVisible())
        return Ignored(Reachable(control, written).failure().message + ": the click does nothing");
    Activate(window);
    // The press is sent to the window's handle, so the point has to be in window coordinates, not
    // in those of the control.
    const QPoint centre = control->mapTo(window, control->rect().center());
    QWidget* under = window->childAt(centre);
    // The state is read before the click, because the click's own handler may enable or disable
    // the control.
    const bool enabled = control->isEnabled();
    // The click may destroy the button. The guarded pointer then turns null, and the last check
    // below is skipped.
    const QPointer<QAbstractButton> option = qobject_cast<QAbstractButton*>(control);
    const bool wasUnchecked = option && option->isCheckable() && !option->isChecked();
    // A checkable push button takes a click anywhere; its own handler may uncheck it again.
    const bool optionButton = wasUnchecked && !qobject_cast<QPushButton*>(control);
    // A click on "Ascolta", or one that checks "Ripeti", returns once that window's listening
    // has an outcome.
    const bool listens = control->objectName() == QLatin1String("CmAscolta") ||
                         (control->objectName() == QLatin1String("CmRipeti") && wasUnchecked);
    // The controls object must be the direct parent of the button. With another parent this is
    // null and the click returns without waiting for an outcome.
    auto* listening = listens ? qobject_cast<ListeningControls*>(control->parentWidget()) : nullptr;
    // The spy is connected before the click, so an outcome reported while the click is still being
    // handled is counted. Connected afterwards, it would miss that signal and wait out the full 60
    // seconds.
    std::optional<QSignalSpy> settled;
    if (listening) settled.emplace(listening, &ListeningControls::listeningSettled);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    // A disabled button starts no listening, so it is not waited for. An outcome already counted
    // also skips the wait.
    if (settled && enabled && settled->count() == 0 && !settled->wait(60000)) {
        return Fail(written + ": the listening has no outcome within 60 s");
    }
    Settle();
    if (under && under != control && !control->isAncestorOf(under))
        return Ignored(QStringLiteral("the centre of %1 is covered by %2: the click went there")
                           .arg(written, under->objectName().isEmpty()
                                             ? QString::fromLatin1(under->metaObject()->className())
                                             : under->objectName()));
    if (!enabled) return Ignored(written + " is disabled: the click does nothing");
    // An option button takes clicks only on its circle and caption, which may not reach the centre.
    if (optionButton && option && !option->isChecked())
        return Ignored(QStringLiteral("%1 stayed unchecked: its centre is beside its circle and "
                                      "caption, where an option takes no click")
                           .arg(written));
    return Pass();
}

// One click of a person choosing from a menu: an entry of the menu bar or of an open menu.
struct MenuClick {
    QWidget* container;  // the QMenuBar or QMenu
    QAction* item;
};

// The clicks that choose `action`, from the menu bar down through any submenus; none when it is
// not in a menu under a menu bar.
std::vector<MenuClick> MenuPath(QAction& action) {
    // The walk goes upwards from the action, and each click is put in front, so the result reads
    // from the menu bar down. An action inside a submenu of a bar menu gives three clicks: the bar
    // entry, the submenu's entry, then the action itself.
    std::vector<MenuClick> path;
    for (QAction* item = &action; item != nullptr;) {
        QWidget* container = nullptr;
        // An action may also belong to other widgets, such as a tool bar or a button; those are
        // passed over, and the first menu or menu bar found is taken.
        for (QObject* holder : item->associatedObjects()) {
            if (qobject_cast<QMenu*>(holder) || qobject_cast<QMenuBar*>(holder)) {
                container = static_cast<QWidget*>(holder);
                break;
            }
        }
        // A menu that hangs from no menu bar, such as a context menu, ends here: the partial path
        // is dropped, since its first click would have nothing to open it.
        if (container == nullptr) return {};
        path.insert(path.begin(), MenuClick{container, item});
        auto* menu = qobject_cast<QMenu*>(container);
        // A menu is opened by its own menu action, which becomes the next item to look for. A menu
        // bar has none, so the null ends the loop with a complete path.
        item = menu ? menu->menuAction() : nullptr;
    }
    return path;
}

// Opens the menus that hold `action` from the menu bar and clicks it there, as a person does.
StepResult ChooseFromMenu(QAction& action, const QString& written) {
    const std::vector<MenuClick> path = MenuPath(action);
    if (path.empty()) return Error(written + " is in no menu of a menu bar");
    // The first container is the menu bar, so this is the window that carries the menus and not a
    // popup.
    QWidget* window = path.front().container->window();
    if (!window->isVisible())
        return Ignored(QStringLiteral("window %1 of %2 is hidden: nothing is chosen")
                           .arg(window->objectName(), written));
    // This looks at the chosen action alone. A parent entry that does not open its menu is noticed
    // in the loop, where the next container stays hidden.
    if (!action.isVisible() || !action.isEnabled())
        return Ignored(written + " is hidden or disabled: nothing is chosen");
    Activate(window);
    for (const MenuClick& click : path) {
        QWidget* container = click.container;
        // Each click but the last has to open the container of the next one. Without this test the
        // following click would go to a menu that is not on screen.
        if (!container->isVisible())
            return Fail(QStringLiteral("the menu holding %1 did not open").arg(written));
        auto* bar = qobject_cast<QMenuBar*>(container);
        const QRect place = bar ? bar->actionGeometry(click.item)
                                : static_cast<QMenu*>(container)->actionGeometry(click.item);
        // An open menu is a top-level window of its own, while the menu bar lies inside the main
        // window. The geometry is relative to the container, so it is mapped into whichever window
        // receives the click.
        QWidget* top = container->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          container->mapTo(top, place.center()));
        // The menu just opened must be shown and laid out before its visibility and entry geometry
        // are read in the next round.
        Settle();
    }
    return Pass();
}

// The control a key press in `window` goes to: the one holding the keyboard focus there, or the
// window itself.
QWidget* KeyTarget(QWidget* window) {
    // The application's focus widget may belong to another window, hence the comparison. If this
    // window did not become active, its own remembered focus widget is used, and the window itself
    // when it has none.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == window) return focus;
    focus = window->focusWidget();
    if (focus && focus->window() == window) return focus;
    return window;
}

Qt::Key QtKey(Key key) {
    switch (key) {
        case Key::Enter:
            // Qt names the main keyboard's key Return and keeps Key_Enter for the one on the
            // numeric keypad.
            return Qt::Key_Return;
        case Key::Escape:
            return Qt::Key_Escape;
        case Key::Tab:
            return Qt::Key_Tab;
        case Key::Space:
            return Qt::Key_Space;
    }
    // Reached just for a value outside the four named keys, since the switch has no default case.
    return Qt::Key_Return;
}

StepResult PlaySet(const Step& step, const Resolved& target) {
    QWidget* box = target.widget;
    auto* list = qobject_cast<QComboBox*>(box);
    // An editable drop-down list is typed into through its inner edit field. One that is not
    // editable has no such field and gives null, which the next check reports.
    QLineEdit* line = list ? list->lineEdit() : qobject_cast<QLineEdit*>(box);
    auto* lines = qobject_cast<QPlainTextEdit*>(box);
    if (list && !line)
        return Error(QStringLiteral("%1 is a drop-down list without an edit field")
                         .arg(step.control.written()));
    if (!line && !lines)
        return Error(QStringLiteral("%1 is not a text box").arg(step.control.written()));
    if (const Attempt<> reached = Reachable(box, step.control.written()); !reached)
        return Ignored(reached.failure().message + ": nothing is typed");
    // From here on exactly one of the two pointers is set, so testing the line edit alone decides
    // which kind of box this is.
    if (line ? line->isReadOnly() : lines->isReadOnly())
        return Ignored(step.control.written() + " is read-only: nothing is typed");

    // The window is made active before the box is focused, so that the focus handlers run as they
    // would after a mouse click in the box.
    Activate(box->window());
    box->setFocus(Qt::MouseFocusReason);
    if (line) {
        // With everything selected, the insertion replaces the old content: typing "abc" over "12"
        // leaves "abc". Unlike setText, insert also validates the result, so a box with a
        // validator may end up with something other than the step's text.
        line->selectAll();
        line->insert(step.text);
    } else {
        lines->selectAll();
        // The replacement works in place and the step is constant, so it is done on a copy. The
        // text "a\r\nb" goes in as "a\nb".
        QString typed = step.text;
        lines->insertPlainText(typed.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    Settle();
    return Pass();
}

StepResult PlayChoose(const Step& step, const Resolved& target) {
    auto* list = qobject_cast<QComboBox*>(target.widget);
    if (!list)
        return Error(QStringLiteral("%1 is not a drop-down list").arg(step.control.written()));
    // Entries count from zero: a list of three accepts 0, 1 and 2, and 3 is an error. This is
    // tested before reachability, so a wrong number is reported even when the list is hidden.
    if (step.entry >= list->count())
        return Error(QStringLiteral("%1 has no entry %2 (it has %3)")
                         .arg(step.control.written())
                         .arg(step.entry)
                         .arg(list->count()));
    if (const Attempt<> reached = Reachable(list, step.control.written()); !reached)
        return Ignored(reached.failure().message + ": nothing is chosen");

    Activate(list->window());
    list->setFocus(Qt::MouseFocusReason);
    // The choice goes through the open popup instead of setCurrentIndex on the list, because Qt
    // sends the activated signal for a user's choice and not for a change made by code.
    list->showPopup();
    Settle();
    QAbstractItemView* view = list->view();
    // The index is built from the list's own column and root, so that row numbers match the
    // entries on show even when the model has more columns or levels.
    const QModelIndex entry =
        list->model()->index(step.entry, list->modelColumn(), list->rootModelIndex());
    view->scrollTo(entry);
    // This moves the highlight within the popup; the list's value changes with the key press that
    // follows.
    view->setCurrentIndex(entry);
    // Return on the open list picks its current entry, as a click on it does.
    QTest::keyClick(view, Qt::Key_Return);
    Settle();
    // A popup left open would catch the mouse and key events of the following steps, so it is
    // closed if Return did not do so.
    if (view->isVisible()) list->hidePopup();
    Settle();
    return Pass();
}

StepResult PlayExpect(const Step& step, const Resolved& target) {
    // Reachability is not asked here: the text of a hidden or disabled control can be checked as
    // well.
    const std::optional<QString> text = TextOf(target.widget, target.isWindow);
    if (!text) return Error(QStringLiteral("%1 shows no text").arg(step.control.written()));
    // The comparison is exact, including case, spaces and line breaks. The difference is described
    // with the expected text first and the one found second.
    if (*text == step.text) return Pass();
    const Difference difference = DescribeDifference(step.text, *text);
    return Fail(QStringLiteral("%1: %2").arg(step.control.written(), difference.summary),
                difference.details);
}

// Of the pair of states `asked` belongs to (enabled/disabled, ...), the one that holds now; none
// when the control has no such state.
std::optional<ControlState> CurrentState(ControlState asked, const Resolved& target) {
    QWidget* widget = target.widget;
    auto pick = [](bool first, ControlState yes, ControlState no) { return first ? yes : no; };
    switch (asked) {
        case ControlState::Enabled:
        case ControlState::Disabled:
            // Qt counts a control as disabled when a parent is disabled, so this can differ from
            // the control's own setting.
            return pick(widget->isEnabled(), ControlState::Enabled, ControlState::Disabled);
        case ControlState::Visible:
        case ControlState::Hidden: {
            // A control is judged relative to its window: one that is not hidden itself counts as
            // visible even while the whole window is hidden. A window has nothing to be relative
            // to, so its real visibility is taken.
            const bool visible =
                target.isWindow ? widget->isVisible() : widget->isVisibleTo(widget->window());
            return pick(visible, ControlState::Visible, ControlState::Hidden);
        }
        case ControlState::Checked:
        case ControlState::Unchecked: {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            // A plain button that cannot be checked has no such state. The missing value becomes
            // an error about the line, not a failed expectation.
            if (!button || !button->isCheckable()) return std::nullopt;
            return pick(button->isChecked(), ControlState::Checked, ControlState::Unchecked);
        }
        case ControlState::Default:
        case ControlState::NotDefault: {
            auto* button = qobject_cast<QPushButton*>(widget);
            // Being the default is a property of push buttons, so other kinds of button have no
            // answer here.
            if (!button) return std::nullopt;
            return pick(button->isDefault(), ControlState::Default, ControlState::NotDefault);
        }
    }
    return std::nullopt;
}

StepResult PlayExpectState(const Step& step, const Resolved& target) {
    QStringList wrong;
    // Mismatches are gathered so that one message names them all: a line asking for two states
    // that are both wrong reports both, joined by a semicolon. A state that the control cannot
    // have ends the step at once, whatever was gathered before.
    for (ControlState asked : step.states) {
        const std::optional<ControlState> current = CurrentState(asked, target);
        if (!current) {
            // The enabled and visible pairs have a value for any control, so a missing one comes
            // from the checked or the default pair, and two wordings are enough.
            const bool option = asked == ControlState::Checked || asked == ControlState::Unchecked;
            return Error(
                QStringLiteral("%1 is not %2")
                    .arg(step.control.written(), option ? "an option button" : "a push button"));
        }
        if (*current != asked)
            wrong
                << QStringLiteral("expected %1, is %2").arg(StateWord(asked), StateWord(*current));
    }
    if (wrong.isEmpty()) return Pass();
    return Fail(QStringLiteral("%1: %2").arg(step.control.written(), wrong.join("; ")));
}

StepResult PlayExpectChecked(const Step& step, const Resolved& target) {
    std::vector<int> selected;
    bool hasExpected = false;
    for (QWidget* widget : target.group) {
        const std::optional<int> index = IndexOf(widget);
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!index || !button || !button->isCheckable())
            return Error(
                QStringLiteral("%1 is not an indexed option group").arg(step.control.written()));
        // The index is known to be set here, so it cannot equal an empty expectation; the flag
        // stays false when the step expects no selection.
        hasExpected = hasExpected || index == step.checked;
        if (button->isChecked()) selected.push_back(*index);
    }
    // An option that does not exist is a mistake in the line and gives an error; one that exists
    // but is not selected is a failed expectation.
    if (step.checked && !hasExpected)
        return Error(
            QStringLiteral("%1 has no option %2").arg(step.control.written()).arg(*step.checked));
    // The group need not come in index order, and the sorted list keeps the message readable.
    std::sort(selected.begin(), selected.end());
    // The selection has to be exactly the expected one. If 2 is expected while 1 and 2 are
    // checked, {1, 2} differs from {2} and the step fails with "selected is 1, 2". Without an
    // expected option, nothing may be checked.
    const bool holds =
        step.checked ? selected == std::vector<int>{*step.checked} : selected.empty();
    if (holds) return Pass();
    QStringList is;
    for (int index : selected) is << QString::number(index);
    const QString expected =
        step.checked ? QStringLiteral("option %1").arg(*step.checked) : QStringLiteral("none");
    return Fail(QStringLiteral("%1: expected %2 selected, selected is %3")
                    .arg(step.control.written(), expected,
                         is.isEmpty() ? QStringLiteral("none") : is.join(", ")));
}

StepResult PlayExpectColour(const Step& step, const Resolved& target) {
    const QColor expected(step.rgb[0], step.rgb[1], step.rgb[2]);
    const std::optional<QColor> held = ColourProperty(target.widget);
    // A control that holds a colour has to agree twice: in the value it holds and, below, in what
    // it paints. One without the property is judged by its painting alone. The comparison by rgb()
    // leaves transparency out.
    if (held && held->rgb() != expected.rgb())
        return Fail(QStringLiteral("%1: expected colour %2, the button's colour is %3")
                        .arg(step.control.written(), ColourText(expected), ColourText(*held)));
    const QColor painted = PaintedBackground(target.widget);
    if (painted.rgb() != expected.rgb())
        return Fail(QStringLiteral("%1: expected colour %2, painted background is %3")
                        .arg(step.control.written(), ColourText(expected), ColourText(painted)));
    return Pass();
}

StepResult PlayWindowStep(const Step& step) {
    QWidget* window = FindWindow(step.window);
    // This comes before the null check because a window that does not exist is a valid thing to
    // expect, while a key or a close needs a real one.
    if (step.action == Action::ExpectWindow) {
        const WindowState is = !window               ? WindowState::Absent
                               : window->isVisible() ? WindowState::Visible
                                                     : WindowState::Hidden;
        if (is == step.windowState) return Pass();
        return Fail(QStringLiteral("window %1: expected %2, is %3")
                        .arg(step.window, StateWord(step.windowState), StateWord(is)));
    }
    if (!window) return Error(QStringLiteral("window %1 has not been created").arg(step.window));
    if (!window->isVisible())
        return Ignored(QStringLiteral("window %1 is hidden: %2")
                           .arg(step.window, step.action == Action::Key ? "the key does nothing"
                                                                        : "it cannot be closed"));
    Activate(window);
    if (step.action == Action::Key) {
        // The target is looked up after activation, which may itself move the keyboard focus.
        QTest::keyClick(KeyTarget(window), QtKey(step.key));
    } else {
        // A window may refuse its close event. The step passes either way, so a scenario that
        // depends on the result needs an expectation after it.
        window->close();
    }
    Settle();
    return Pass();
}

// The menu actions whose export settles later, and the object that tells it.
constexpr std::pair<const char*, const char*> kSettlingExports[] = {
    {"MnEsportaWav", kWavExportName}, {"MnEsportaTutto", kExportAllName}};

// Answers the save or open dialog that the control or action asks with `path` (or, for
// `cancel`, cancels every file dialog it asks and every progress it shows), then clicks or
// triggers it; an answer or a cancel it did not take is not left behind.
StepResult PlayFileDialog(const Step& step) {
    const bool opening = step.action == Action::Open;
    const bool cancelling = step.action == Action::Cancel;
    // The same helper sets and clears: a path arms the scripted answer, and no value disarms it.
    // An empty path still counts as a value, which is how a cancel without a path is armed.
    const auto answer = [&](std::optional<QString> path) {
        if (cancelling) {
            // With a path, the save dialog takes it, and the progress of that save is cancelled.
            const bool on = path.has_value();
            const bool withPath = !step.path.isEmpty();
            // Cancelling with the path "a.wav" sets that answer and the pair {false, true}: the
            // dialog is answered and the progress cancelled. Without a path no answer is set and
            // the pair is {true, true}. The clearing call gives no answer and {false, false} in
            // both cases.
            SetSaveDialogAnswer(on && withPath ? path : std::nullopt);
            SetScriptedCancel({on && !withPath, on});
        } else if (opening) {
            SetOpenDialogAnswer(std::move(path));
        } else {
            SetSaveDialogAnswer(std::move(path));
        }
    };
    if (QAction* action = FindAction(step.control)) {
        // "Esporta WAV…" and "Esporta tutto…" return once their files are written or refused.
        QObject* exporter = nullptr;
        // For other actions the exporter stays null, and the step returns without waiting for a
        // signal.
        for (const auto& [actionName, exporterName] : kSettlingExports) {
            if (action->objectName() != QLatin1String(actionName)) continue;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (!exporter) exporter = top->findChild<QObject*>(exporterName);
            }
        }
        // The spy exists before the menu is clicked, so an export that settles during the clicks
        // is already counted. The signal is given by name because the exporter is known here just
        // as a QObject.
        std::optional<QSignalSpy> settled;
        if (exporter) settled.emplace(exporter, SIGNAL(exportSettled()));
        answer(step.path);
        StepResult result = ChooseFromMenu(*action, step.control.written());
        // Cleared whatever the clicks led to, so that a dialog asked for by a later step cannot
        // take this answer.
        answer(std::nullopt);
        if (settled && settled->count() == 0 && !settled->wait(200000))
            return Fail(step.control.written() + ": the export has no outcome within 200 s");
        Settle();
        return result;
    }
    const auto resolved = Resolve(step.control, true);
    if (!resolved) return Error(resolved.failure().message);
    const Resolved& target = *resolved;
    // The checks that can end the step come before the answer is set, so an error returned here
    // leaves nothing behind.
    if (!qobject_cast<QPushButton*>(target.widget))
        return Error(QStringLiteral("%1 is not a push button").arg(step.control.written()));
    answer(step.path);
    StepResult result = ClickCentre(target.widget, step.control.written());
    answer(std::nullopt);
    return result;
}

StepResult PlayExpectFileStarts(const Step& step) {
    QFile file(step.path);
    // The file is opened without text translation, so line endings are compared as they are
    // stored.
    if (!file.open(QIODevice::ReadOnly))
        return Fail(
            QStringLiteral("cannot read %1: %2").arg(Visible(step.path), file.errorString()));
    const QString held = QString::fromUtf8(file.readAll());
    // Only as much as the expected text is compared: "abc" matches a file holding "abcdef". A file
    // holding "ab" gives the shorter "ab" and fails. The difference below is taken from this part
    // too, so the rest of the file does not show up in it.
    const QString start = held.left(step.text.size());
    if (start == step.text) return Pass();
    const Difference difference = DescribeDifference(step.text, start);
    return Fail(QStringLiteral("file %1: %2").arg(Visible(step.path), difference.summary),
                difference.details);
}

StepResult PlayExpectFile(const Step& step) {
    QFile file(step.path);
    // Absence is settled before opening, because a file that exists but cannot be read must fail
    // this expectation too.
    if (step.absent) {
        if (!file.exists()) return Pass();
        return Fail(QStringLiteral("%1 exists").arg(Visible(step.path)));
    }
    if (!file.open(QIODevice::ReadOnly))
        return Fail(
            QStringLiteral("cannot read %1: %2").arg(Visible(step.path), file.errorString()));
    const QString held = QString::fromUtf8(file.readAll());
    // The whole content has to match, including a final line break, unlike the check of the file's
    // start above.
    if (held == step.text) return Pass();
    const Difference difference = DescribeDifference(step.text, held);
    return Fail(QStringLiteral("file %1: %2").arg(Visible(step.path), difference.summary),
                difference.details);
}

StepResult PlayExpectClipboard(const Step& step) {
    // Qt gives an empty string when the clipboard holds no text, so expecting empty text also
    // passes while it holds something else, such as a picture.
    const QString held = QGuiApplication::clipboard()->text();
    if (held == step.text) return Pass();
    const Difference difference = DescribeDifference(step.text, held);
    return Fail(QStringLiteral("the clipboard: %1").arg(difference.summary), difference.details);
}

StepResult PlayShow(const Step& step) {
    // The window is opened by its button on Form1, so it goes through the program's own handler.
    // Any name other than FTable leads to the CmEnv button. Whether the window really opened is
    // left to a later expectation.
    const ControlName button{"Form1", step.window == "FTable" ? "CmFTable" : "CmEnv", {}};
    const Attempt<Resolved> resolved = Resolve(button, true);
    if (!resolved) return Error(resolved.failure().message);
    return ClickCentre(resolved->widget, button.written());
}

}  // namespace

namespace {

// Whether a picture still waits for typing to pause before it reads the user's change.
bool AwaitingTypingPause() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The timers are found by object name at any depth below the top-level windows. One that
        // is active means a change has been typed and not yet read.
        for (const QTimer* pause : window->findChildren<QTimer*>(kTypingPauseName)) {
            if (pause->isActive()) return true;
        }
    }
    return false;
}

void SettlePosted() {
    // A few rounds, so that events posted while handling events take effect too.
    for (int round = 0; round < kSettleRounds; ++round) {
        QCoreApplication::sendPostedEvents();
        // Objects given to deleteLater wait for control to return to an event loop, and the
        // general call above may leave them. Naming the event type has them deleted now, so closed
        // windows are gone before the next lookup by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

}  // namespace

void Settle() {
    // The typed input has to be delivered first, since it is what starts the pause timers that the
    // loop looks for.
    SettlePosted();
    // A person looks up from the keyboard once typing has paused: the pictures have read by then.
    QDeadlineTimer bound(kTypingPauseMs * 20);
    while (AwaitingTypingPause() && !bound.hasExpired()) {
        // Waiting for events avoids a busy loop. A timer is known to be running here, so an event
        // is due to wake it.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    // The handlers run at the end of the pause may post events of their own, which take effect
    // here.
    SettlePosted();
}

StepResult PlayOneStep(const Step& step, const ProgramFacts& facts);

StepResult PlayStep(const Step& step, const ProgramFacts& facts) {
    // The count is emptied before the step, so that a question left over from earlier is not
    // blamed on this line.
    TakeUnansweredQuestions();
    StepResult result = PlayOneStep(step, facts);
    // A step that already failed keeps its own message, which tells more about the line than the
    // missing answer.
    if (result.outcome == Outcome::Passed && TakeUnansweredQuestions() > 0)
        return Fail("the program asked a question and no answer was waiting");
    return result;
}

StepResult PlayOneStep(const Step& step, const ProgramFacts& facts) {
    // The test runs before each step, whatever its kind, because controls are found by window name
    // and a second window of that name would make the lookup ambiguous. A duplicate made by one
    // step is therefore reported on the following line.
    if (const Attempt<> once = EachWindowOnce(); !once) return Fail(once.failure().message);
    // The cases here need no resolved control, or find theirs in their own way. What falls through
    // to the default goes on to the shared lookup below.
    switch (step.action) {
        case Action::Save:
        case Action::Open:
        case Action::Cancel:
            return PlayFileDialog(step);
        case Action::Answer:
            if (!IsSaveAnswerCaption(step.text))
                return Error(QStringLiteral("%1 is no answer of the question (\"Salva\", "
                                            "\"Non salvare\", \"Annulla\", \"Sostituisci\")")
                                 .arg(Visible(step.text)));
            // This just stores the answer for a question still to come, so the line has to stand
            // before the step that raises the question.
            SetSaveQuestionAnswer(step.text);
            return Pass();
        case Action::ExpectFileStarts:
            return PlayExpectFileStarts(step);
        case Action::Show:
            return PlayShow(step);
        case Action::Key:
        case Action::Close:
        case Action::ExpectWindow:
            return PlayWindowStep(step);
        case Action::ExpectMessage: {
            const QString message = facts.lastMessage();
            // Part of the message is enough, and case matters: "file" is found in "no file here"
            // but not in "No File".
            if (message.contains(step.text)) return Pass();
            if (message.isEmpty())
                return Fail(QStringLiteral("no message has been shown; expected one containing %1")
                                .arg(Visible(step.text)));
            return Fail(QStringLiteral("the last message %1 does not contain %2")
                            .arg(Visible(message), Visible(step.text)));
        }
        case Action::ExpectEnded:
            return facts.hasEnded() ? Pass() : Fail("the program has not ended");
        case Action::ExpectFile:
            return PlayExpectFile(step);
        case Action::ExpectClipboard:
            return PlayExpectClipboard(step);
        default:
            break;
    }

    // Menu entries are actions and not widgets, so they are looked for first; a name that matches
    // no action goes on to the widgets.
    if (step.action == Action::Click) {
        if (QAction* action = FindAction(step.control))
            return ChooseFromMenu(*action, step.control.written());
    }

    // An expected selection concerns a whole group of options, so the lookup may return several
    // widgets. The other actions need exactly one control.
    const bool wholeGroup = step.action == Action::ExpectChecked;
    const Attempt<Resolved> resolved = Resolve(step.control, !wholeGroup);
    if (!resolved) return Error(resolved.failure().message);
    const Resolved& target = *resolved;
    switch (step.action) {
        case Action::Set:
            return PlaySet(step, target);
        case Action::Click:
            // The centre of a window is no meaningful place to click, so a line that names just a
            // window is refused.
            if (target.isWindow)
                return Error(
                    QStringLiteral("%1 is a window, not a control").arg(step.control.name));
            return ClickCentre(target.widget, step.control.written());
        case Action::Choose:
            return PlayChoose(step, target);
        case Action::Expect:
            return PlayExpect(step, target);
        case Action::ExpectState:
            return PlayExpectState(step, target);
        case Action::ExpectChecked:
            return PlayExpectChecked(step, target);
        case Action::ExpectColour:
            return PlayExpectColour(step, target);
        // An action named in neither switch would pass here without having been played, so a new
        // one needs its case in one of them.
        default:
            return Pass();
    }
}

}  // namespace tivarno::scenario
