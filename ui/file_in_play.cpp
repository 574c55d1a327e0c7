// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/file_in_play.hpp"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

#include "ui/envelope/envelope_window.hpp"
#include "ui/ftable/ftable_window.hpp"
#include "ui/keeping/open_dialog.hpp"
#include "ui/keeping/recent_files.hpp"
#include "ui/keeping/save_question.hpp"
#include "ui/listening/save_dialog.hpp"
#include "ui/main/main_menus.hpp"
#include "ui/main/main_window.hpp"
#include "ui/program.hpp"
#include "ui/program_version.hpp"
#include "ui/widgets/choice_combo.hpp"
#include "ui/widgets/focus_return.hpp"
#include "ui/widgets/message_window.hpp"
#include "ui/widgets/output_box.hpp"

namespace tivarno {
namespace {

// A box's text as its UTF-16 code units and back, copied as they are: an unpaired surrogate
// stays, and a leading U+FEFF is not taken for a byte order mark.
std::u16string Units(const QString& text) {
    // The length comes from size() and not from a terminating zero, so a U+0000 inside the text is
    // kept too.
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

QString FromUnits(const std::u16string& units) {
    return QString(reinterpret_cast<const QChar*>(units.data()),
                   static_cast<qsizetype>(units.size()));
}

// Wayland lets no program place its own windows.
bool CanPlaceWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The controls of `window` whose text is the user's (text boxes, output boxes, the edit fields
// of drop-down lists), by object name.
template <typename Visit>
void ForEachBox(QWidget& window, Visit visit) {
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // The search goes through all descendants, which can include those of a dialog parented to
        // this window; the window() test drops them. Unnamed widgets cannot be matched again on
        // restoring, and the "qt_" prefix marks names that Qt gives to its own inner widgets.
        const QString name = widget->objectName();
        if (widget->window() != &window || name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<OutputBox*>(widget) ||
            qobject_cast<ChoiceCombo*>(widget))
            visit(name, widget);
    }
}

// `box` must be one of the three kinds ForEachBox visits: the last cast is used without a null
// check.
QString BoxText(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
    if (auto* output = qobject_cast<OutputBox*>(box)) return output->text();
    return qobject_cast<ChoiceCombo*>(box)->currentText();
}

void ShowBoxText(QWidget* box, const QString& text) {
    // Leaving an equal text alone matters for a line edit, where setText would move the cursor and
    // drop the selection and undo history.
    if (BoxText(box) == text) return;
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setText(text);
    } else if (auto* output = qobject_cast<OutputBox*>(box)) {
        output->setText(text);
    } else {
        qobject_cast<ChoiceCombo*>(box)->showText(text);
    }
}

// Sets an option button's state from code, as none of the windows reacts to (they react to
// clicks): an exclusive option is cleared with its exclusiveness lifted for the moment.
void SetSelected(QRadioButton* option, bool selected) {
    // Selecting can rely on Qt to clear the other options of an exclusive group. Clearing cannot:
    // Qt refuses to uncheck the selected button of an exclusive set, whether the set comes from a
    // QButtonGroup or from autoExclusive among siblings, so both are lifted first.
    if (option->isChecked() == selected) return;
    if (selected) {
        option->setChecked(true);
        return;
    }
    QButtonGroup* group = option->group();
    if (group) group->setExclusive(false);
    const bool autoExclusive = option->autoExclusive();
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(autoExclusive);
    if (group) group->setExclusive(true);
}

// Every option button of the window selected exactly where the kept window had one selected.
void RestoreOptions(QWidget& window, const KeptWindow& kept) {
    std::vector<std::pair<QRadioButton*, bool>> options;
    for (QRadioButton* option : window.findChildren<QRadioButton*>()) {
        if (option->window() != &window || option->objectName().isEmpty()) continue;
        // Options may share an object name, and the "index" property then tells them apart. Name
        // and index must both match: an option with index 2 is not selected by a kept row of the
        // same name with index 1 or with none.
        const QVariant property = option->property("index");
        const std::optional<int> index =
            property.isValid() ? std::optional<int>(property.toInt()) : std::nullopt;
        const KeptOption self{option->objectName().toStdString(), index};
        options.emplace_back(option, std::find(kept.selected.begin(), kept.selected.end(), self) !=
                                         kept.selected.end());
    }
    // The cleared first, so that no exclusive group selects one on its own.
    for (const auto& [option, selected] : options)
        if (!selected) SetSelected(option, false);
    for (const auto& [option, selected] : options)
        if (selected) SetSelected(option, true);
}

KeptWindow CaptureWindow(QWidget& window) {
    KeptWindow kept;
    kept.shown = window.isVisible();
    // Without a usable position the place stays unset, and RestoreWindow then leaves the window
    // where it is.
    if (CanPlaceWindows())
        kept.place = WindowPlace{window.x(), window.y(), window.width(), window.height()};
    ForEachBox(window, [&](const QString& name, QWidget* box) {
        kept.boxes.push_back({name.toStdString(), Units(BoxText(box))});
    });
    for (QRadioButton* option : window.findChildren<QRadioButton*>()) {
        if (option->window() != &window || !option->isChecked() || option->objectName().isEmpty())
            continue;
        const QVariant index = option->property("index");
        kept.selected.push_back(
            {option->objectName().toStdString(),
             index.isValid() ? std::optional<int>(index.toInt()) : std::nullopt});
    }
    // The focus of a list's edit field is the list's.
    QWidget* focus = FocusOnShow(window);
    // Climbs from the focused widget to the nearest ancestor with a name, since the name is what
    // RestoreFocus searches by. Reaching the window itself means that no named control was found,
    // and no focus is kept.
    while (focus && focus != &window && focus->objectName().isEmpty())
        focus = focus->parentWidget();
    if (focus && focus != &window && !focus->objectName().startsWith(QLatin1String("qt_"))) {
        kept.focus = focus->objectName().toStdString();
        const QVariant index = focus->property("index");
        if (index.isValid()) kept.focusIndex = index.toInt();
    }
    return kept;
}

// The boxes' texts and the place; a box the window does not have is left out.
void RestoreWindow(QWidget& window, const KeptWindow& kept) {
    ForEachBox(window, [&](const QString& name, QWidget* box) {
        // A box with no row keeps its present text, and if two rows carry the same name the later
        // one wins.
        for (const KeptBox& row : kept.boxes)
            if (name == QString::fromStdString(row.name)) ShowBoxText(box, FromUnits(row.text));
    });
    RestoreOptions(window, kept);
    if (kept.place && CanPlaceWindows()) {
        // These calls mirror CaptureWindow: x() and y() include the window frame, as move() does,
        // while width() and height() leave it out, as resize() does. Mixing in geometry() would
        // make the window creep by the frame's size at each save and open.
        window.move(kept.place->x, kept.place->y);
        window.resize(kept.place->width, kept.place->height);
    }
}

// The keyboard focus, once the window is shown as it was.
void RestoreFocus(QWidget& window, const KeptWindow& kept) {
    if (kept.focus) {
        const QString name = QString::fromStdString(*kept.focus);
        // Several widgets can carry the name, so the index has to agree as well; a widget without
        // an index matches only a kept focus without one.
        for (QWidget* widget : window.findChildren<QWidget*>(name)) {
            const QVariant index = widget->property("index");
            const std::optional<int> at =
                index.isValid() ? std::optional<int>(index.toInt()) : std::nullopt;
            if (widget->window() == &window && at == kept.focusIndex) {
                widget->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
}

// What counts as a change of the work: not where the windows stand, which are shown, nor where
// the keyboard focus is.
KeptSession WorkOf(KeptSession session) {
    // `session` is a copy, so resetting these fields leaves the caller's session complete; write()
    // relies on this, as it passes the session it has just put in the file. A designer that was
    // not made contributes a null pointer, which is skipped.
    for (KeptWindow* window :
         {&session.mainWindow, session.table ? &session.table->window : nullptr,
          session.envelope ? &session.envelope->window : nullptr}) {
        if (window == nullptr) continue;
        window->place.reset();
        window->shown = false;
        window->focus.reset();
        window->focusIndex.reset();
    }
    return session;
}

}  // namespace

FileInPlay::FileInPlay(Program& program, MessageWindow& messages, TextSource texts)
    : QObject(&program), program_(program), messages_(messages), texts_(std::move(texts)) {
    // The main window must already be built, as capture() reads its controls here.
    saved_ = WorkOf(capture());
    recent_ = program_.mainWindow().insertSubmenu({MainMenu::File, "MnFileRecenti", "File recenti"},
                                                  "MnCopiaCsd");
    showRecentFiles();
    // These widgets exist before the filter is installed and may have had their Polish event
    // already, so they are connected by hand. The search also reaches the edit fields inside
    // drop-down lists.
    for (QWidget* widget : program_.mainWindow().findChildren<QWidget*>()) watchBox(widget);
    // Installed on the application, so it sees the events of the designer windows too, however
    // late they are created.
    qApp->installEventFilter(this);
}

KeptSession FileInPlay::capture() const {
    KeptSession kept;
    MainWindow& main = program_.mainWindow();
    kept.score = main.session();
    kept.mainWindow = CaptureWindow(main);
    // The designer is kept along with its window's boxes, because a text typed into a box need not
    // have reached the designer yet. A null pointer leaves the entry empty, and restore() then
    // makes no such window.
    if (FTableWindow* table = program_.fTableWindow())
        kept.table = KeptTable{table->designer(), CaptureWindow(*table)};
    if (EnvelopeWindow* envelope = program_.envelopeWindow())
        kept.envelope = KeptEnvelope{envelope->designer(), CaptureWindow(*envelope)};
    kept.orchestraPath = program_.orchestra().path.toStdString();
    return kept;
}

void FileInPlay::restore(const KeptSession& session) {
    MainWindow& main = program_.mainWindow();
    main.restoreSession(session.score);
    RestoreWindow(main, session.mainWindow);
    // Both designers go before either is created, so nothing of their old state mixes with the
    // session's.
    program_.closeDesigners();
    if (session.table) {
        FTableWindow& table = program_.createFTable();
        // The order matters: restoreDesigner writes the controls from the designer, then
        // RestoreWindow puts back the texts and options as the user had left them. Reversed, the
        // designer would overwrite them. Focus comes last, after the window is shown.
        table.restoreDesigner(session.table->designer);
        RestoreWindow(table, session.table->window);
        if (session.table->window.shown) program_.showFTable();
        RestoreFocus(table, session.table->window);
    }
    if (session.envelope) {
        EnvelopeWindow& envelope = program_.createEnvelope();
        envelope.restoreDesigner(session.envelope->designer);
        RestoreWindow(envelope, session.envelope->window);
        if (session.envelope->window.shown) program_.showEnvelope();
        RestoreFocus(envelope, session.envelope->window);
    }
    // Showing the designers can leave them in front, so the main window is raised and given its
    // focus after them.
    main.raise();
    RestoreFocus(main, session.mainWindow);
    program_.useOrchestra({QString::fromStdString(session.orchestraPath), {}, {}});
}

bool FileInPlay::openPath(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        messages_.showMessage("Il file «" + path + "» non è stato aperto: " + file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    const auto read = ReadKeptSession(std::string_view(bytes.constData(), bytes.size()));
    // Refusals return before restore(), so the windows, path_ and saved_ are still those of the
    // earlier file.
    if (const auto* refusal = std::get_if<SessionRefusal>(&read)) {
        messages_.showMessage(QString::fromStdString(RefusalMessage(*refusal)));
        return false;
    }
    const KeptSession& kept = std::get<KeptSession>(read);
    restore(kept);
    // An orchestra file gone since: the session's own <CsInstruments> serves.
    program_.useOrchestra(OrchestraOfSession(
        QString::fromStdString(kept.orchestraPath), path,
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    // Captured back from the windows and not taken from `kept`: a kept box that no window has is
    // dropped on restoring, and comparing with `kept` would then show "*" on a file just opened.
    saved_ = WorkOf(capture());
    takePath(path);
    return true;
}

bool FileInPlay::saveTo(const QString& path) {
    return write(path);
}

bool FileInPlay::mayEnd() {
    return mayLeave();
}

void FileInPlay::startNew() {
    if (!mayLeave()) return;
    // This session has neither a table nor an envelope, so restore() closes both designers and
    // makes none.
    KeptSession start;
    start.mainWindow.boxes = {{"TbOut", u""}};
    restore(start);
    // Cleared before showTitle(), which would otherwise go on naming the old file.
    path_.clear();
    saved_ = WorkOf(capture());
    showTitle();
}

void FileInPlay::open() {
    if (!mayLeave()) return;
    const QString path = AskOpenPath(&program_.mainWindow());
    if (!path.isEmpty()) openPath(path);
}

bool FileInPlay::save() {
    return path_.isEmpty() ? saveAs() : write(path_);
}

bool FileInPlay::saveAs() {
    // A text beyond the ranges is refused before the dialog asks where.
    const auto csd = ListeningCsd(texts_());
    if (!csd) {
        messages_.showMessage(QString::fromStdString(csd.failure().message));
        return false;
    }
    const QString path = AskSavePath(&program_.mainWindow());
    // An empty path means that no place was chosen; it counts as not saved.
    return !path.isEmpty() && write(path);
}

bool FileInPlay::write(const QString& path) {
    const auto csd = ListeningCsd(texts_());
    if (!csd) {
        messages_.showMessage(QString::fromStdString(csd.failure().message));
        return false;
    }
    // One capture serves both the file and saved_, so the state later compared against is the one
    // that was written.
    const KeptSession kept = capture();
    const std::string text = CsdWithSession(*csd, kept);
    // On failure the function returns before path_ and saved_ are touched, so the earlier file
    // stays in play and its changes still count as unsaved.
    if (const Attempt<> saved =
            SaveAtomically(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
        !saved) {
        messages_.showMessage(saved.failure().message);
        return false;
    }
    program_.showSaved(path);
    saved_ = WorkOf(kept);
    takePath(path);
    return true;
}

void FileInPlay::takePath(const QString& path) {
    path_ = path;
    // showTitle() compares the windows with saved_, so callers must update saved_ before calling
    // takePath(); otherwise the title would carry "*" right after a save.
    showTitle();
    RememberRecentFile(path);
    showRecentFiles();
}

void FileInPlay::showRecentFiles() {
    // Later, as this may run from an entry's own click.
    for (QAction* old : recent_->actions()) {
        recent_->removeAction(old);
        old->deleteLater();
    }
    const QStringList paths = ReadRecentFiles();
    recent_->menuAction()->setEnabled(!paths.isEmpty());
    for (int i = 0; i < paths.size(); ++i) {
        // The label numbers from 1 and shows the bare file name, as in "1  a.csd"; the tooltip
        // holds the full path, which tells apart equal names from different folders.
        QAction* entry =
            recent_->addAction(QString::number(i + 1) + "  " + QFileInfo(paths[i]).fileName());
        entry->setObjectName("MnRecente" + QString::number(i + 1));
        entry->setToolTip(paths[i]);
        // The path is captured by value, since `paths` ends with this call while the entry can be
        // clicked much later.
        connect(entry, &QAction::triggered, this, [this, path = paths[i]] { openRecent(path); });
    }
}

void FileInPlay::openRecent(const QString& path) {
    // Checked before mayLeave(), so the user is not asked to save changes for a file that cannot
    // be opened anyway.
    if (!QFileInfo::exists(path)) {
        ForgetRecentFile(path);
        showRecentFiles();
        messages_.showMessage("Il file «" + path + "» non esiste più: è tolto dai file recenti.");
        return;
    }
    if (mayLeave()) openPath(path);
}

bool FileInPlay::mayLeave() {
    if (!hasChanges()) return true;
    switch (AskSaveChanges(&program_.mainWindow(), QFileInfo(path_).fileName())) {
        case SaveAnswer::Save:
            // The result is passed on, so a failed save stops the caller from dropping the work.
            // No file dialog appears here: hasChanges() was true, so path_ is set and save()
            // writes straight to it.
            return save();
        case SaveAnswer::DontSave:
            return true;
        case SaveAnswer::Cancel:
            break;
    }
    return false;
}

bool FileInPlay::hasChanges() const {
    // With no file in play the answer is false at once, without a capture of the windows, and
    // mayLeave() then asks nothing.
    return !path_.isEmpty() && !(WorkOf(capture()) == saved_);
}

void FileInPlay::showTitle() {
    // Cleared first, so that an event arriving from here on can schedule another update.
    titlePending_ = false;
    QString title = QString("TIVARNO ") + kProgramVersion;
    if (!path_.isEmpty())
        title += QString(" – ") + (hasChanges() ? "*" : "") + QFileInfo(path_).fileName();
    if (program_.mainWindow().windowTitle() != title) program_.mainWindow().setWindowTitle(title);
}

bool FileInPlay::eventFilter(QObject* watched, QEvent* event) {
    // The filter runs before the target handles the event, when the change a key or click makes
    // has not happened yet. Comparing now would see the old state, so the title is only scheduled.
    switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            showTitleLater();
            break;
        case QEvent::Polish:
            // The boxes of a designer window, which is made later.
            watchBox(watched);
            break;
        default:
            break;
    }
    // The base class returns false, so the event goes on to its target; this filter only watches.
    return QObject::eventFilter(watched, event);
}

void FileInPlay::watchBox(QObject* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        // A box can come here twice, once from the constructor and once on its Polish event;
        // UniqueConnection keeps it to one connection. It works only with a member function as the
        // slot, not with a lambda.
        connect(line, &QLineEdit::textChanged, this, &FileInPlay::showTitleLater,
                Qt::UniqueConnection);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) {
        connect(lines, &QPlainTextEdit::textChanged, this, &FileInPlay::showTitleLater,
                Qt::UniqueConnection);
    }
}

void FileInPlay::showTitleLater() {
    // Calls made while one is pending are merged: a click giving a release, a focus-out and a
    // focus-in leads to one showTitle(), and so to one capture of the windows. With no file in
    // play the title carries no "*", so there is nothing to update.
    if (titlePending_ || path_.isEmpty()) return;
    titlePending_ = true;
    // A zero timer fires from the event loop after the current handler has returned, and it is
    // dropped if this object is destroyed first.
    QTimer::singleShot(0, this, &FileInPlay::showTitle);
}

}  // namespace tivarno
