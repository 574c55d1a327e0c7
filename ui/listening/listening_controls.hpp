// SPDX-License-Identifier: GPL-3.0-or-later
// The "Ascolta" row of a window: play what the windows show, and save or copy it as one .csd.
#pragma once

#include <QWidget>
#include <functional>

#include "audition/listening.hpp"

class QAction;
class QLabel;
class QPushButton;

namespace tivarno {

class MessageWindow;

// "Ascolta" (CmAscolta) renders the texts its source gives and plays them; pressed while
// playing, it stops. Csound and the audio output are loaded on its first press. The main window's
// row also has "Salva .csd…" (CmSalvaCsd) and "Copia .csd" (CmCopiaCsd), which give the text that
// "Ascolta" renders. What the user is told (the peak, a refusal, aliasing, no audio output) stands
// in the caption LbAscolto; a file that cannot be saved in the message window. The texts the
// windows show are never changed.
// The key that presses "Ascolta" in the window that has the focus.
inline constexpr QKeyCombination kListenShortcut{Qt::CTRL, Qt::Key_L};

class ListeningControls : public QWidget {
    Q_OBJECT

  public:
    enum class Buttons { ListenOnly, ListenSaveAndCopy };
    // Reads the windows' texts at the moment of a press.
    using TextSource = std::function<ListeningTexts()>;

    ListeningControls(MessageWindow& messages, TextSource source, Buttons buttons,
                      QWidget* parent = nullptr);
    ~ListeningControls() override;

    bool isPlaying() const;
    QString caption() const;

    // What the row's buttons do: "Ascolta" (plays, or stops what plays), "Salva .csd…" (asks
    // where, then saves) and "Copia .csd". A text beyond the number range is refused in the
    // message window.
    void listen();
    void save();
    void copy();

    // Hands the shortcut of "Ascolta" to `action` (the menu's "Ascolta" of the same window: a
    // shortcut on both would fire neither); the button then triggers `action`, whose owner runs
    // listen().
    void pressThrough(QAction& action);

  signals:
    // A sound played to its end.
    void playbackFinished();

  private:
    void showCaption(const QString& text);
    // The engine reports the end of the sound this row started.
    static void Ended(void* context, bool toTheEnd);

    MessageWindow& messages_;
    TextSource source_;
    QLabel* caption_;
    bool playing_ = false;
};

}  // namespace tivarno
