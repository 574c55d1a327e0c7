// SPDX-License-Identifier: GPL-3.0-or-later
// The saved .csd the windows are the work of: saving it with the kept session, opening one,
// starting again, the title and the question before changes are left.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "audition/listening.hpp"
#include "keeping/kept_session.hpp"

class QMenu;

namespace tivarno {

class MessageWindow;
class Program;

// What "Nuovo", "Apri…", "Salva", "Salva come…" and the main window's "Salva .csd…" do. A save
// writes the .csd that "Ascolta" renders and, after its end, the three windows' whole state; an
// open restores that state, never replaying a click. A file that holds no session, or a
// refused one, changes no window and becomes no file in play; the message window says why. The
// main window's title names the file in play, with "*" while the windows differ from what was
// last saved or opened.
class FileInPlay : public QObject {
    Q_OBJECT

  public:
    using TextSource = std::function<ListeningTexts()>;

    FileInPlay(Program& program, MessageWindow& messages, TextSource texts);

    // The three windows' state as a saved .csd keeps it.
    KeptSession capture() const;
    // Shows `session` in the windows: the designers it has are made anew, the others removed.
    void restore(const KeptSession& session);

    // Opens `path` as "Apri…" does once it is chosen; false when the file was refused.
    bool openPath(const QString& path);
    // Saves to `path` as "Salva come…" does once it is chosen; false when nothing was written.
    bool saveTo(const QString& path);

    // Whether the program may end now: asks first when a file is in play and has changes
    // ("Annulla" keeps it, "Salva" ends it only once the file is written).
    bool mayEnd();

    // "Nuovo": every window as at start, no file in play (asking first, as mayEnd does).
    void startNew();
    // "Apri…": asks first as mayEnd does, then which file, and opens it.
    void open();
    // "Salva": to the file in play, or as "Salva come…" when there is none.
    bool save();
    // "Salva come…" and "Salva .csd…": asks where, then saves; false when nothing was written.
    bool saveAs();

  protected:
    // Any input may change a window: the title is brought up to date once it has been handled.
    // A box's text that changes without input does the same.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool write(const QString& path);
    // Asks about changes to the file in play before they are left; true to go on.
    bool mayLeave();
    bool hasChanges() const;
    void showTitle();
    // Brings the title up to date once the events now waiting have been handled.
    void showTitleLater();
    // A box's text can change with no input event of its own (text dropped into it, or typed by
    // the scenario runner into the box that already has the focus): the title follows it too.
    void watchBox(QObject* box);
    // "File recenti" (MnFileRecenti) under "File": one entry (MnRecente1..8) per kept path.
    void showRecentFiles();
    void openRecent(const QString& path);
    // The file in play became `path`: the title names it and the recent files begin with it.
    void takePath(const QString& path);

    Program& program_;
    MessageWindow& messages_;
    TextSource texts_;
    // "File recenti" of the main window's "File", made once.
    QMenu* recent_ = nullptr;
    // The file in play, empty for none, and the state last saved to it or opened from it.
    QString path_;
    KeptSession saved_;
    bool titlePending_ = false;
};

}  // namespace tivarno
